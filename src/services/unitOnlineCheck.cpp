#include "services/unitOnlineCheck.h"

#include "lang/Languages.h"
#include "model/Product.h"
#include "services/VersionRules.h"
#include "services/WebLinks.h"
#include "services/unitDialog.h"

#include "platform/HttpGet.h"

#include <QMutexLocker>
#include <utility>

void OnlineCheckResult::Store(const QString& text) {
    QMutexLocker lock(&m_lock);
    m_text = text;
}

QString OnlineCheckResult::Take() {
    QMutexLocker lock(&m_lock);
    return std::exchange(m_text, QString());
}

TOnlineCheck* TOnlineCheck::Start(const QUrl& url, std::shared_ptr<OnlineCheckResult> result,
                                  int timeLimitMs) {
    auto* check = new TOnlineCheck;
    HttpLimits limits;
    limits.timeLimitMs = timeLimitMs;
    limits.maxBody = MaxVersionBody;
    // The answer arrives on the request's thread, which stores the result as
    // its last action and lets this object go on the user-interface thread.
    // It never runs after Stop, which cancels first.
    const auto done = [check, result = std::move(result)](const HttpAnswer& answer) {
        // A redirect (3xx) is not followed: it is no answer. An empty body
        // would look like no result at all, so it is a failure too.
        const bool ok =
            answer.complete && answer.status >= 200 && answer.status < 300 && !answer.body.isEmpty();
        result->Store(ok ? QString::fromLatin1(answer.body) : OnlineCheckError);
        QMetaObject::invokeMethod(
            check, [check] { check->deleteLater(); }, Qt::QueuedConnection);
    };
    check->m_get = HttpGet::Start(url, QByteArray(ProductName) + '/' + QByteArray(ProductVersion), limits,
                                  "OnlineCheck", done);
    return check;
}

void TOnlineCheck::Stop() {
    m_get->Cancel();
    delete this;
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
