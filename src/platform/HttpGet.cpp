/*
 * Turns an address into a request target, builds the request text, and reads the answer with a
 * state machine that does no input or output of its own. The caller passes arriving bytes to Feed
 * in pieces of any size and calls End when the connection closes. m_part says what the next bytes
 * mean, and m_line, m_left and m_body carry unfinished work from one Feed to the next. Done and
 * Failed are final: once m_state has left More, neither Feed nor End changes it.
 */
#include "platform/HttpGet.h"

#include <algorithm>

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t';
}
// Text made only of blanks gives an empty result, because begin stops at end and the second loop
// then has nothing to do.
QByteArray trimmed(QByteArrayView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toByteArray();
}
// Empty text counts as not numeric, so a Content-Length without a value is refused rather than
// read as 0.
bool allDigits(QByteArrayView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<HttpTarget> HttpTargetOf(const QUrl& url) {
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty() ||
        !url.userInfo().isEmpty())
        return std::nullopt;
    // An address without a port gives 80; an explicit port 0 is refused.
    const int port = url.port(80);
    if (port <= 0 || port > 65535) return std::nullopt;
    HttpTarget target;
    target.host = url.host(QUrl::FullyEncoded).toLatin1();
    target.port = quint16(port);
    target.path = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.path.isEmpty()) target.path = "/";
    if (url.hasQuery()) target.path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return target;
}

QByteArray HttpRequestText(const HttpTarget& target, const QByteArray& userAgent) {
    // An IPv6 address is bracketed in the Host header; the default port is
    // left out, as browsers do.
    QByteArray host = target.host.contains(':') ? '[' + target.host + ']' : target.host;
    if (target.port != 80) host += ':' + QByteArray::number(target.port);
    return "GET " + target.path + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: " + userAgent +
           "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
}

HttpResponseReader::HttpResponseReader(const HttpLimits& limits)
    : m_headerLeft(limits.maxHeader), m_maxBody(limits.maxBody) {}

// Keeps only the pointer, so the reason must outlive the reader; the callers pass string literals.
HttpResponseReader::State HttpResponseReader::fail(const char* why) {
    m_error = why;
    m_line.clear();
    return m_state = State::Failed;
}

// Gathers one line, ended by LF (a CR before it is dropped), across Feeds.
// Every byte of a line counts against the header limit, so an endless line
// fails as soon as the limit is passed.
bool HttpResponseReader::takeLine(QByteArrayView& data, QByteArray* line) {
    // False means either that the line is still incomplete, with all of data taken, or that the
    // limit was passed, which only a negative m_headerLeft tells apart. With 10 bytes left, a line
    // of 10 including its LF still fits and leaves 0.
    const qsizetype lf = data.indexOf('\n');
    const qsizetype take = lf < 0 ? data.size() : lf + 1;
    if (take > m_headerLeft) {
        m_headerLeft = -1;
        return false;
    }
    m_headerLeft -= take;
    m_line.append(data.first(take));
    data = data.sliced(take);
    if (lf < 0) return false;
    // The line ending is cut from the gathered line, not from data, so a CR that came with an
    // earlier Feed is dropped too: "AB\r" and then "\n" give "AB".
    m_line.chop(1);
    if (m_line.endsWith('\r')) m_line.chop(1);
    *line = std::exchange(m_line, QByteArray());
    return true;
}

bool HttpResponseReader::statusLine(const QByteArray& line) {
    // "HTTP/1.x 200 OK"; the reason may be empty or missing.
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || line[8] != ' ') return false;
    if (!allDigits(QByteArrayView(line).sliced(7, 1))) return false;
    const QByteArrayView code = QByteArrayView(line).sliced(9, 3);
    if (!allDigits(code) || (line.size() > 12 && line[12] != ' ')) return false;
    m_status = code.toByteArray().toInt();
    // Three digits allow 000 to 999; refusing those below 100 lets headersDone take everything
    // under 200 as interim.
    return m_status >= 100;
}

bool HttpResponseReader::headerLine(const QByteArray& line) {
    const qsizetype colon = line.indexOf(':');
    // Lines of other forms (a folded value, a line without a name) carry
    // nothing this reader needs.
    if (colon <= 0 || isSpace(line[0])) return true;
    const QByteArray name = line.first(colon).toLower();
    const QByteArray value = trimmed(QByteArrayView(line).sliced(colon + 1)).toLower();
    if (name == "content-length") {
        // At most 15 digits always fit a qint64, so the conversion cannot overflow.
        if (!allDigits(value) || value.size() > 15) return false;
        const qint64 length = value.toLongLong();
        // A repeated Content-Length is accepted only if it gives the same number; otherwise the
        // end of the body would be ambiguous.
        if (m_length >= 0 && m_length != length) return false;
        m_length = length;
    } else if (name == "transfer-encoding") {
        if (value == "chunked")
            m_chunked = true;
        else if (value != "identity")
            return false;
    } else if (name == "content-encoding") {
        // Nothing else was asked for, and nothing else can be read.
        if (!value.isEmpty() && value != "identity") return false;
    }
    return true;
}

