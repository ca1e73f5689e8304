// Fuzz harness of the help file reader: any bytes go through the structure check and, when it
// accepts them, through chmlib as the viewer uses it (the system record, every object, the contents
// and the index). The digest check that keeps every file but the program's own out of the viewer is
// left aside here, so that the check and chmlib below it see every input.
#include "helpviewer/chmfile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace Quilbran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::unique_ptr<ChmFile> chm = ChmFile::fromBytes(bytes, QStringLiteral("fuzz.chm"));
    if (!chm)
        return 0;
    (void)chm->title();
    (void)chm->defaultTopic();
    for (const QString &name : chm->files())
        (void)chm->read(name);
    (void)chm->contents();
    (void)chm->index();
    (void)chm->contains(QStringLiteral("/accueil.html"));
    return 0;
}
