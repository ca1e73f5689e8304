#pragma once

// A relay between the program and a print scheduler's Unix socket, to stand for a print service
// that misbehaves: it can stall (accept and never answer), cut the conversation while the program
// sends its job or while the scheduler answers it, or slow it down. The program reaches it through
// CUPS_SERVER (address()). It listens on a Unix socket of its own, or on a local TCP port (where
// the scheduler cannot recognise the program's user from the socket and asks for a password).

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class SocketRelay
{
public:
    enum class Mode {
        Forward,      // pass everything, each way
        Stall,        // accept, read, never answer
        CutRequest,   // close both ends once the program has sent more than `limit` bytes
        CutReply,     // once the program has sent more than `limit` bytes, pass only a few bytes of the reply
        Slow,         // pass everything, each piece after `delayMs`
    };

    SocketRelay(const QString &scheduler, const QString &listenPath, Mode mode, int limit = 0, int delayMs = 0,
                bool tcp = false)
        : m_scheduler(scheduler.toLocal8Bit())
        , m_mode(mode)
        , m_limit(limit)
        , m_delayMs(delayMs)
    {
        if (tcp) {
            m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
                return;
            socklen_t length = sizeof(address);
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
            m_address = QStringLiteral("localhost:%1").arg(ntohs(address.sin_port));
        } else {
            const QByteArray path = listenPath.toLocal8Bit();
            ::unlink(path.constData());
            m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (size_t(path.size()) >= sizeof(address.sun_path))
                return;
            qstrcpy(address.sun_path, path.constData());
            if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
                return;
            m_address = listenPath;
        }
        if (::listen(m_listener, 16) != 0) {
            m_address.clear();
            return;
        }
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    ~SocketRelay()
    {
        m_stop = true;
        if (m_acceptor.joinable())
            m_acceptor.join();
        std::vector<std::thread> links;
        {
            std::lock_guard lock(m_mutex);
            links.swap(m_links);
        }
        for (std::thread &link : links)
            link.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    // What CUPS_SERVER must say to reach the relay; empty if it could not listen.
    QString address() const { return m_address; }
    int connections() const { return m_connections; }

private:
    void acceptLoop()
    {
        while (!m_stop) {
            pollfd listener{m_listener, POLLIN, 0};
            if (::poll(&listener, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            ++m_connections;
            std::lock_guard lock(m_mutex);
            m_links.emplace_back([this, client] { relay(client); });
        }
    }

    int connectScheduler() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, m_scheduler.constData(), sizeof(address.sun_path));
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void relay(int client)
    {
        const int server = m_mode == Mode::Stall ? -1 : connectScheduler();
        qint64 sent = 0;      // bytes from the program
        qint64 replied = 0;   // bytes of reply passed once the program had sent more than the limit
        char buffer[16384];
        bool open = true;
        while (open && !m_stop) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(fds, server >= 0 ? 2 : 1, 50) <= 0)
                continue;
            if (fds[0].revents) {
                const ssize_t n = ::read(client, buffer, sizeof(buffer));
                if (n <= 0)
                    break;
                sent += n;
                if (m_mode == Mode::Stall)
                    continue;
                if (m_mode == Mode::CutRequest && sent > m_limit)
                    break;
                if (m_mode == Mode::Slow)
                    std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs));
                open = writeAll(server, buffer, n);
            }
            if (server >= 0 && fds[1].revents) {
                ssize_t n = ::read(server, buffer, sizeof(buffer));
                if (n <= 0)
                    break;
                if (m_mode == Mode::CutReply && sent > m_limit) {
                    constexpr ssize_t kPassed = 40;
                    n = qMin<ssize_t>(n, kPassed - replied);
                    replied += n;
                    if (n > 0)
                        writeAll(client, buffer, n);
                    if (replied >= kPassed)
                        break;
                    continue;
                }
                if (m_mode == Mode::Slow)
                    std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs));
                open = writeAll(client, buffer, n);
            }
        }
        ::close(client);
        if (server >= 0)
            ::close(server);
    }

    static bool writeAll(int fd, const char *data, ssize_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size_t(size));
            if (n <= 0)
                return false;
            data += n;
            size -= n;
        }
        return true;
    }

    const QByteArray m_scheduler;
    const Mode m_mode;
    const int m_limit;
    const int m_delayMs;
    int m_listener = -1;
    QString m_address;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    std::vector<std::thread> m_links;
    std::thread m_acceptor;
};
