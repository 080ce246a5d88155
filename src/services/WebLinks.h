#pragma once

#include <QString>
#include <QUrl>

// The product's web pages and support mailboxes, opened in the user's
// default programs. Whether a page or a mail program opens is not reported:
// the desktop shows its own message when it cannot.

enum class SupportMail { Question, Comments, Bug };

// "mailto:" address "?Subject=" subject "&Body=": the subject as it stands,
// the body empty.
QString MailLinkText(const QString& address, const QString& subject);

// The link of one support item: its mailbox and its subject.
QString SupportMailLinkText(SupportMail kind);

// A page of the product's site; path starts with a slash ("/download.htm").
QUrl ProductPageUrl(const QString& path);
void OpenProductPage(const QString& path);

// The root page of a site given by its base address.
void OpenSite(const QString& baseAddress);

void OpenSupportMail(SupportMail kind);

// The file that names the latest version.
QUrl VersionFileUrl();
