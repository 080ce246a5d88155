#include "platform/wayland/ScreenCastPortal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>

#include <unistd.h>

namespace {
const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// The portal's cursor modes and source types.
constexpr uint CursorHidden = 1, CursorMetadata = 4;
constexpr uint SourceMonitor = 1;
constexpr uint PersistUntilRevoked = 2;

// Only builds the message; the caller sends it with asyncCall().
QDBusMessage call(const QString& method, const QList<QVariant>& arguments) {
    QDBusMessage m = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    m.setArguments(arguments);
    return m;
}

bool isArgument(const QVariant& v) {
    return v.userType() == qMetaTypeId<QDBusArgument>();
}

// A structure of two integers ((ii): a stream's position or size); nothing
// for any other type, and for values far beyond any screen.
std::optional<QPoint> pair(const QVariant& v, int low, int high) {
    if (!isArgument(v)) return std::nullopt;
    const QDBusArgument a = v.value<QDBusArgument>();
    if (a.currentSignature() != QLatin1String("(ii)")) return std::nullopt;
    int x = 0, y = 0;
    a.beginStructure();
    a >> x >> y;
    a.endStructure();
    if (x < low || x > high || y < low || y > high) return std::nullopt;
    return QPoint(x, y);
}

// The a{sv} of an argument, whichever way Qt handed it over.
std::optional<QVariantMap> dictionary(const QVariant& v) {
    if (v.userType() == QMetaType::QVariantMap) return v.toMap();
    if (!isArgument(v)) return std::nullopt;
    const QDBusArgument a = v.value<QDBusArgument>();
    if (a.currentSignature() != QLatin1String("a{sv}")) return std::nullopt;
    QVariantMap m;
    a >> m;
    return m;
}

// A string (or object path) entry of a result; nothing for another type.
std::optional<QString> text(const QVariantMap& results, const QString& key) {
    const QVariant v = results.value(key);
    if (v.userType() == QMetaType::QString) return v.toString();
    if (v.userType() == qMetaTypeId<QDBusObjectPath>()) return v.value<QDBusObjectPath>().path();
    return std::nullopt;
}

// Positions and sizes of monitors lie well inside these bounds; anything
// beyond them is not believed (and would overflow the rectangles).
constexpr int MaxCoordinate = 1 << 20, MaxExtent = 65535;

// The streams of Start's answer, a(ua{sv}), at most `limit` of them; false
// for any other type.
bool readStreams(const QVariant& v, int limit, QVector<quint32>& nodes, QVector<StreamInfo>& infos) {
    if (!isArgument(v)) return false;
    const QDBusArgument a = v.value<QDBusArgument>();
    if (a.currentSignature() != QLatin1String("a(ua{sv})")) return false;
    a.beginArray();
    while (!a.atEnd() && nodes.size() < limit) {
        uint node = 0;
        QVariantMap props;
        a.beginStructure();
        a >> node >> props;
        a.endStructure();
        StreamInfo info;
        info.position = pair(props.value(QStringLiteral("position")), -MaxCoordinate, MaxCoordinate);
        if (const std::optional<QPoint> s = pair(props.value(QStringLiteral("size")), 1, MaxExtent))
            info.size = QSize(s->x(), s->y());
        nodes << node;
        infos << info;
    }
    a.endArray();
    return true;
}
} // namespace

void ScreenCastPortal::start(const QString& restoreToken, bool askAgain) {
    m_token = restoreToken;
    m_askAgain = askAgain;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return fail(Failure::NoPortal);
    askCursorModes();
}

// This property read also serves as the probe for the portal and its ScreenCast interface, before
// any session exists.
void ScreenCastPortal::askCursorModes() {
    QDBusMessage m = QDBusMessage::createMethodCall(
        Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    m.setArguments({Interface, QStringLiteral("AvailableCursorModes")});
    // Parented to this object, so the watcher goes with it if no reply has come by then.
    auto* w = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isError()) {
            const QString name = reply.error().name();
            // No service of that name (and none to start), or one without
            // the ScreenCast interface.
            if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
                name == QLatin1String("org.freedesktop.DBus.Error.Spawn.ServiceNotFound"))
                return fail(Failure::NoPortal);
            return fail(Failure::NoScreenCast);
        }
        // A bit mask: 7 & CursorMetadata is 4, so metadata is asked for; 3 & CursorMetadata is 0,
        // so the cursor is hidden.
        m_cursorModes = reply.value().variant().toUInt();
        createSession();
    });
}

void ScreenCastPortal::listenForResponse(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!m_requestPath.isEmpty())
        bus.disconnect(Service, m_requestPath, RequestInterface, QStringLiteral("Response"), this,
                       SLOT(onResponse(QDBusMessage)));
    m_requestPath = path;
    // From the portal's service only: another client of the bus cannot
    // answer for it.
    if (!path.isEmpty())
        bus.connect(Service, path, RequestInterface, QStringLiteral("Response"), this,
                    SLOT(onResponse(QDBusMessage)));
}

void ScreenCastPortal::request(Step step, const QString& method, const QList<QVariant>& arguments,
                               QVariantMap options) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The Request object's path is known before the call, so its Response
    // cannot come before we listen for it.
    const QString token = QStringLiteral("scalimo%1").arg(++m_requests);
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listenForResponse(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));
    options.insert(QStringLiteral("handle_token"), token);
    m_step = step;
    QList<QVariant> args = arguments;
    args << options;
    auto* w = new QDBusPendingCallWatcher(bus.asyncCall(call(method, args)), this);
    const int number = m_requests;
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, step, number](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // Only the request still pending counts.
        if (!w->isError() || m_closed || number != m_requests || m_step != step) return;
        m_step = Step::None;
        listenForResponse(QString());
        // xdg-desktop-portal answers a token it cannot use (one that is not
        // a UUID) with an error instead of a response.
        if (m_tokenSent && step != Step::CreateSession) return tokenRejected(step);
        fail(Failure::Failed);
    });
}

