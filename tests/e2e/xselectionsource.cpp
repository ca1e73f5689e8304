// A small X client for the end-to-end tests: another program's clipboard, and a file dragged from
// another program, as a user's desktop gives them (xdotool can do neither).
//
//   xselectionsource clipboard FILE          owns the CLIPBOARD with FILE's text (UTF-8) and serves it
//                                            until killed or for 60 s
//   xselectionsource drop WINDOW FILE        drags FILE (as text/uri-list) onto the middle of the X
//                                            window WINDOW by the XDND protocol, and drops it there
//
// Exits 0 when done (drop: the target said it finished), 1 on failure or time out, 2 on bad usage.
// Reads DISPLAY as any X client.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Plays the other X client in two scenes: a clipboard owner that serves a file's text, and a drag
// source that takes a file to a target window. Both rest on selections: the program's own window
// owns one, and the event loop hands each SelectionRequest to a single answering function. The
// drag adds a conversation of client messages: enter and position go out, a status that accepts
// brings the drop, and finished ends it. Both loops poll against a steady-clock deadline, and
// their return value becomes the exit code.
std::string contents(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The atoms both modes use, interned once per connection. Passing False creates a name the server
// doesn't know yet, so no member depends on another client having used it first.
struct Atoms
{
    explicit Atoms(Display *display)
    {
        auto atom = [display](const char *name) { return XInternAtom(display, name, False); };
        clipboard = atom("CLIPBOARD");
        targets = atom("TARGETS");
        utf8 = atom("UTF8_STRING");
        text = atom("TEXT");
        plainUtf8 = atom("text/plain;charset=utf-8");
        plain = atom("text/plain");
        uriList = atom("text/uri-list");
        aware = atom("XdndAware");
        selection = atom("XdndSelection");
        enter = atom("XdndEnter");
        position = atom("XdndPosition");
        status = atom("XdndStatus");
        leave = atom("XdndLeave");
        drop = atom("XdndDrop");
        finished = atom("XdndFinished");
        copy = atom("XdndActionCopy");
        typeList = atom("XdndTypeList");
    }
    Atom clipboard, targets, utf8, text, plainUtf8, plain, uriList, aware, selection, enter, position, status,
        leave, drop, finished, copy, typeList;
};

// Answers a request for the selection with `data` in any of `offered` (TARGETS lists them).
void answer(Display *display, const XSelectionRequestEvent &request, const Atoms &atoms, const std::vector<Atom> &offered,
            const std::string &data)
{
    if (std::getenv("XSELECTIONSOURCE_TRACE")) {
        char *name = XGetAtomName(display, request.target);
        std::fprintf(stderr, "request for %s\n", name);
        XFree(name);
    }
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // A requestor may leave the property as None, an old convention; the target atom then names
    // the property to write.
    reply.property = request.property == None ? request.target : request.property;
    bool served = false;
    if (request.target == atoms.targets) {
        std::vector<Atom> list = offered;
        list.push_back(atoms.targets);
        // Format 32 data is handed to Xlib as an array of long, whatever the machine's word size,
        // and Atom is that wide, so the vector's memory can go in as it is.
        XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(list.data()), int(list.size()));
        served = true;
    } else {
        // The same bytes go out for each offered type, without conversion; only the type label on
        // the property differs.
        for (Atom type : offered) {
            if (type == request.target) {
                XChangeProperty(display, request.requestor, reply.property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char *>(data.data()), int(data.size()));
                served = true;
            }
        }
    }
    // A refusal is still sent: None in the property tells the requestor that there is nothing to
    // read, where silence would leave it waiting.
    if (!served)
        reply.property = None;
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent *>(&reply));
    XFlush(display);
}

