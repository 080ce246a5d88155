/*
 * Runs the screen-cast handshake with the desktop portal as a chain of asynchronous D-Bus calls:
 * read the cursor modes, create a session, select sources, start, open PipeWire. The three middle
 * steps go through request() and are answered in onResponse(), which picks the next step from
 * m_step; the first and last are answered by the call's own reply. Only one request is tracked at
 * a time, and each step needs what the one before it stored. The chain ends in started or failed,
 * except that TokenRejected is followed by another attempt. Once m_closed is set, late answers are
 * dropped.
 */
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

// A structure of two integers ((ii): a stream's position or size).
std::optional<QPoint> pair(const QVariant& v) {
    // A property the portal left out arrives as an invalid variant and ends here, so the
    // StreamInfo field stays unset.
    if (!v.canConvert<QDBusArgument>()) return std::nullopt;
    // Must be const: on a non-const QDBusArgument, beginStructure() picks the overload that
    // writes.
    const QDBusArgument a = v.value<QDBusArgument>();
    if (a.currentType() != QDBusArgument::StructureType) return std::nullopt;
    int x = 0, y = 0;
    a.beginStructure();
    a >> x >> y;
    a.endStructure();
    return QPoint(x, y);
}
} // namespace

void ScreenCastPortal::start(const QString& restoreToken) {
    // Kept because the token is not sent until selectSources(), two answers later.
    m_token = restoreToken;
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

// The options always go last, after the method's own arguments; they are taken by value because
// the handle token is added here.
void ScreenCastPortal::request(Step step, const QString& method, const QList<QVariant>& arguments,
                               QVariantMap options) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The Request object's path is known before the call, so its Response
    // cannot come before we listen for it.
    const QString token = QStringLiteral("scalimo%1").arg(++m_requests);
    // The path uses our unique bus name without its colon and with dots replaced: ":1.42" becomes
    // "1_42", so the first request's path ends in "1_42/scalimo1".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    // onResponse() knows a step only by m_step, so a late answer to the previous request would be
    // taken for this one's if it were still listened to.
    if (!m_requestPath.isEmpty())
        bus.disconnect(QString(), m_requestPath, RequestInterface, QStringLiteral("Response"), this,
                       SLOT(onResponse(uint, QVariantMap)));
    m_requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    bus.connect(QString(), m_requestPath, RequestInterface, QStringLiteral("Response"), this,
                SLOT(onResponse(uint, QVariantMap)));
    options.insert(QStringLiteral("handle_token"), token);
    m_step = step;
    QList<QVariant> args = arguments;
    args << options;
    auto* w = new QDBusPendingCallWatcher(bus.asyncCall(call(method, args)), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // Success needs nothing here: it only means the request was accepted, and the result comes
        // through onResponse().
        if (w->isError()) fail(Failure::Failed);
    });
}

// Also the entry point of the second attempt after a rejected token, which needs a new session.
void ScreenCastPortal::createSession() {
    request(Step::CreateSession, QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), QStringLiteral("scalimo")}});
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

void ScreenCastPortal::onResponse(uint response, const QVariantMap& results) {
    if (m_closed) return;
    const Step step = m_step;
    // Cleared before acting, so a repeated success response finds Step::None and starts nothing
    // twice.
    m_step = Step::None;
    // Tested before the token retry: a user who said no is not asked again.
    if (response == 1) return fail(Failure::Declined);
    if (response != 0) {
        // A stored token the portal would not restore: once more without.
        if (m_tokenSent && step != Step::CreateSession) {
            // With the token empty, selectSources() leaves it out. The signal is emitted directly
            // because this failure does not end the chain.
            m_token.clear();
            m_session.clear();
            emit failed(Failure::TokenRejected);
            return createSession();
        }
        return fail(Failure::Failed);
    }
    switch (step) {
    case Step::CreateSession:
        m_session = results.value(QStringLiteral("session_handle")).toString();
        if (m_session.isEmpty()) return fail(Failure::Failed);
        // Watched before the next request goes out, so a session closed during the remaining steps
        // is noticed too.
        watchSession(m_session);
        return selectSources();
    case Step::SelectSources:
        return startCast();
    case Step::Start: {
        m_nodes.clear();
        m_streams.clear();
        const QVariant v = results.value(QStringLiteral("streams"));
        if (v.canConvert<QDBusArgument>()) {
            // Qt hands over the nested array undecoded; the reads below must follow its layout
            // exactly: an array of structures, each a node id and a property map.
            const QDBusArgument a = v.value<QDBusArgument>();
            a.beginArray();
            while (!a.atEnd()) {
                uint node = 0;
                QVariantMap props;
                a.beginStructure();
                a >> node >> props;
                a.endStructure();
                StreamInfo info;
                info.position = pair(props.value(QStringLiteral("position")));
                if (const std::optional<QPoint> s = pair(props.value(QStringLiteral("size"))))
                    info.size = QSize(s->x(), s->y());
                // Appended together, so one index names the same stream in both lists, even when
                // its position and size are unset.
                m_nodes << node;
                m_streams << info;
            }
            a.endArray();
        }
        // A missing or undecodable list also ends here, since both lists were cleared above.
        if (m_nodes.isEmpty()) return fail(Failure::Failed);
        m_newToken = results.value(QStringLiteral("restore_token")).toString();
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
    // A response still to come then finds no step to continue.
    m_step = Step::None;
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
    // Set before anything else, so that replies already under way are ignored and no failed signal
    // follows closed.
    m_closed = true;
    m_step = Step::None;
    watchSession(QString());
    if (!m_requestPath.isEmpty())
        QDBusConnection::sessionBus().disconnect(QString(), m_requestPath, RequestInterface,
                                                 QStringLiteral("Response"), this,
                                                 SLOT(onResponse(uint, QVariantMap)));
    emit closed();
}