void ScreenCastPortal::tokenRejected(Step step) {
    if (!m_askAgain || step == Step::CreateSession) return fail(Failure::Failed);
    m_token.clear();
    m_tokenSent = false;
    // The session of the rejected token is of no further use.
    if (!m_session.isEmpty()) {
        watchSession(QString());
        QDBusConnection::sessionBus().asyncCall(
            QDBusMessage::createMethodCall(Service, m_session, SessionInterface, QStringLiteral("Close")));
        m_session.clear();
    }
    emit failed(Failure::TokenRejected);
    createSession();
}

void ScreenCastPortal::createSession() {
    // A session of its own name each time: one brought back after the
    // monitors changed must not take the path of the one that closed.
    static int sessions = 0;
    request(Step::CreateSession, QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), QStringLiteral("scalimo%1").arg(++sessions)}});
}

void ScreenCastPortal::selectSources() {
    QVariantMap options{{QStringLiteral("types"), SourceMonitor},
                        {QStringLiteral("multiple"), true},
                        {QStringLiteral("persist_mode"), PersistUntilRevoked}};
    // An embedded cursor would be read as the colour under the pointer.
    options.insert(QStringLiteral("cursor_mode"),
                   (m_cursorModes & CursorMetadata) ? CursorMetadata : CursorHidden);
    // Remembered for onResponse(): a refusal is retried only if this attempt carried a token. The
    // retry has none, so a second refusal here is final.
    m_tokenSent = !m_token.isEmpty();
    if (m_tokenSent) options.insert(QStringLiteral("restore_token"), m_token);
    request(Step::SelectSources, QStringLiteral("SelectSources"),
            {QVariant::fromValue(QDBusObjectPath(m_session))}, options);
}

// The response to this step brings the stream list and the token for the next start.
void ScreenCastPortal::startCast() {
    request(Step::Start, QStringLiteral("Start"),
            {QVariant::fromValue(QDBusObjectPath(m_session)), QString()}, {});
}

void ScreenCastPortal::onResponse(const QDBusMessage& message) {
    // Only the first answer to the request pending counts.
    if (m_closed || m_step == Step::None || message.path() != m_requestPath) return;
    const Step step = m_step;
    m_step = Step::None;
    listenForResponse(QString());
    const QList<QVariant> args = message.arguments();
    const std::optional<QVariantMap> results =
        message.signature() == QLatin1String("ua{sv}") && args.size() == 2 ? dictionary(args.at(1))
                                                                           : std::nullopt;
    if (!results) return fail(Failure::Failed);
    const uint response = args.at(0).toUInt();
    if (response == 1) return fail(Failure::Declined);
    if (response != 0) {
        // A stored token the portal would not restore: once more without.
        if (m_tokenSent) return tokenRejected(step);
        return fail(Failure::Failed);
    }
    switch (step) {
    case Step::CreateSession:
        m_session = text(*results, QStringLiteral("session_handle")).value_or(QString());
        if (m_session.isEmpty()) return fail(Failure::Failed);
        watchSession(m_session);
        return selectSources();
    case Step::SelectSources:
        return startCast();
    case Step::Start: {
        m_nodes.clear();
        m_streams.clear();
        if (!readStreams(results->value(QStringLiteral("streams")), MaxStreams, m_nodes, m_streams) ||
            m_nodes.isEmpty())
            return fail(Failure::Failed);
        m_newToken = text(*results, QStringLiteral("restore_token")).value_or(QString());
        return openPipeWire();
    }
    case Step::None:
        return;
    }
}

// No Request object is involved: the descriptor comes in the method's own reply, so m_step stays
// None.
void ScreenCastPortal::openPipeWire() {
    QDBusMessage m = call(QStringLiteral("OpenPipeWireRemote"),
                          {QVariant::fromValue(QDBusObjectPath(m_session)), QVariantMap()});
    auto* w = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (m_closed) return; // the socket (if any) goes with the reply
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        // The reply closes its own descriptor when destroyed, so the receiver gets a duplicate. An
        // error, an invalid descriptor and a failed dup() all give -1.
        const int fd =
            reply.isError() || !reply.value().isValid() ? -1 : ::dup(reply.value().fileDescriptor());
        // The portal could not reach PipeWire for us.
        if (fd < 0) return fail(Failure::NoPipeWire);
        emit started(fd, m_nodes, m_streams, (m_cursorModes & CursorMetadata) != 0, m_newToken);
    });
}

void ScreenCastPortal::fail(Failure why) {
    if (m_closed) return; // said already
    m_step = Step::None;
    listenForResponse(QString());
    emit failed(why);
}

// Keeps at most one subscription: a new path replaces the old one, as after a rejected token, and
// an empty path just drops it.
void ScreenCastPortal::watchSession(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!m_watchedSession.isEmpty())
        bus.disconnect(Service, m_watchedSession, SessionInterface, QStringLiteral("Closed"), this,
                       SLOT(onSessionClosed()));
    m_watchedSession = path;
    // From the portal only: another client cannot end our cast.
    if (!path.isEmpty())
        bus.connect(Service, path, SessionInterface, QStringLiteral("Closed"), this, SLOT(onSessionClosed()));
}

void ScreenCastPortal::onSessionClosed() {
    if (m_closed) return;
    m_closed = true;
    m_step = Step::None;
    watchSession(QString());
    listenForResponse(QString());
    emit closed();
}
