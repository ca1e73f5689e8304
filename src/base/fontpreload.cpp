#include "base/fontpreload.h"

namespace Quilbran {

// The constructor is the system's own (base/<system>/fontpreload.cpp): what there is to read ahead
// differs; waiting for it does not.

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
