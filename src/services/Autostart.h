#pragma once

#include <QString>
#include <optional>

// The entry that starts the program when the user logs in. Only the menu
// command touches it; at start-up the item's state comes from the settings.
inline constexpr const char* AutostartName = "Scalimo";

// Follows menuAutostart's new state: on writes the entry for the executable
// when none exists (an existing entry is left as it is), off removes it.
// Returns the message for the user when the entry could not be written; a
// removal that fails is not reported.
std::optional<QString> ApplyAutostart(bool on, const QString& exePath);
