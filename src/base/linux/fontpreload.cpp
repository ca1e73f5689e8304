#include "base/fontpreload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace Quilbran {

FontPreload::FontPreload()
{
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: the configuration is read when the first text needs it, as without this.
    }
}

FontPreload::~FontPreload()
{
    wait();
}

void FontPreload::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace Quilbran
