/*
 * Joins the addresses of the product's pages and support mails from their parts and hands them to
 * the desktop to open. The parts are put together as given, so each caller must supply them in the
 * expected form.
 */
#include "services/WebLinks.h"

#include "model/WebSites.h"
#include "platform/Desktop.h"

QString MailLinkText(const QString& address, const QString& subject) {
    // The subject goes in unescaped, so it must not hold "&" or "#", which would end it early.
    return QStringLiteral("mailto:") + address + QStringLiteral("?Subject=") + subject +
           QStringLiteral("&Body=");
}

QString SupportMailLinkText(SupportMail kind) {
    switch (kind) {
    case SupportMail::Question:
        return MailLinkText(SupportMailAddress(), QStringLiteral("Question about Scalimo"));
    case SupportMail::Comments:
        return MailLinkText(CommentsMailAddress(), QStringLiteral("Comments on Scalimo"));
    // Leaves the switch for the return below, so every path yields a link.
    case SupportMail::Bug:
        break;
    }
    return MailLinkText(BugMailAddress(), QStringLiteral("Bug in Scalimo"));
}

QUrl ProductPageUrl(const QString& path) {
    return QUrl(ProductSite() + path);
}

void OpenProductPage(const QString& path) {
    desktop().openUrl(ProductPageUrl(path));
}

void OpenSite(const QString& baseAddress) {
    // The slash is added here, so baseAddress comes without one.
    desktop().openUrl(QUrl(baseAddress + QLatin1Char('/')));
}

void OpenSupportMail(SupportMail kind) {
    // The link's spaces become %20 in the address handed to the mail program.
    desktop().openUrl(QUrl(SupportMailLinkText(kind)));
}

QUrl VersionFileUrl() {
    return ProductPageUrl(QStringLiteral("/lastver/version.txt"));
}
