// Fuzz harness of the lab-result reader: any bytes go through the file reader (encodings, the HPRIM
// header, RES| lines, pasted layouts) and, as UTF-8 text, through the paste reader, and the patient
// they name is compared with a fixed one.
#include "scores/labresults.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace Quilbran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QDate examination(2027, 1, 20);
    const LabReport report = readLabBytes(bytes, examination);
    (void)compareIdentity(report.identity, QStringLiteral("DELAHOUSSE"), QStringLiteral("Bernadette"),
                          Age::BirthDate{1947, 8, 23});
    const LabReport pasted = readPastedLabText(QString::fromUtf8(bytes), examination);
    for (const LabValue &v : pasted.values)
        (void)measurement(v.quantity);
    return 0;
}
