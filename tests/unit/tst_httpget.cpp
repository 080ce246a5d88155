// The small HTTP client of the version check: reading answers within their
// limits (tables fed whole and byte by byte), the address and the request,
// and GETs against a local socket: the answer, the time limit and a cancel,
// each leaving no thread behind.
#include "platform/HttpGet.h"

#include <QDir>
#include <QtTest>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Lets the anonymous State enum of the data tables travel through a QVariant, as addColumn<State>
// and QTEST need. The macro has to stand at global scope, so it comes before the namespace.
Q_DECLARE_METATYPE(HttpResponseReader::State)

namespace {
using State = HttpResponseReader::State;

// Linux shows one folder per running thread of the process under /proc/self/task, so the number of
// entries is the number of threads. Tests take this count first and compare against it at their
// end.
int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A listening socket on 127.0.0.1; `answer`, when given, is written to the
// first connection after its request arrived, and the connection closed.
class LocalServer {
  public:
    // With an answer, a thread serves one connection. Without one, no thread starts: the listen
    // backlog still completes the client's connect, so the client sees an open connection on which
    // nothing ever arrives.
    explicit LocalServer(QByteArray answer = {}) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed port asks the system for a free one at bind, so parallel runs do not clash;
        // getsockname then overwrites this address with the port that was given.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 4) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            qFatal("no local socket");
        m_port = ntohs(a.sin_port);
        if (answer.isEmpty()) return; // accepted by the system, never answered
        // The answer is captured by copy because the constructor's parameter is gone before the
        // thread uses it.
        m_thread = std::thread([this, answer] {
            const int c = ::accept(m_fd, nullptr, nullptr);
            // accept fails when the destructor shuts the socket down before a client came, which
            // lets the thread end without an answer.
            if (c < 0) return;
            QByteArray request;
            char buffer[1024];
            // A GET has no body, so the blank line ends the request. It may arrive in several
            // reads, hence the search in what was gathered so far and not in the last piece.
            while (!request.contains("\r\n\r\n")) {
                const ssize_t n = ::read(c, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, n);
            }
            // Stored before the answer is written, and read by the test only after a join, so the
            // array needs no lock.
            m_request = request;
            [[maybe_unused]] ssize_t n = ::write(c, answer.constData(), answer.size());
            ::close(c);
        });
    }
    // The order matters: the shutdown wakes a thread still waiting in accept, the join waits for
    // it, and only then is the descriptor closed, so that the thread never works on a closed or
    // reused number.
    ~LocalServer() {
        ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        ::close(m_fd);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/lastver/version.txt").arg(m_port)); }
    // Waits until the server thread has sent its answer and ended. After the join the thread is no
    // longer joinable, so a second call and the destructor skip it. Called before any client
    // connects, it would wait for one.
    QByteArray request() {
        if (m_thread.joinable()) m_thread.join();
        return m_request;
    }

  private:
    int m_fd = -1;
    // In host byte order, ready for the URL.
    int m_port = 0;
    std::thread m_thread;
    QByteArray m_request;
};

// What a GET's callback saw, shared with the request's thread.
struct Outcome {
    // Raised only after the answer is stored, so a test that has seen 1 may read the answer
    // without a lock.
    std::atomic<int> calls{0};
    HttpAnswer answer;
};
// The callback holds its own share of the outcome. A test that fails and returns early can
// therefore not leave a late callback writing to freed memory.
std::shared_ptr<HttpGet> startGet(const QUrl& url, int timeLimitMs, const std::shared_ptr<Outcome>& outcome) {
    HttpLimits limits;
    limits.timeLimitMs = timeLimitMs;
    return HttpGet::Start(url, "Test/1", limits, "TestGet", [outcome](const HttpAnswer& answer) {
        outcome->answer = answer;
        // Counting comes last: the other way round, the test's thread could see the call and read
        // a half-written answer.
        ++outcome->calls;
    });
}
} // namespace

class TestHttpGet : public QObject {
    Q_OBJECT
  private slots:
    void reader_data();
    void reader();
    void headerLimitCountsEveryLine();
    void target_data();
    void target();
    void requestText();
    void getReadsTheAnswer();
    void getEndsAtTheTimeLimit();
    void cancelEndsTheRequest();
    void otherSchemesFailWithoutThread();
};

