#pragma once

#include "platform/Result.h"

#include <QString>
#include <QUrl>

// The help pages: HTML in a folder "help", beside the executable or in the
// installed data folder, opened in the default browser.

// The file part of a help reference (see HelpReferenceUrl): a name in the
// folder that holds "help", so the pages are found beside it.
QString HelpFileName(const QString& exePath);

// The topics the program opens besides the start page: the monitors (the
// manual configuration's warning and dialog) and the custom settings.
inline constexpr char HelpTopicMonitors[] = "2B_Behavior.htm#Multiple";
inline constexpr char HelpTopicCustom[] = "2F_General.htm#Custom";
inline constexpr const char* HelpTopics[] = {HelpTopicMonitors, HelpTopicCustom};

// The page of a topic ("2B_Behavior.htm#Multiple"; empty: the start page).
QUrl HelpTopicUrl(const QString& helpFile, const QString& topic);

// Whether the page can be opened; the reason when it is missing or
// unreadable.
Result<void> CheckHelpPage(const QUrl& page);

// Opens a topic: the page handed to the browser, or the reason it was not (a
// missing page, no program to show it), for the caller to show. Nothing
// here talks to the user.
Result<void> OpenHelpTopic(const QString& helpFile, const QString& topic);

// The same for a page named by its address.
Result<void> OpenHelpPage(const QUrl& page);
