#pragma once

#include "platform/wayland/StreamMap.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QVariantMap>
#include <QVector>

// The ScreenCast portal of xdg-desktop-portal, asked for one session that
// casts the monitors. Every call is asynchronous: the program never waits on
// the portal, and a pending request does not keep it from ending.
class ScreenCastPortal : public QObject {
    Q_OBJECT
  public:
    enum class Failure { NoPortal, NoScreenCast, Declined, TokenRejected, NoPipeWire, Failed };

    // Starts the session; with a token from an earlier session the portal may
    // restore it without asking the user. A token the portal rejects (an error
    // reply or a failed response) is dropped and the portal asked once more
    // without it, unless `askAgain` is false (a cast brought back after the
    // monitors changed must not ask the user).
    void start(const QString& restoreToken, bool askAgain = true);

    // At most this many streams are taken from the portal's answer.
    static constexpr int MaxStreams = 16;

  signals:
    // The streams: one per monitor (node ids and what the portal says of
    // each), PipeWire's socket (the receiver owns it), whether the cursor
    // comes as metadata, and the token for the next start (may be empty).
    void started(int pipeWireFd, const QVector<quint32>& nodes, const QVector<StreamInfo>& streams,
                 bool cursorMetadata, const QString& restoreToken);
    void failed(ScreenCastPortal::Failure why);
    // The portal closed the session (the user stopped sharing, the desktop
    // revoked it): its streams are no longer ours to read, nor is a pending
    // request answered. Once; nothing more comes from this portal after it.
    void closed();

  private slots:
    // Response of the pending request, from the portal only; anything but a
    // (ua{sv}) is a failed request.
    void onResponse(const QDBusMessage& message);
    void onSessionClosed();

  private:
    enum class Step { None, CreateSession, SelectSources, Start };
    void askCursorModes();
    void createSession();
    void selectSources();
    void startCast();
    void openPipeWire();
    // Calls a method of the portal that answers through a Request object.
    void request(Step step, const QString& method, const QList<QVariant>& arguments, QVariantMap options);
    void fail(Failure why);
    // The portal would not take the token: once more without it, or a
    // failure when it was sent already or may not be dropped.
    void tokenRejected(Step step);
    void listenForResponse(const QString& path);
    // Listens for the Closed signal of session `path` (none when empty).
    void watchSession(const QString& path);

    Step m_step = Step::None;
    QString m_requestPath;
    QString m_session;
    QString m_token; // sent
    bool m_tokenSent = false;
    bool m_askAgain = true;
    uint m_cursorModes = 0;
    int m_requests = 0;
    QVector<quint32> m_nodes;
    QVector<StreamInfo> m_streams;
    QString m_newToken;
    QString m_watchedSession;
    bool m_closed = false;
};
