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

} // namespace Quilbran
