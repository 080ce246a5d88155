/*
 * Supplies the site and mail addresses set by the build, and lets an environment variable replace
 * the product site once SiteBaseAddress has accepted it.
 */
#include "model/WebSites.h"

#include <QUrl>

QString SiteBaseAddress(const QString& buildAddress, const QString& override) {
    const QString text = override.trimmed();
    if (text.isEmpty()) return buildAddress;
    // Strict parsing leaves malformed text invalid instead of repairing it, so a mistyped override
    // falls back to the build's address.
    const QUrl url(text, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty() || url.hasQuery() || url.hasFragment() ||
        !url.userInfo().isEmpty())
        return buildAddress;
    QString base = url.toString(QUrl::FullyEncoded);
    // Drops repeated slashes too: a path ending in "/app//" ends in "/app" afterwards.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString ProductSite() {
    return SiteBaseAddress(QStringLiteral(SCALIMO_PRODUCT_SITE), qEnvironmentVariable("SCALIMO_SITE_URL"));
}
QString ProductMirrorSite() {
    return QStringLiteral(SCALIMO_MIRROR_SITE);
}
QString MakerSite() {
    return QStringLiteral(SCALIMO_MAKER_SITE);
}
QString SupportMailAddress() {
    return QStringLiteral(SCALIMO_SUPPORT_MAIL);
}
QString CommentsMailAddress() {
    return QStringLiteral(SCALIMO_COMMENTS_MAIL);
}
QString BugMailAddress() {
    return QStringLiteral(SCALIMO_BUG_MAIL);
}
