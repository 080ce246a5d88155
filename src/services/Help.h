#pragma once

#include <QRect>
#include <QString>
#include <QUrl>
#include <optional>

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

// Why the page cannot be opened (it is missing or unreadable), or nothing.
std::optional<QString> HelpPageProblem(const QUrl& page);

// Opens a topic. A missing page, or no program to show it, gives an error
// box over owner with the reason; the program goes on. Returns true when the
// page was handed to the browser.
bool OpenHelpTopic(const QString& helpFile, const QString& topic, const QRect& owner);

// The same for a page named by its address.
bool OpenHelpPage(const QUrl& page, const QRect& owner);