// Each row gives the raw bytes of an answer, whether the server then closes, and what the reader
// must hold. The status stays 0 as long as no valid status line was read.
void TestHttpGet::reader_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("closed"); // the server closes after the input
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body"); // what is read so far; nothing counts once failed
    const auto D = State::Done, F = State::Failed, M = State::More;
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    // Exactly as long as the default limits allow for a body; the rows below send it as it is and
    // with one byte more.
    const QByteArray big(64, '7');

    QTest::newRow("sized") << ok + "Content-Length: 4\r\n\r\n3.29" << false << D << 200 << QByteArray("3.29");
    QTest::newRow("bytes after the size ignored")
        << ok + "Content-Length: 3\r\n\r\n3.3junk" << false << D << 200 << QByteArray("3.3");
    QTest::newRow("ended by the close") << ok + "\r\n3.28\n" << true << D << 200 << QByteArray("3.28\n");
    // Without a size or chunks only the close ends the body, so the reader still wants more
    // although the bytes so far can already be read.
    QTest::newRow("open until the close") << ok + "\r\n3.28" << false << M << 200 << QByteArray("3.28");
    QTest::newRow("HTTP/1.0, bare line feeds")
        << QByteArray("HTTP/1.0 200\nServer: x\n\n3.29") << true << D << 200 << QByteArray("3.29");
    // The chunk of 2 gives \"3.\", the next 2 gives \"29\" with its extension after the semicolon
    // ignored, the 0 ends the body, and the trailer line is skipped up to the blank line.
    QTest::newRow("chunked")
        << ok + "Transfer-Encoding: chunked\r\n\r\n2\r\n3.\r\n2;x=1\r\n29\r\n0\r\nT: 1\r\n\r\n"
        << false << D << 200 << QByteArray("3.29");
    QTest::newRow("chunked wins over the size")
        << ok + "Content-Length: 99\r\nTransfer-Encoding: Chunked\r\n\r\n1\r\n4\r\n0\r\n\r\n"
        << false << D << 200 << QByteArray("4");
    QTest::newRow("interim answer skipped")
        << "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 1\r\n\r\n4" << false << D << 200
        << QByteArray("4");
    // Done means a completely read answer, not a success; the status is kept apart for the caller
    // to judge.
    QTest::newRow("404 with its page")
        << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\n<html") << false << D << 404
        << QByteArray("<html");
    QTest::newRow("302") << QByteArray("HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n")
                         << false << D << 302 << QByteArray();
    // Done as soon as the headers end, without a size and without a close, because a 204 never
    // carries a body.
    QTest::newRow("204 has no body") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << D << 204
                                     << QByteArray();
    QTest::newRow("64 bytes fit") << ok + "\r\n" + big << true << D << 200 << big;
    QTest::newRow("65 bytes do not") << ok + "\r\n" + big + "7" << false << F << 200 << big;
    // The announced 65 bytes are one above the limit, so the answer fails before any of the body
    // is sent.
    QTest::newRow("size above the limit fails at once") << ok + "Content-Length: 65\r\n\r\n"
                                                        << false << F << 200 << QByteArray();
    // Chunk sizes are hexadecimal: 40 is 64 bytes and fills the limit. The next chunk fails on its
    // size line alone, since its data never comes.
    QTest::newRow("chunks above the limit")
        << ok + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + big + "\r\n1\r\n"
        << false << F << 200 << big;
    QTest::newRow("cut short") << ok + "Content-Length: 4\r\n\r\n3.2" << true << F << 200
                               << QByteArray("3.2");
    QTest::newRow("closed in the headers") << ok + "Content-Length: 4\r\n"
                                           << true << F << 200 << QByteArray();
    // The only chunk is whole, but the closing chunk of size 0 is missing, so the text may have
    // been cut and must not count.
    QTest::newRow("chunks cut short") << ok + "Transfer-Encoding: chunked\r\n\r\n4\r\n3.29\r\n"
                                      << true << F << 200 << QByteArray("3.29");
    QTest::newRow("no status line") << QByteArray("3.29") << true << F << 0 << QByteArray();
    QTest::newRow("HTTP/2") << QByteArray("HTTP/2 200\r\n\r\n3.29") << true << F << 0 << QByteArray();
    QTest::newRow("status not a number")
        << QByteArray("HTTP/1.1 2x0 OK\r\n\r\n3.29") << true << F << 0 << QByteArray();
    // Sizes that contradict each other fail instead of one of them being picked.
    QTest::newRow("two sizes") << ok + "Content-Length: 4\r\nContent-Length: 5\r\n\r\n3.29" << false << F
                               << 200 << QByteArray();
    QTest::newRow("size not a number")
        << ok + "Content-Length: -4\r\n\r\n3.29" << false << F << 200 << QByteArray();
    // Encoded bytes must not pass for plain text, so a content coding fails the answer.
    QTest::newRow("gzip") << ok + "Content-Encoding: gzip\r\n\r\n3.29" << true << F << 200 << QByteArray();
    QTest::newRow("unknown transfer coding") << ok + "Transfer-Encoding: gzip, chunked\r\n\r\n"
                                             << true << F << 200 << QByteArray();
    QTest::newRow("bad chunk size") << ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n"
                                    << false << F << 200 << QByteArray();
    QTest::newRow("switching protocols")
        << QByteArray("HTTP/1.1 101 Switching\r\n\r\n") << false << F << 101 << QByteArray();
}

