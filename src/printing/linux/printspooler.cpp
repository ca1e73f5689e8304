#include "printing/linux/printspooler.h"

#include "printing/linux/cupsapi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>


#include <cerrno>
#include <cstring>
#include <memory>

namespace Quilbran {

namespace PrintSpooler {
namespace {

// The client library, once findDefault() or submit() has found it loaded.
const CupsApi &cups()
{
    return *cupsApi();
}

// Why nothing can reach the print service when its client library cannot be loaded.
bool libraryMissing(QString &reason, QString &details)
{
    QString error;
    if (cupsApi(&error))
        return false;
    reason = QStringLiteral("le service d'impression n'est pas installé sur cet ordinateur");
    details = error;
    return true;
}

// The service's reply to one request: missing (the connection was cut, or the wait ran out) or
// with its status.
struct Reply
{
    std::unique_ptr<ipp_t, void (*)(ipp_t *)> ipp{nullptr, cups().ippDelete};
    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    bool answered() const { return ipp != nullptr; }
    bool succeeded() const { return ipp && status <= IPP_STATUS_OK_EVENTS_COMPLETE; }
};

// One connection to the print service, on the thread that made it. It gives up waiting when the
// deadline passes, and refuses every password request instead of letting the system ask one in
// English on the terminal.
class Connection
{
public:
    explicit Connection(int milliseconds)
        : m_deadline(qMax(1, milliseconds))
    {
        cups().cupsSetPasswordCB2(&Connection::refusePassword, this);
        int cancel = 0;
        m_http = cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC, cups().cupsEncryption(), 1,
                              int(qMax<qint64>(1, m_deadline.remainingTime())), &cancel);
        if (!m_http) {
            m_connectError = errno;
            m_timedOut = m_deadline.hasExpired();
        } else {
            cups().httpSetTimeout(m_http, 0.1, &Connection::keepWaiting, this);
        }
    }
    ~Connection()
    {
        if (m_http)
            cups().httpClose(m_http);
        cups().cupsSetPasswordCB2(nullptr, nullptr);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    http_t *http() const { return m_http; }
    bool open() const { return m_http != nullptr; }
    bool timedOut() const { return m_timedOut || m_deadline.hasExpired(); }
    bool passwordAsked() const { return m_passwordAsked; }

    Reply request(ipp_t *request, const char *resource)
    {
        Reply reply;
        if (!m_http || timedOut()) {
            cups().ippDelete(request);
            return reply;
        }
        reply.ipp.reset(cups().cupsDoRequest(m_http, request, resource));
        reply.status = reply.ipp ? cups().ippGetStatusCode(reply.ipp.get()) : cups().cupsLastError();
        return reply;
    }

    // The service's own words about the last exchange, for the details of a message.
    QString details(const Reply &reply, const char *operation) const
    {
        QStringList lines;
        lines << QStringLiteral("Service : %1").arg(QString::fromLocal8Bit(cups().cupsServer()));
        lines << QStringLiteral("Opération : %1").arg(QLatin1String(operation));
        if (!m_http) {
            lines << QStringLiteral("Connexion impossible : %1").arg(QString::fromLocal8Bit(std::strerror(m_connectError)));
        } else if (reply.answered()) {
            lines << QStringLiteral("Réponse : %1 (0x%2)")
                         .arg(QLatin1String(cups().ippErrorString(reply.status)))
                         .arg(int(reply.status), 4, 16, QLatin1Char('0'));
            if (ipp_attribute_t *message = cups().ippFindAttribute(reply.ipp.get(), "status-message", IPP_TAG_TEXT))
                lines << QStringLiteral("Message : %1").arg(QString::fromUtf8(cups().ippGetString(message, 0, nullptr)));
        } else {
            lines << QStringLiteral("Pas de réponse complète : %1 (0x%2)")
                         .arg(QString::fromUtf8(cups().cupsLastErrorString()))
                         .arg(int(cups().cupsLastError()), 4, 16, QLatin1Char('0'));
            if (const int error = cups().httpError(m_http))
                lines << QStringLiteral("Erreur système : %1").arg(QString::fromLocal8Bit(std::strerror(error)));
        }
        if (m_timedOut || m_deadline.hasExpired())
            lines << QStringLiteral("Délai d'attente écoulé");
        if (m_passwordAsked)
            lines << QStringLiteral("Mot de passe demandé, refusé");
        return lines.join(QLatin1Char('\n'));
    }

private:
    static int keepWaiting(http_t *, void *data)
    {
        auto *self = static_cast<Connection *>(data);
        if (!self->m_deadline.hasExpired())
            return 1;
        self->m_timedOut = true;
        return 0;
    }
    static const char *refusePassword(const char *, http_t *, const char *, const char *, void *data)
    {
        static_cast<Connection *>(data)->m_passwordAsked = true;
        return nullptr;
    }

    QDeadlineTimer m_deadline;
    http_t *m_http = nullptr;
    int m_connectError = 0;
    bool m_timedOut = false;
    bool m_passwordAsked = false;
};

QByteArray printerUri(const QString &queue)
{
    char uri[HTTP_MAX_URI];
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", cups().ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    return QByteArray(uri);
}

ipp_t *newRequest(ipp_op_t operation, const QString &queue)
{
    ipp_t *request = cups().ippNewRequest(operation);
    if (!queue.isEmpty())
        cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups().cupsUser());
    return request;
}

bool isPasswordStatus(ipp_status_t status)
{
    return status == IPP_STATUS_ERROR_NOT_AUTHENTICATED || status == IPP_STATUS_ERROR_NOT_AUTHORIZED
        || status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED || status == IPP_STATUS_ERROR_FORBIDDEN;
}

QString quoted(const QString &queue)
{
    return QStringLiteral("« %1 »").arg(queue);
}

// Why an exchange failed, in French. `sending` tells a cut during the job's submission from one
// while looking for the printer.
QString whyFailed(const Connection &connection, const Reply &reply, const QString &queue, bool sending)
{
    if (!connection.open() || (!reply.answered() && connection.timedOut()))
        return connection.open() || connection.timedOut() ? QStringLiteral("le service d'impression ne répond pas")
                                                          : QStringLiteral("le service d'impression ne répond pas (il n'est pas en marche)");
    if (connection.passwordAsked() || isPasswordStatus(reply.status))
        return QStringLiteral("l'imprimante %1 demande un mot de passe, que ce programme ne donne pas").arg(quoted(queue));
    if (!reply.answered())
        return sending ? QStringLiteral("la liaison avec le service d'impression a été coupée pendant l'envoi de la fiche")
                       : QStringLiteral("la liaison avec le service d'impression a été coupée");
    switch (reply.status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("le service d'impression a refusé le travail (l'imprimante %1 n'accepte pas de travaux pour le moment)")
            .arg(quoted(queue));
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("l'imprimante %1 n'existe plus").arg(quoted(queue));
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("l'imprimante %1 n'accepte pas les documents PDF").arg(quoted(queue));
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
        return QStringLiteral("le service d'impression a refusé le travail : la fiche est trop grande pour lui");
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
        return QStringLiteral("le service d'impression est occupé et a refusé le travail ; réessayez dans un moment");
    case IPP_STATUS_ERROR_INTERNAL:
        return QStringLiteral("le service d'impression a rencontré une erreur interne");
    default:
        if (reply.succeeded())  // answered with success but without what was asked (a job number)
            return QStringLiteral("la réponse du service d'impression est incomplète");
        return QStringLiteral("le service d'impression a refusé le travail");
    }
}

// Runs `work` on a thread of its own while this thread goes on painting the windows (user input is
// kept for later); returns when the work is done. Off the user-interface thread it simply runs it.
template <typename Work>
void runAside(Work work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}

// Runs `work` aside and takes the time it waited from the budget.
template <typename Work>
void spendAside(Budget &budget, Work work)
{
    QElapsedTimer clock;
    clock.start();
    runAside(std::move(work));
    budget.spend(clock.elapsed());
}

Destination lookUpDefault(int milliseconds)
{
    Destination result;
    Connection connection(milliseconds);
    if (!connection.open()) {
        result.reason = whyFailed(connection, Reply(), QString(), false);
        result.details = connection.details(Reply(), "connexion");
        return result;
    }

    // The user's choice (PRINTER, LPDEST, lpoptions) if any, otherwise the service's default.
    const char *chosen = cups().cupsGetDefault2(connection.http());
    if (!chosen) {
        Reply none;
        none.status = cups().cupsLastError();
        if (none.status != IPP_STATUS_ERROR_NOT_FOUND || connection.timedOut()) {
            result.reason = whyFailed(connection, none, QString(), false);
            result.details = connection.details(none, "CUPS-Get-Default");
            return result;
        }
        // The service answered that it has no default: does it have any printer at all?
        ipp_t *request = newRequest(IPP_OP_CUPS_GET_PRINTERS, QString());
        cups().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
        cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
        Reply printers = connection.request(request, "/");
        if (printers.answered() && (printers.status == IPP_STATUS_ERROR_NOT_FOUND
                                    || (printers.succeeded() && !cups().ippFindAttribute(printers.ipp.get(), "printer-name", IPP_TAG_NAME)))) {
            result.status = Destination::Status::NoPrinter;
            return result;
        }
        if (printers.succeeded()) {
            result.reason = QStringLiteral("aucune imprimante par défaut n'est choisie dans le système");
            return result;
        }
        result.reason = whyFailed(connection, printers, QString(), false);
        result.details = connection.details(printers, "CUPS-Get-Printers");
        return result;
    }

    // A choice may name an instance ("queue/instance"): the job goes to its queue.
    QString name = QString::fromUtf8(chosen);
    name = name.section(QLatin1Char('/'), 0, 0);
    result.name = name;

    ipp_t *request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state");
    Reply printer = connection.request(request, "/");
    if (printer.succeeded()) {
        result.status = Destination::Status::Found;
        return result;
    }
    result.reason = printer.answered() && printer.status == IPP_STATUS_ERROR_NOT_FOUND
                        ? QStringLiteral("l'imprimante par défaut %1 n'existe plus ; choisissez-en une autre dans les réglages du système")
                              .arg(quoted(name))
                        : whyFailed(connection, printer, name, false);
    result.details = connection.details(printer, "Get-Printer-Attributes");
    return result;
}

// Cancels a job that did not get through, on a connection of its own (the first may be cut).
// False when it could not be cancelled (the service did not answer, or the job was done already).
bool cancelJob(const QString &queue, int jobId, int milliseconds)
{
    Connection connection(milliseconds);
    if (!connection.open())
        return false;
    ipp_t *request = newRequest(IPP_OP_CANCEL_JOB, queue);
    cups().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    cups().ippAddBoolean(request, IPP_TAG_OPERATION, "purge-job", 1);
    return connection.request(request, "/jobs/").succeeded();
}

// Sends the document of job `jobId`; the reply must be complete and a success.
Reply sendDocument(Connection &connection, const QString &queue, int jobId, const QByteArray &pdf,
                   const JobSettings &settings, bool &documentSent)
{
    Reply reply;
    ipp_t *request = newRequest(IPP_OP_SEND_DOCUMENT, queue);
    cups().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, settings.documentName.toUtf8().constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    cups().ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    const QByteArray resource = "/printers/" + queue.toUtf8();
    http_status_t status = cups().cupsSendRequest(connection.http(), request, resource.constData(), CUPS_LENGTH_VARIABLE);
    cups().ippDelete(request);
    constexpr qsizetype kChunk = 64 * 1024;
    for (qsizetype at = 0; status == HTTP_STATUS_CONTINUE && at < pdf.size(); at += kChunk)
        status = cups().cupsWriteRequestData(connection.http(), pdf.constData() + at, size_t(qMin(kChunk, pdf.size() - at)));
    if (status != HTTP_STATUS_CONTINUE || connection.timedOut()) {
        reply.status = cups().cupsLastError();
        return reply;
    }
    documentSent = true;
    reply.ipp.reset(cups().cupsGetResponse(connection.http(), resource.constData()));
    reply.status = reply.ipp ? cups().ippGetStatusCode(reply.ipp.get()) : cups().cupsLastError();
    return reply;
}

// Looks at the queue once more after the job was accepted: a paused queue, a held or stopped job.
void lookAgain(const QString &queue, int jobId, int milliseconds, Submission &result)
{
    Connection connection(milliseconds);
    if (!connection.open())
        return;
    ipp_t *request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, queue);
    cups().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    const Reply job = connection.request(request, "/jobs/");
    const int jobState = job.succeeded() ? cups().ippGetInteger(cups().ippFindAttribute(job.ipp.get(), "job-state", IPP_TAG_ENUM), 0) : 0;

