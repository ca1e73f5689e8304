#pragma once

#include "printing/printbudget.h"

#include <QByteArray>
#include <QString>

namespace Quilbran {

// Hands a finished PDF page to the system's print service (CUPS) and reads its verdict. Every
// exchange with the service runs off the user-interface thread, which keeps the windows painted
// while it waits (user input waits its turn), and all of one print's waits on the service share one
// budget of a few seconds: a service that accepts the connection and never answers costs that much,
// and then is said not to answer.
namespace PrintSpooler {

// The queue a print goes to: the user's or the system's default printer.
struct Destination
{
    enum class Status { Found, NoPrinter, Failed };
    Status status = Status::Failed;
    QString name;     // the queue, when known
    QString reason;   // in French, without final punctuation, for the user
    QString details;  // the service's own words, for a technician
};

// Finds the default printer: the one the user chose (PRINTER, LPDEST, lpoptions) or the service's.
Destination findDefault(Budget &budget);

// The job's settings; the page, not the queue's defaults, decides them.
struct JobSettings
{
    QString documentName;  // the job's name
    int copies = 1;
    bool portrait = true;
    bool twoSided = false;
    QString media = QStringLiteral("iso_a4_210x297mm");
};

// How a submission ended. An accepted job may still come with a warning: the queue is paused, or the
// service holds or stopped the job.
struct Submission
{
    bool accepted = false;
    int jobId = 0;
    bool documentSent = false;  // the whole document went out, whatever the reply
    QString reason;   // why it was not printed, in French, without final punctuation
    QString warning;  // a full French sentence, for an accepted job that will not come out at once
    QString details;  // the service's own words, for a technician
};

// Sends `pdf` to `queue` as one job. A job that was created but not completed on the service
// (the connection cut, the reply missing or cut short, a refusal) is cancelled, so that no empty
// job is left waiting in the queue.
Submission submit(const QString &queue, const QByteArray &pdf, const JobSettings &settings, Budget &budget);

} // namespace PrintSpooler

} // namespace Quilbran
