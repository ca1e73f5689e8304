#include "printing/linux/cupsapi.h"

#include <dlfcn.h>

namespace Quilbran {

namespace {

class Library
{
public:
    Library()
    {
        m_handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            m_error = QString::fromLocal8Bit(dlerror());
            return;
        }
        resolve("cupsDoRequest", m_api.cupsDoRequest);
        resolve("cupsEncryption", m_api.cupsEncryption);
        resolve("cupsGetDefault2", m_api.cupsGetDefault2);
        resolve("cupsGetResponse", m_api.cupsGetResponse);
        resolve("cupsLastError", m_api.cupsLastError);
        resolve("cupsLastErrorString", m_api.cupsLastErrorString);
        resolve("cupsSendRequest", m_api.cupsSendRequest);
        resolve("cupsServer", m_api.cupsServer);
        resolve("cupsSetPasswordCB2", m_api.cupsSetPasswordCB2);
        resolve("cupsUser", m_api.cupsUser);
        resolve("cupsWriteRequestData", m_api.cupsWriteRequestData);
        resolve("httpAssembleURIf", m_api.httpAssembleURIf);
        resolve("httpClose", m_api.httpClose);
        resolve("httpConnect2", m_api.httpConnect2);
        resolve("httpError", m_api.httpError);
        resolve("httpSetTimeout", m_api.httpSetTimeout);
        resolve("ippAddBoolean", m_api.ippAddBoolean);
        resolve("ippAddInteger", m_api.ippAddInteger);
        resolve("ippAddString", m_api.ippAddString);
        resolve("ippDelete", m_api.ippDelete);
        resolve("ippErrorString", m_api.ippErrorString);
        resolve("ippFindAttribute", m_api.ippFindAttribute);
        resolve("ippGetInteger", m_api.ippGetInteger);
        resolve("ippGetStatusCode", m_api.ippGetStatusCode);
        resolve("ippGetString", m_api.ippGetString);
        resolve("ippNewRequest", m_api.ippNewRequest);
        resolve("ippPort", m_api.ippPort);
        m_api.cupsSetError = reinterpret_cast<decltype(m_api.cupsSetError)>(dlsym(m_handle, "_cupsSetError"));
        if (!m_error.isEmpty()) {
            dlclose(m_handle);
            m_handle = nullptr;
        }
    }

    const CupsApi *api() const { return m_handle ? &m_api : nullptr; }
    QString error() const { return m_error; }

private:
    template <typename Function>
    void resolve(const char *name, Function &target)
    {
        target = reinterpret_cast<Function>(dlsym(m_handle, name));
        if (!target && m_error.isEmpty())
            m_error = QStringLiteral("libcups.so.2 : %1 absent").arg(QLatin1String(name));
    }

    void *m_handle = nullptr;
    QString m_error;
    CupsApi m_api;
};

} // namespace

const CupsApi *cupsApi(QString *error)
{
    static const Library library;  // loaded once, thread-safe
    if (error)
        *error = library.error();
    return library.api();
}

} // namespace Quilbran
