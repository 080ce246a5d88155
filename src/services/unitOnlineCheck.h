#pragma once

#include <QMutex>
#include <QObject>
#include <QRect>
#include <QString>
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

class HttpGet;

// One check: a GET on a thread of its own that frees this object when it
// ends. The thread is never waited for: the program may end during a check.
class TOnlineCheck : public QObject {
    Q_OBJECT
  public:
    // The whole request, from the name lookup to the last byte.
    static constexpr int TimeLimitMs = 10000;

    // Creates a check that frees itself when it ends, and starts it.
    static TOnlineCheck* Start(const QUrl& url, std::shared_ptr<OnlineCheckResult> result,
                               int timeLimitMs = TimeLimitMs);

    // Ends the check now and frees it: the connection is dropped and no
    // result is stored. Returns at once, whatever the network does.
    void Stop();

  private:
    TOnlineCheck() = default;

    std::shared_ptr<HttpGet> m_get;
};

// Tells the user what a finished check found. A newer version asks whether
// to open the download page (text 158, Yes/No), for a check at start-up too;
// the same or an older version (text 161) and a failure (text 162) are told
// only when the user asked for the check.
void ReportOnlineCheck(const QString& result, bool manual, const QRect& owner);