void TestHttpGet::reader() {
    QFETCH(QByteArray, input);
    QFETCH(bool, closed);
    // The same answer whole and one byte at a time, as a slow server sends it.
    for (const qsizetype step : {input.size(), qsizetype(1)}) {
        HttpResponseReader r{HttpLimits{}};
        // The loop stops once the reader is done or has failed. In the byte-wise run the bytes
        // after a given size are thus never fed, while the whole run hands them over in one piece.
        for (qsizetype i = 0; i < input.size() && r.state() == State::More; i += step)
            r.Feed(QByteArrayView(input).sliced(i, qMin(step, input.size() - i)));
        if (closed) r.End();
        QTEST(r.state(), "state");
        QTEST(r.status(), "status");
        if (r.state() != State::Failed) QTEST(r.body(), "body");
    }
}

// The limit covers the status line, headers, chunk lines and trailers together, so no kind of
// endless line can keep the reader going.
void TestHttpGet::headerLimitCountsEveryLine() {
    HttpLimits limits;
    limits.maxHeader = 100;
    const QByteArray status = "HTTP/1.1 200 OK\r\n";
    // One endless header line fails as soon as it passes the limit, and the
    // reader takes nothing more.
    HttpResponseReader line(limits);
    // The status line has 17 bytes and the header name with its blank 7, so 76 letters bring the
    // total to exactly 100, which is still allowed. The single letter after it makes 101.
    QCOMPARE(line.Feed(status + "X-Pad: " + QByteArray(100 - status.size() - 7, 'a')), State::More);
    QCOMPARE(line.Feed("a"), State::Failed);
    // A failure is final: not even a proper end of the headers brings the reader back.
    QCOMPARE(line.Feed("\r\n\r\n3.29"), State::Failed);
    // Many short lines add up the same way.
    HttpResponseReader many(limits);
    // 17 bytes of status and 20 lines of 6 bytes make 137, above the 100.
    QCOMPARE(many.Feed(status + QByteArray("A: 1\r\n").repeated(20)), State::Failed);
    // Chunk lines and trailers count too.
    HttpResponseReader chunks(limits);
    QCOMPARE(
        chunks.Feed(status + "Transfer-Encoding: chunked\r\n\r\n0\r\n" + QByteArray("T: 1\r\n").repeated(20)),
        State::Failed);
}

void TestHttpGet::target_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("site") << "http://www.scalimo.example/lastver/version.txt" << true
                          << QByteArray("www.scalimo.example") << 80 << QByteArray("/lastver/version.txt");
    QTest::newRow("local port, folder")
        << "http://127.0.0.1:8123/sub/lastver/version.txt" << true << QByteArray("127.0.0.1") << 8123
        << QByteArray("/sub/lastver/version.txt");
    // The host is kept without its brackets; the request text puts them back, as requestText
    // checks.
    QTest::newRow("IPv6") << "http://[::1]:81/v.txt" << true << QByteArray("::1") << 81
                          << QByteArray("/v.txt");
    QTest::newRow("no path") << "http://example.org" << true << QByteArray("example.org") << 80
                             << QByteArray("/");
    QTest::newRow("query kept") << "http://example.org/v?a=1" << true << QByteArray("example.org") << 80
                                << QByteArray("/v?a=1");
    QTest::newRow("https") << "https://www.scalimo.example/lastver/version.txt" << false << QByteArray() << 0
                           << QByteArray();
    QTest::newRow("ftp") << "ftp://example.org/v.txt" << false << QByteArray() << 0 << QByteArray();
    QTest::newRow("no host") << "http:///v.txt" << false << QByteArray() << 0 << QByteArray();
    // An address with a user name is refused as a whole, not used with the name dropped.
    QTest::newRow("user name") << "http://u:p@example.org/v.txt" << false << QByteArray() << 0
                               << QByteArray();
}

