#pragma once

#include <thread>

namespace Quilbran {

// Reads the system's font configuration (its rules and the font caches) on a thread of its own, so
// that it is ready when the first text is laid out instead of being read then. Start it before the
// application object, which takes about as long to connect to the window system; wait() before the
// first widget. Waiting is not needed for correctness: a reader that comes first reads it itself.
class FontPreload
{
public:
    FontPreload();
    ~FontPreload();
    FontPreload(const FontPreload &) = delete;
    FontPreload &operator=(const FontPreload &) = delete;

    void wait();

private:
    std::thread m_thread;
};

} // namespace Quilbran
