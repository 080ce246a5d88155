#pragma once

#include <QMutex>
#include <QRect>
#include <QString>
#include <QThread>
#include <QUrl>
#include <memory>

// The online version check: one HTTP GET of the version file on a thread of
// its own, so the ruler stays responsive. The thread leaves its answer in an
// OnlineCheckResult; a timer of the ruler picks it up.

// The hand-over between the check's thread and the user-interface thread:
// empty while there is no result, "ERROR" after a failed request, otherwise
// the body of the version file (never empty). Written once by the thread,
// read and emptied by the timer, always under the lock, so the reader sees
// either nothing or the whole result.
class OnlineCheckResult {
  public:
    void Store(const QString& text);
    // The result, leaving the hand-over empty; empty while there is none.
    QString Take();

  private:
    QMutex m_lock;
    QString m_text;
};

inline const QString OnlineCheckError = QStringLiteral("ERROR");

class TOnlineCheck : public QThread {
    Q_OBJECT
  public:
    // The whole request, from connecting to the last byte.
    static constexpr int TimeLimitMs = 10000;

    TOnlineCheck(const QUrl& url, std::shared_ptr<OnlineCheckResult> result, int timeLimitMs = TimeLimitMs);

    // Creates a check that frees itself when it ends, and starts it.
    static TOnlineCheck* Start(const QUrl& url, std::shared_ptr<OnlineCheckResult> result);

    // Asks the check to end now: the request is dropped and no result is
    // stored. Waits a moment for the thread to close its connection, never
    // for the network.
    void Stop();

  protected:
    void run() override { Execute(); }

  private:
    // One GET, redirects not followed, the body read up to MaxVersionBody
    // bytes (more is an error), the whole request within the time limit.
    void Execute();

    QUrl m_url;
    std::shared_ptr<OnlineCheckResult> m_result;
    int m_timeLimitMs;
};

// Tells the user what a finished check found. A newer version asks whether
// to open the download page (text 158, Yes/No), for a check at start-up too;
// the same or an older version (text 161) and a failure (text 162) are told
// only when the user asked for the check.
void ReportOnlineCheck(const QString& result, bool manual, const QRect& owner);