void TestHttpGet::target() {
    QFETCH(QString, url);
    QFETCH(bool, valid);
    const std::optional<HttpTarget> t = HttpTargetOf(QUrl(url));
    QCOMPARE(t.has_value(), valid);
    // Rows that are not valid carry only placeholders in the other columns, so there is nothing to
    // compare.
    if (!t) return;
    QTEST(t->host, "host");
    // QTEST needs the very type of the column, hence the cast to int.
    QTEST(int(t->port), "port");
    QTEST(t->path, "path");
}

// The whole text is compared, so order and line ends count too. Port 80 is left out of the Host
// line, while 8080 is named, and an IPv6 address gets its brackets.
void TestHttpGet::requestText() {
    QCOMPARE(HttpRequestText({"www.scalimo.example", 80, "/lastver/version.txt"}, "Scalimo/3.28"),
             QByteArray("GET /lastver/version.txt HTTP/1.1\r\nHost: www.scalimo.example\r\n"
                        "User-Agent: Scalimo/3.28\r\nAccept: */*\r\nConnection: close\r\n\r\n"));
    QVERIFY(HttpRequestText({"::1", 8080, "/"}, "A").contains("\r\nHost: [::1]:8080\r\n"));
}

void TestHttpGet::getReadsTheAnswer() {
    const int before = threadCount();
    LocalServer server("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n3.29");
    auto outcome = std::make_shared<Outcome>();
    const auto get = startGet(server.url(), 10000, outcome);
    QTRY_COMPARE_WITH_TIMEOUT(outcome->calls.load(), 1, 10000);
    QVERIFY2(outcome->answer.complete, qPrintable(outcome->answer.error));
    QCOMPARE(outcome->answer.status, 200);
    QCOMPARE(outcome->answer.body, QByteArray("3.29"));
    QVERIFY(server.request().startsWith("GET /lastver/version.txt HTTP/1.1\r\n"));
    // Tried again for a while, because the request's thread may end a moment after its callback.
    // The server's own thread was already joined by request().
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), before, 5000);
}

void TestHttpGet::getEndsAtTheTimeLimit() {
    const int before = threadCount();
    LocalServer silent;
    auto outcome = std::make_shared<Outcome>();
    // The limit of 300 ms is far below the 10 s the test waits, so the callback has to come from
    // the limit and not from an answer.
    const auto get = startGet(silent.url(), 300, outcome);
    QTRY_COMPARE_WITH_TIMEOUT(outcome->calls.load(), 1, 10000);
    QVERIFY(!outcome->answer.complete);
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), before, 5000);
}

void TestHttpGet::cancelEndsTheRequest() {
    const int before = threadCount();
    LocalServer silent;
    auto outcome = std::make_shared<Outcome>();
    const auto get = startGet(silent.url(), 60000, outcome);
    // The silent server has no thread, so the one more is the request's. Waiting for it makes sure
    // that the cancel meets a started request.
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), before + 1, 5000);
    get->Cancel();
    // The thread ends long before its time limit, and says nothing.
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), before, 5000);
    // Checked only after the thread has gone, when no late call can come any more.
    QCOMPARE(outcome->calls.load(), 0);
}

void TestHttpGet::otherSchemesFailWithoutThread() {
    auto outcome = std::make_shared<Outcome>();
    startGet(QUrl(QStringLiteral("https://127.0.0.1:1/lastver/version.txt")), 10000, outcome);
    // Compared at once and without waiting: the callback has to have run by the time Start
    // returns.
    QCOMPARE(outcome->calls.load(), 1);
    QVERIFY(!outcome->answer.complete);
}

QTEST_GUILESS_MAIN(TestHttpGet)
#include "tst_httpget.moc"
