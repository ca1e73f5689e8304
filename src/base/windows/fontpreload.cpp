#include "base/fontpreload.h"

namespace Quilbran {

// Windows keeps its font list in the system, which Qt's font database reads when the first text is
// laid out; there is no configuration to read ahead.
FontPreload::FontPreload() = default;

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
