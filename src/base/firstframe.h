#pragma once

#include <functional>

class QWidget;

namespace Quilbran {

// Whether a hidden window builds its contents when it is created, or later: at the latest when it
// is first shown, and at start-up right after the main window's first frame.
enum class Contents { Built, Deferred };

// Work that the first frame of a window does not show, put off until that frame is on screen.
namespace FirstFrame {

// Runs `work` once, from the event loop, right after `window` has painted its first frame (the
// frame is handed to the window system before `work` starts). Nothing runs if the window goes first.
void after(QWidget *window, std::function<void()> work);

} // namespace FirstFrame

} // namespace Quilbran
