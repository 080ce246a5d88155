#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// A plain HTTP GET of one small file, made for the version check: no TLS, no
// proxy, no redirects, no compression, one connection closed after the
// answer. The rules of the protocol (the address, the request's text, reading
// the answer within limits) are pure functions below; the connection itself
// lives in the system's implementation (posix/HttpGetPosix.cpp).

// Where a GET goes: the host as the name service takes it, the port, and the
// path with its query as the request line carries it.
struct HttpTarget {
    QByteArray host;
    quint16 port = 80;
    QByteArray path;
};

// The target of a plain http address; nothing for any other scheme (https
// included), an address without a host or one with a user name.
std::optional<HttpTarget> HttpTargetOf(const QUrl& url);

// The whole request: the GET line, Host, User-Agent, Accept and
// "Connection: close", ended by an empty line.
QByteArray HttpRequestText(const HttpTarget& target, const QByteArray& userAgent);

// What one GET may cost: its whole time from the name lookup to the last
// byte, the bytes of status lines, header lines, chunk lines and trailers
// together, and the bytes of the body. Past any of them the GET fails and its
// connection is closed at once.
struct HttpLimits {
    int timeLimitMs = 10000;
    qsizetype maxHeader = 16 * 1024;
    qsizetype maxBody = 64;
};

// Reads an HTTP/1.x answer as its bytes arrive. The body may be sized by
// Content-Length, sent in chunks or end with the connection; interim answers
// (1xx) are skipped. Any other transfer or content encoding, a malformed
// line, a body or header past its limit, or an answer cut short ends in
// Failed; the reader then takes nothing more.
class HttpResponseReader {
  public:
    enum class State { More, Done, Failed };

    explicit HttpResponseReader(const HttpLimits& limits);

    // Takes the next bytes from the connection; bytes after a complete
    // answer are ignored.
    State Feed(QByteArrayView data);
    // The server closed the connection.
    State End();

    State state() const { return m_state; }
    int status() const { return m_status; }
    const QByteArray& body() const { return m_body; }
    // Why the reader failed, for a developer reading a log.
    const char* error() const { return m_error; }

  private:
    enum class Part { StatusLine, Header, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

    State fail(const char* why);
    bool takeLine(QByteArrayView& data, QByteArray* line);
    bool statusLine(const QByteArray& line);
    bool headerLine(const QByteArray& line);
    State headersDone();
    State takeBody(QByteArrayView& data, qsizetype count);

    State m_state = State::More;
    Part m_part = Part::StatusLine;
    const char* m_error = "";
    qsizetype m_headerLeft;
    qsizetype m_maxBody;
    int m_status = 0;
    qint64 m_length = -1; // Content-Length; -1 when the header was not sent
    bool m_chunked = false;
    qint64 m_left = 0; // bytes still to come of the sized body or chunk
    QByteArray m_line;
    QByteArray m_body;
};

// The end of one GET: the status and body of a complete answer (any status:
// the caller decides what counts), or failed with a reason.
struct HttpAnswer {
    bool complete = false;
    int status = 0;
    QByteArray body;
    QString error;
};

// One GET on a thread of its own that nobody ever waits for: Start returns
// at once, the thread reports through `done` and ends. Waits for a
// connection or for data end at once when the request is cancelled or its
// time is up; a name lookup in progress cannot be cut short, so the thread
// then ends when it returns, touching only memory it owns.
class HttpGet {
  public:
    using Done = std::function<void(const HttpAnswer&)>;

    // Starts the GET of `url` (plain http only; anything else is a failed
    // answer). `done` runs once on the request's thread, named `threadName`
    // for debuggers, unless Cancel came first; when no thread can be made it
    // runs at once on the caller's.
    static std::shared_ptr<HttpGet> Start(const QUrl& url, const QByteArray& userAgent,
                                          const HttpLimits& limits, const char* threadName, Done done);

    // Ends the request without an answer: once Cancel returns, `done` is
    // never called, and the thread closes its connection as soon as it runs
    // again. Never waits for the network.
    void Cancel();

    struct Shared;
    explicit HttpGet(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

  private:
    std::shared_ptr<Shared> m_shared;
};
