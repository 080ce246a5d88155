// The connection of HttpGet on POSIX sockets. Each GET runs on a detached
// thread that owns everything it touches through one shared block: the
// cancel flag, the callback and a pipe that wakes its poll(). So the program
// may end at any moment without waiting for it, and the thread ends as soon
// as the answer is read, the request is cancelled or its time is up.
#include "platform/HttpGet.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

struct HttpGet::Shared {
    std::mutex lock;
    bool cancelled = false;
    Done done;
    int wake[2] = {-1, -1}; // written once by Cancel, watched by the request's poll()

    ~Shared() {
        for (int fd : wake)
            if (fd >= 0) ::close(fd);
    }
};

namespace {
using Clock = std::chrono::steady_clock;

// Closes a socket when the request leaves it, whatever the way out.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

class Request {
  public:
    Request(HttpGet::Shared& shared, const HttpLimits& limits)
        : m_shared(shared), m_limits(limits),
          m_deadline(Clock::now() + std::chrono::milliseconds(limits.timeLimitMs)) {}

    HttpAnswer Run(const HttpTarget& target, const QByteArray& userAgent);

  private:
    enum class Wait { Ready, TimeUp, Cancelled, Failed };
    Wait waitFor(int fd, short events);
    bool connectTo(const HttpTarget& target, HttpAnswer& answer);
    bool cancelled() {
        std::lock_guard guard(m_shared.lock);
        return m_shared.cancelled;
    }

    HttpGet::Shared& m_shared;
    HttpLimits m_limits;
    Clock::time_point m_deadline;
    Socket m_socket;
};

// Waits for `events` on `fd` within the time left, or for the cancel pipe.
Request::Wait Request::waitFor(int fd, short events) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
        if (left <= 0) return Wait::TimeUp;
        pollfd fds[2] = {{fd, events, 0}, {m_shared.wake[0], POLLIN, 0}};
        const int n = ::poll(fds, 2, int(left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Wait::Failed;
        if (fds[1].revents) return Wait::Cancelled;
        if (fds[0].revents) return Wait::Ready;
    }
}

bool Request::connectTo(const HttpTarget& target, HttpAnswer& answer) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Blocking, and not to be cut short; the time it takes counts against
    // the limit all the same.
    const int rc =
        ::getaddrinfo(target.host.constData(), QByteArray::number(target.port).constData(), &hints, &found);
    if (rc != 0) {
        answer.error =
            QStringLiteral("name lookup failed: %1").arg(QString::fromLocal8Bit(::gai_strerror(rc)));
        return false;
    }
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, ::freeaddrinfo);
    if (cancelled()) return false;
    answer.error = QStringLiteral("no connection");
    for (addrinfo* a = found; a; a = a->ai_next) {
        Socket s;
        s.fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s.fd < 0) continue;
        if (::connect(s.fd, a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) continue;
            switch (waitFor(s.fd, POLLOUT)) {
            case Wait::Ready:
                break;
            case Wait::TimeUp:
                answer.error = QStringLiteral("time limit passed while connecting");
                return false;
            case Wait::Cancelled:
                return false;
            case Wait::Failed:
                continue;
            }
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) continue;
        }
        std::swap(m_socket.fd, s.fd);
        return true;
    }
    return false;
}

HttpAnswer Request::Run(const HttpTarget& target, const QByteArray& userAgent) {
    HttpAnswer answer;
    if (!connectTo(target, answer)) return answer;

    const QByteArray request = HttpRequestText(target, userAgent);
    for (qsizetype sent = 0; sent < request.size();) {
        if (waitFor(m_socket.fd, POLLOUT) != Wait::Ready) {
            answer.error = QStringLiteral("request not sent");
            return answer;
        }
        const ssize_t n =
            ::send(m_socket.fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n < 0) {
            answer.error = QStringLiteral("request not sent");
            return answer;
        }
        sent += n;
    }

    // read(), not recv(): the bytes show in the process's I/O counters like
    // those of any other file.
    HttpResponseReader reader(m_limits);
    char buffer[4096];
    while (reader.state() == HttpResponseReader::State::More) {
        switch (waitFor(m_socket.fd, POLLIN)) {
        case Wait::Ready:
            break;
        case Wait::TimeUp:
            answer.error = QStringLiteral("time limit passed");
            return answer;
        case Wait::Cancelled:
            return answer;
        case Wait::Failed:
            answer.error = QStringLiteral("poll failed");
            return answer;
        }
        const ssize_t n = ::read(m_socket.fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n < 0) {
            answer.error = QStringLiteral("connection broken");
            return answer;
        }
        if (n == 0)
            reader.End();
        else
            reader.Feed(QByteArrayView(buffer, n));
    }
    if (reader.state() == HttpResponseReader::State::Failed) {
        answer.error = QString::fromLatin1(reader.error());
        return answer;
    }
    answer.complete = true;
    answer.status = reader.status();
    answer.body = reader.body();
    return answer;
}

void Finish(HttpGet::Shared& shared, const HttpAnswer& answer) {
    std::lock_guard guard(shared.lock);
    if (shared.cancelled || !shared.done) return;
    // Called under the lock, so Cancel either comes before and stops it or
    // waits until it has returned.
    const HttpGet::Done done = std::exchange(shared.done, nullptr);
    done(answer);
}
} // namespace

std::shared_ptr<HttpGet> HttpGet::Start(const QUrl& url, const QByteArray& userAgent,
                                        const HttpLimits& limits, const char* threadName, Done done) {
    auto shared = std::make_shared<Shared>();
    shared->done = std::move(done);
    auto get = std::make_shared<HttpGet>(shared);
    const std::optional<HttpTarget> target = HttpTargetOf(url);
    if (!target || ::pipe2(shared->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        HttpAnswer answer;
        answer.error = target ? QStringLiteral("no pipe") : QStringLiteral("not a plain http address");
        Finish(*shared, answer);
        return get;
    }
    const std::string name = threadName;
    auto run = [shared, target = *target, userAgent, limits, name] {
        ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
        Request request(*shared, limits);
        const HttpAnswer answer = request.Run(target, userAgent);
        Finish(*shared, answer);
    };
    // The thread takes no signals: they stay with the threads that handle
    // them, and never interrupt the request.
    sigset_t all, previous;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        std::thread(std::move(run)).detach();
    } catch (const std::system_error&) {
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        HttpAnswer answer;
        answer.error = QStringLiteral("no thread");
        Finish(*shared, answer);
        return get;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return get;
}

void HttpGet::Cancel() {
    {
        std::lock_guard guard(m_shared->lock);
        if (m_shared->cancelled) return;
        m_shared->cancelled = true;
        m_shared->done = nullptr;
    }
    if (m_shared->wake[1] >= 0) {
        const char c = 0;
        [[maybe_unused]] const ssize_t n = ::write(m_shared->wake[1], &c, 1);
    }
}