    request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state");
    const Reply printer = connection.request(request, "/");
    const int printerState = printer.succeeded()
                                 ? cups().ippGetInteger(cups().ippFindAttribute(printer.ipp.get(), "printer-state", IPP_TAG_ENUM), 0)
                                 : 0;

    if (jobState == IPP_JSTATE_ABORTED || jobState == IPP_JSTATE_CANCELED) {
        result.accepted = false;
        result.reason = QStringLiteral("le service d'impression a abandonné le travail");
        result.details = connection.details(job, "Get-Job-Attributes");
    } else if (printerState == IPP_PSTATE_STOPPED) {
        result.warning = QStringLiteral("L'imprimante %1 est en pause : la fiche attend dans la file d'impression.").arg(quoted(queue));
    } else if (jobState == IPP_JSTATE_STOPPED) {
        result.warning = QStringLiteral("Le service d'impression a arrêté le travail : la fiche attend dans la file d'impression de %1.")
                             .arg(quoted(queue));
    } else if (jobState == IPP_JSTATE_HELD) {
        result.warning = QStringLiteral("Le travail est retenu : la fiche attend dans la file d'impression de %1 qu'on le libère.")
                             .arg(quoted(queue));
    }
}

Submission sendJob(const QString &queue, const QByteArray &pdf, const JobSettings &settings, int milliseconds)
{
    Submission result;
    Connection connection(milliseconds);
    if (!connection.open()) {
        result.reason = whyFailed(connection, Reply(), queue, true);
        result.details = connection.details(Reply(), "connexion");
        return result;
    }

    ipp_t *request = newRequest(IPP_OP_CREATE_JOB, queue);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, settings.documentName.toUtf8().constData());
    cups().ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", settings.copies);
    cups().ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_ENUM, "orientation-requested",
                  settings.portrait ? IPP_ORIENT_PORTRAIT : IPP_ORIENT_LANDSCAPE);
    cups().ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "sides", nullptr,
                 settings.twoSided ? "two-sided-long-edge" : "one-sided");
    cups().ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, settings.media.toUtf8().constData());
    const QByteArray resource = "/printers/" + queue.toUtf8();
    const Reply created = connection.request(request, resource.constData());
    ipp_attribute_t *id = created.succeeded() ? cups().ippFindAttribute(created.ipp.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    if (!id) {
        result.reason = whyFailed(connection, created, queue, true);
        result.details = connection.details(created, "Create-Job");
        return result;
    }
    result.jobId = cups().ippGetInteger(id, 0);

    bool documentSent = false;
    const Reply sent = sendDocument(connection, queue, result.jobId, pdf, settings, documentSent);
    result.documentSent = documentSent;
    if (!sent.succeeded()) {
        result.reason = whyFailed(connection, sent, queue, true);
        result.details = connection.details(sent, "Send-Document");
        return result;
    }
    result.accepted = true;
    return result;
}

} // namespace

Destination findDefault(Budget &budget)
{
    Destination result;
    if (libraryMissing(result.reason, result.details))
        return result;
    const int milliseconds = budget.left();
    spendAside(budget, [&result, milliseconds] { result = lookUpDefault(milliseconds); });
    return result;
}

Submission submit(const QString &queue, const QByteArray &pdf, const JobSettings &settings, Budget &budget)
{
    // Cancelling a job that did not get through, and the look at the queue afterwards, may take a
    // little longer than the budget left: never less than this.
    constexpr int kAfterwards = 1500;
    Submission result;
    if (libraryMissing(result.reason, result.details))
        return result;
    const int milliseconds = budget.left();
    spendAside(budget, [&] {
        result = sendJob(queue, pdf, settings, milliseconds);
        if (result.accepted)
            lookAgain(queue, result.jobId, kAfterwards, result);
        else if (result.jobId > 0 && !cancelJob(queue, result.jobId, kAfterwards) && result.documentSent)
            result.reason += QStringLiteral(" ; vérifiez sur l'imprimante si la fiche est sortie malgré tout");
    });
    return result;
}

} // namespace PrintSpooler

} // namespace Quilbran
