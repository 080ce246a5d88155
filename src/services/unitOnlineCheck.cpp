#include "services/unitOnlineCheck.h"

#include "lang/Languages.h"
#include "model/Product.h"
#include "services/VersionRules.h"
#include "services/WebLinks.h"
#include "services/unitDialog.h"

#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <utility>

namespace {
// How often the thread looks whether it was asked to stop.
constexpr int StopPollMs = 50;
} // namespace

void OnlineCheckResult::Store(const QString& text) {
    QMutexLocker lock(&m_lock);
    m_text = text;
}

QString OnlineCheckResult::Take() {
    QMutexLocker lock(&m_lock);
    return std::exchange(m_text, QString());
}

TOnlineCheck::TOnlineCheck(const QUrl& url, std::shared_ptr<OnlineCheckResult> result, int timeLimitMs)
    : m_url(url), m_result(std::move(result)), m_timeLimitMs(timeLimitMs) {
    setObjectName(QStringLiteral("OnlineCheck")); // the thread's name for debuggers
}

TOnlineCheck* TOnlineCheck::Start(const QUrl& url, std::shared_ptr<OnlineCheckResult> result) {
    auto* check = new TOnlineCheck(url, std::move(result));
    connect(check, &QThread::finished, check, &QObject::deleteLater);
    check->start();
    return check;
}

void TOnlineCheck::Stop() {
    requestInterruption();
    wait(QDeadlineTimer(2000));
}

void TOnlineCheck::Execute() {
    QString result = OnlineCheckError;
    bool stopped = false;
    {
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        QNetworkRequest request(m_url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QByteArray(ProductName) + '/' + QByteArray(ProductVersion));
        QNetworkReply* reply = manager.get(request);

        QByteArray body;
        bool tooLong = false;
        // Read as the bytes come, and give up as soon as there are too many.
        const auto readBody = [&] {
            body += reply->read(MaxVersionBody + 1 - body.size());
            if (body.size() > MaxVersionBody) {
                tooLong = true;
                reply->abort();
            }
        };
        connect(reply, &QNetworkReply::readyRead, reply, readBody);
        connect(reply, &QNetworkReply::finished, reply, [this] { exit(0); });

        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
        limit.start(m_timeLimitMs);
        QTimer stopPoll;
        connect(&stopPoll, &QTimer::timeout, reply, [&] {
            if (!isInterruptionRequested()) return;
            stopped = true;
            reply->abort();
        });
        stopPoll.start(StopPollMs);

        if (!reply->isFinished()) exec();
        if (!tooLong && reply->error() == QNetworkReply::NoError) readBody();

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A redirect (3xx) is not followed: it is no answer.
        if (!stopped && !tooLong && reply->error() == QNetworkReply::NoError && status >= 200 &&
            status < 300 && !body.isEmpty())
            result = QString::fromLatin1(body);
        delete reply;
    }
    // A check asked to stop leaves nothing: nobody waits for it any more.
    if (!stopped && !isInterruptionRequested()) m_result->Store(result);
}

void ReportOnlineCheck(const QString& result, bool manual, const QRect& owner) {
    const QString caption = QString::fromLatin1(ProductName);
    switch (CompareVersionBody(result.toLatin1(), QByteArray(ProductVersion))) {
    case VersionAnswer::Newer:
        if (ShowMessageDialog(caption, LangText(158), {LangText(163), LangText(164)}, DialogIconQuestion,
                              owner) == 1)
            OpenProductPage(QStringLiteral("/download.htm"));
        break;
    case VersionAnswer::NotNewer:
        if (manual) ShowMessageDialog(caption, LangText(161), {LangText(100)}, DialogIconInformation, owner);
        break;
    case VersionAnswer::Error:
        if (manual) ShowMessageDialog(caption, LangText(162), {LangText(100)}, DialogIconError, owner);
        break;
    }
}
