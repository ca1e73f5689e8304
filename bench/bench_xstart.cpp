// Whole-process start-up as a user sees it: from the fork that starts a program to the moment one
// pixel of the screen shows a given colour.
//
//   bench_xstart X Y RRGGBB PROGRAM [ARGUMENTS...]
//
// Starts PROGRAM on the X display named by DISPLAY, reads the screen pixel (X, Y) of the root window
// with XGetImage every half millisecond until it is RRGGBB, prints "shown_us=N cpu_us=M" (the wall
// time, and the processor time PROGRAM's threads had used by then), then kills PROGRAM and waits
// for it. Before starting PROGRAM it waits for the pixel to show another colour, so that a
// window of the previous run that the X server has not yet taken down is not counted.
// Exits with 1 if the colour does not show within 30 seconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <dirent.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

unsigned long pixelAt(Display *display, Window root, int x, int y)
{
    XImage *image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0UL;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

// The pixel value of an RGB colour in the root window's visual (TrueColor, as Xvfb gives at 24 bits).
unsigned long pixelOf(const Visual *visual, unsigned rgb)
{
    auto place = [](unsigned value, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1UL)) {
            mask >>= 1;
            ++shift;
        }
        int bits = 0;
        for (unsigned long m = mask; m & 1UL; m >>= 1)
            ++bits;
        return static_cast<unsigned long>(value >> (8 - bits)) << shift;
    };
    return place((rgb >> 16) & 0xff, visual->red_mask) | place((rgb >> 8) & 0xff, visual->green_mask)
           | place(rgb & 0xff, visual->blue_mask);
}

// Processor time used so far by all threads of a process, from the scheduler's statistics.
long long cpuNs(pid_t pid)
{
    long long total = 0;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(pid));
    DIR *tasks = opendir(path);
    if (!tasks)
        return -1;
    while (const dirent *task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        char file[128];
        std::snprintf(file, sizeof file, "%s/%s/schedstat", path, task->d_name);
        if (FILE *f = std::fopen(file, "r")) {
            long long ns = 0;
            if (std::fscanf(f, "%lld", &ns) == 1)
                total += ns;
            std::fclose(f);
        }
    }
    closedir(tasks);
    return total;
}

void pause(long ns)
{
    timespec ts{0, ns};
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s X Y RRGGBB PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const auto rgb = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 16));
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const unsigned long wanted = pixelOf(DefaultVisual(display, screen), rgb);
    constexpr long kPollNs = 500000;
    constexpr long long kTimeoutNs = 30000000000LL;

    for (long long start = nowNs(); pixelAt(display, root, x, y) == wanted;) {
        if (nowNs() - start > kTimeoutNs) {
            std::fprintf(stderr, "the pixel keeps the colour of a previous run\n");
            return 1;
        }
        pause(kPollNs);
    }

    const long long start = nowNs();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(argv[4], argv + 4);
        _exit(127);
    }
    if (child < 0) {
        std::perror("fork");
        return 2;
    }

    long long shown = -1;
    long long cpu = -1;
    while (nowNs() - start < kTimeoutNs) {
        if (pixelAt(display, root, x, y) == wanted) {
            shown = nowNs() - start;
            cpu = cpuNs(child);
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "%s ended before the pixel showed\n", argv[4]);
            return 1;
        }
        pause(kPollNs);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (shown < 0) {
        std::fprintf(stderr, "the pixel did not show the colour\n");
        return 1;
    }
    std::printf("shown_us=%lld cpu_us=%lld\n", shown / 1000, cpu / 1000);
    return 0;
}