// Polls every 10 ms instead of blocking in XNextEvent, which has no time limit. The deadline is
// checked first, so once it has passed the result is false even with events queued. Callers keep
// one deadline for a whole loop, so events don't extend it.
bool waitEvent(Display *display, XEvent *event, std::chrono::steady_clock::time_point deadline)
{
    while (std::chrono::steady_clock::now() < deadline) {
        if (XPending(display)) {
            XNextEvent(display, event);
            return true;
        }
        struct timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

int serveClipboard(Display *display, Window own, const Atoms &atoms, const std::string &text)
{
    XSetSelectionOwner(display, atoms.clipboard, own, CurrentTime);
    // Setting the owner reports no result of its own, so the server is asked who owns the
    // selection now.
    if (XGetSelectionOwner(display, atoms.clipboard) != own)
        return 1;
    XFlush(display);
    // Printed only once ownership is confirmed, so a parent process can wait for this line before
    // it pastes. The flush matters because stdout to a pipe is buffered.
    std::printf("owner\n");
    std::fflush(stdout);
    const std::vector<Atom> offered{atoms.utf8, atoms.plainUtf8, atoms.text, XA_STRING, atoms.plain};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    XEvent event;
    while (waitEvent(display, &event, deadline)) {
        // SelectionClear means that another client has taken the clipboard; that ends the service
        // as normally as the time limit does.
        if (event.type == SelectionRequest)
            answer(display, event.xselectionrequest, atoms, offered, text);
        else if (event.type == SelectionClear)
            return 0;
    }
    return 0;
}

// Sends one format 32 client message, whose payload is five longs. With an empty event mask the
// server delivers it to the client that created the target window.
void sendClient(Display *display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

int dropFile(Display *display, Window own, const Atoms &atoms, Window target, const std::string &path)
{
    // The version the target speaks, from its XdndAware property.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *value = nullptr;
    if (XGetWindowProperty(display, target, atoms.aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                           &value) != Success || !value || count == 0) {
        std::fprintf(stderr, "the target window is not XdndAware\n");
        return 1;
    }
    // Speaks the lower of version 5 and the target's own: a target at 4 gets 4, one at 6 gets 5.
    // Format 32 properties come back as longs, hence the read through Atom.
    const long version = std::min<long>(5, *reinterpret_cast<Atom *>(value));
    XFree(value);

    XWindowAttributes attributes;
    XGetWindowAttributes(display, target, &attributes);
    int x = 0, y = 0;
    Window child;
    // Position messages carry root window coordinates, so the middle of the target is translated
    // from its own.
    XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2, attributes.height / 2, &x,
                          &y, &child);

    const std::string uri = "file://" + path + "\r\n";
    // Ownership comes before the enter message, since the target may ask for the data as soon as
    // it knows of the drag.
    XSetSelectionOwner(display, atoms.selection, own, CurrentTime);
    const long time = CurrentTime;
    // The version sits in the top byte of the second long. Its lowest bit stays 0, which says that
    // the types are listed in the message itself: one here, the rest empty.
    sendClient(display, target, atoms.enter, long(own), version << 24, long(atoms.uriList), 0, 0);
    // x fills the high 16 bits and y the low ones: 512,384 is sent as 33554816.
    sendClient(display, target, atoms.position, long(own), 0, (long(x) << 16) | long(y), time, long(atoms.copy));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool dropped = false;
    int refusals = 0;
    XEvent event;
    while (waitEvent(display, &event, deadline)) {
        // Requests are answered before and after the drop alike, as a target may read the data to
        // decide or only once it is dropped.
        if (event.type == SelectionRequest) {
            answer(display, event.xselectionrequest, atoms, {atoms.uriList}, uri);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropped) {
            // Bit 0 of the status is the target's acceptance. The 51st refusal sends leave and
            // gives up; the pauses before that add up to about 5 of the 20 seconds.
            if (!(event.xclient.data.l[1] & 1)) {
                // The target may accept once it has looked at the data: move again, as a hand would.
                if (++refusals > 50) {
                    std::fprintf(stderr, "the target refused the drag\n");
                    sendClient(display, target, atoms.leave, long(own), 0, 0, 0, 0);
                    return 1;
                }
                struct timespec pause{0, 100 * 1000 * 1000};
                nanosleep(&pause, nullptr);
                // The pointer alternates between y + 1 and y, so each new position differs from
                // the last.
                sendClient(display, target, atoms.position, long(own), 0, (long(x) << 16) | long(y + refusals % 2), time,
                           long(atoms.copy));
                continue;
            }
            // From here further status messages are ignored, so the drop is sent once.
            dropped = true;
            sendClient(display, target, atoms.drop, long(own), 0, time, 0, 0);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
            return 0;
        }
    }
    std::fprintf(stderr, "no answer from the target\n");
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool clipboard = argc == 3 && std::strcmp(argv[1], "clipboard") == 0;
    const bool drop = argc == 4 && std::strcmp(argv[1], "drop") == 0;
    if (!clipboard && !drop) {
        std::fprintf(stderr, "usage: %s clipboard FILE | drop WINDOW FILE\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const Atoms atoms(display);
    // Never mapped, so nothing shows on screen; it exists to own the selection, name the drag's
    // source and receive the replies.
    const Window own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    int result = 1;
    // WINDOW is parsed with base 0, so decimal and 0x forms both work.
    if (clipboard)
        result = serveClipboard(display, own, atoms, contents(argv[2]));
    else
        result = dropFile(display, own, atoms, Window(std::strtoul(argv[2], nullptr, 0)), argv[3]);
    XDestroyWindow(display, own);
    XCloseDisplay(display);
    return result;
}
