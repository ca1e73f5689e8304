#include "base/fontpreload.h"

namespace Quilbran {

// Windows keeps its font list in the system, which Qt's font database reads when the first text is
// laid out; there is no configuration to read ahead, and no thread to wait for.
FontPreload::FontPreload() = default;

} // namespace Quilbran