HttpResponseReader::State HttpResponseReader::headersDone() {
    if (m_status < 200) {
        // An interim answer (100 Continue): the real one follows. Anything
        // that would switch protocols was not asked for.
        if (m_status == 101) return fail("switching protocols");
        // The framing headers of the interim answer must not carry over to the real one. The
        // header allowance is not renewed, so a run of interim answers still ends at the limit.
        m_length = -1;
        m_chunked = false;
        m_part = Part::StatusLine;
        return m_state;
    }
    if (m_status == 204 || m_status == 304) return m_state = State::Done; // never a body
    // Tested before the length, so chunks decide where the body ends even when a Content-Length
    // came as well.
    if (m_chunked) {
        m_part = Part::ChunkSize;
        return m_state;
    }
    // Refuses a long body before any of it is stored; an unknown length of -1 passes here and is
    // held to the limit by takeBody.
    if (m_length > m_maxBody) return fail("body too long");
    m_part = Part::Body;
    m_left = m_length;
    // Feed's loop does not run without data, so an empty body has to finish here; otherwise End
    // would report it as cut short.
    if (m_length == 0) return m_state = State::Done;
    return m_state;
}

HttpResponseReader::State HttpResponseReader::takeBody(QByteArrayView& data, qsizetype count) {
    // A body of exactly m_maxBody bytes is accepted. Nothing is appended when a piece would go
    // past it.
    if (m_body.size() + count > m_maxBody) return fail("body too long");
    m_body.append(data.first(count));
    data = data.sliced(count);
    return m_state;
}

HttpResponseReader::State HttpResponseReader::Feed(QByteArrayView data) {
    QByteArray line;
    while (m_state == State::More && !data.isEmpty()) {
        switch (m_part) {
        case Part::StatusLine:
        case Part::Header:
        case Part::ChunkSize:
        case Part::ChunkEnd:
        case Part::Trailer:
            if (!takeLine(data, &line)) {
                // Otherwise data is used up, and the part of the line gathered so far waits in
                // m_line for the next Feed.
                if (m_headerLeft < 0) return fail("header too long");
                break;
            }
            if (m_part == Part::StatusLine) {
                if (!statusLine(line)) return fail("no HTTP/1 status line");
                m_part = Part::Header;
            } else if (m_part == Part::Header) {
                if (line.isEmpty())
                    headersDone();
                else if (!headerLine(line))
                    return fail("unusable header");
            } else if (m_part == Part::ChunkSize) {
                // Hex digits, then perhaps blanks and ";extensions".
                qsizetype digits = 0;
                qint64 size = 0;
                while (digits < line.size() && hexDigit(line[digits]) >= 0) {
                    // Fifteen hex digits are 60 bits, so neither size nor the sum with the body's
                    // size below can overflow. The line "1a;x" gives 1 * 16 + 10 = 26.
                    if (++digits > 15) return fail("chunk size too large");
                    size = size * 16 + hexDigit(line[digits - 1]);
                }
                const QByteArray rest = trimmed(QByteArrayView(line).sliced(digits));
                if (digits == 0 || (!rest.isEmpty() && !rest.startsWith(';'))) return fail("bad chunk size");
                if (m_body.size() + size > m_maxBody) return fail("body too long");
                m_left = size;
                // A chunk of size 0 is the last one and has no data; trailer lines follow up to an
                // empty line.
                m_part = size == 0 ? Part::Trailer : Part::ChunkData;
            } else if (m_part == Part::ChunkEnd) {
                if (!line.isEmpty()) return fail("chunk not ended by a line break");
                m_part = Part::ChunkSize;
            } else if (line.isEmpty()) { // the empty line after the trailers
                return m_state = State::Done;
            }
            break;
        case Part::Body:
            if (m_length < 0) {
                takeBody(data, data.size());
                break;
            }
            takeBody(data, qMin<qint64>(m_left, data.size()));
            // With a length of 5, pieces of 3 and 4 bytes leave 2 and then 0; the last 2 bytes of
            // the second piece stay unread.
            m_left = m_length - m_body.size();
            if (m_state == State::More && m_left == 0) m_state = State::Done;
            break;
        case Part::ChunkData: {
            const qsizetype count = qMin<qint64>(m_left, data.size());
            takeBody(data, count);
            m_left -= count;
            // The line break after the data is not counted in the chunk's size, so it is read as
            // an empty line of its own.
            if (m_left == 0) m_part = Part::ChunkEnd;
            break;
        }
        }
    }
    return m_state;
}

HttpResponseReader::State HttpResponseReader::End() {
    if (m_state != State::More) return m_state;
    // Only a body without length or chunks ends with the connection.
    if (m_part == Part::Body && m_length < 0) return m_state = State::Done;
    // This also covers a chunked answer whose final empty line never came, even if all its data
    // did.
    return fail("connection closed before the answer was complete");
}
