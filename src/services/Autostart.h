#pragma once

#include "platform/Result.h"

#include <QString>

// The entry that starts the program when the user logs in. Only the menu
// command touches it; at start-up the item's state comes from the settings.
inline constexpr const char* AutostartName = "Scalimo";

// What switching the entry on or off left behind.
struct AutostartResult {
    bool entryExists = false; // the state menuAutostart must show
    Result<void> applied;     // failed: the message for the user
};

// Follows menuAutostart's wanted state: on writes the entry for the
// executable when none exists (an existing entry is left as it is), off
// removes it. A program that no entry could start (text 211) gets none.
AutostartResult ApplyAutostart(bool on, const QString& exePath);
