// The built-in English texts, one per text id.
#include "lang/Languages.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the table. Both members are plain constants, so the whole array can be constexpr and
// its order checked while compiling.
struct TBuiltInText {
    // The key that LangText callers pass, not the row's position: ids have gaps, so 33 stands
    // right after 16, at index 16. There is no row for 0, which in a language file holds the
    // language's name.
    int Id;
    // Zero-terminated UTF-16 in static storage, so the pointer stays valid for the whole run. No
    // length is kept: a zero character inside a text would end it early. A text written over
    // several source lines is still one string, because the compiler joins adjacent literals; a
    // comma between them would break the row.
    const char16_t* Text;
};

// Sorted by id. Line breaks are CR LF, as in the language files.
// clang-format off
constexpr TBuiltInText BuiltInTexts[] = {
    {1, u"White"},
    {2, u"Red"},
    {3, u"Orange"},
    {4, u"Yellow"},
    {5, u"Green"},
    {6, u"Cyan"},
    {7, u"Blue"},
    {8, u"Magenta"},
    {9, u"Glacier"},
    {10, u"Volcano"},
    {11, u"Wood"},
    {12, u"Gold"},
    {13, u"Lemon"},
    {14, u"Adriatic Sea"},
    {15, u"Baby Doll"},
    {16, u"Custom Color"},
    {33, u"Stick to Mouse"},
    {34, u"Horizontal Moves Only"},
    {35, u"Vertical Moves Only"},
    {36, u"Bound to Screen"},
    {37, u"Ruler Double-click Action"},
    {38, u"Vertical or Horizontal Moves Only"},
    {39, u"Resize (50% - 75% - 100%)"},
    {40, u"Rotate 90°"},
    {41, u"Show Scale and Information"},
    {42, u"Show Precise Measuring Tool"},
    {43, u"Bound Precise Measuring Tool to Ruler"},
    {44, u"Drag to Center of Screen"},
    {45, u"Minimize to Tray"},
    {46, u"Size"},
    {47, u"Full Size"},
    {48, u"75% of Screen Size"},
    {49, u"50% of Screen Size"},
    {50, u"Scale"},
    {51, u"Show"},
    {52, u"Units"},
    {53, u"Pixels [px]"},
    {54, u"Centimeters [cm]"},
    {55, u"Mouse"},
    {56, u"dpi"},
    {58, u"Inches [in]"},
    {59, u"px"},
    {60, u"cm"},
    {61, u"in"},
    {62, u"72 dpi"},
    {63, u"200 dpi (fax)"},
    {64, u"300 dpi"},
    {65, u"600 dpi"},
    {66, u"1200 dpi"},
    {67, u"Resolution"},
    {68, u"Precise Measuring Tool"},
    {69, u"Show"},
    {70, u"Bound to Ruler"},
    {71, u"Small"},
    {72, u"Medium"},
    {73, u"Large"},
    {74, u"Zoom"},
    {75, u"Apply Ruler Transparency"},
    {76, u"Minimize with Ruler"},
    {77, u"Transparency"},
    {78, u"Opaque"},
    {79, u"Color"},
    {80, u"Show Information"},
    {81, u"Embossed"},
    {82, u"Language"},
    {83, u"Save Settings on Exit"},
    {84, u"Help"},
    {85, u"About..."},
    {86, u"Browse Web for Updates"},
    {87, u"Custom Settings"},
    {88, u"Exit"},
    {89, u"Multiple Monitors"},
    {90, u"Use Monitor"},
    {91, u"Manual Configuration"},
    {92, u"Manual Monitors Configuration"},
    {93, u"Monitor"},
    {94, u"Left Edge"},
    {95, u"Top Edge"},
    {96, u"Width"},
    {97, u"Height"},
    {98, u"Enabled"},
    {99, u"Apply"},
    {100, u"OK"},
    {101, u"Cancel"},
    {102, u"Auto Detect Monitors"},
    {103, u"Use Manual Settings"},
    {104, u"Show Scalimo"},
    {105, u"Version"},
    {124, u"Reset to Default Settings"},
    {127, u"Move to Next Monitor"},
    {128, u"Custom"},
    {129, u"Position"},
    {130, u"Up"},
    {131, u"Down"},
    {132, u"Right"},
    {133, u"Left"},
    {134, u"No Zero Offset"},
    {135, u"Mouse Co-ordinates"},
    {136, u"RGB Color"},
    {137, u"Hints"},
    {138, u"Start at Login"},
    {139, u"Scale Units"},
    {140, u"Name (plural)"},
    {141, u"Abbreviation"},
    {142, u"Unit/Meter Ratio"},
    {143, u"Magnification"},
    {144, u"Ruler Size"},
    {145, u"Scale Units and Resolution"},
    {146, u"Color preview area"},
    {147, u"Highlight Color"},
    {148, u"Shadow Color"},
    {149, u"Launch Vistrel"},
    {150, u"A compatible version of Vistrel was not found\r\n"
          u"on your computer.\r\n"
          u"\r\n"
          u"Would you like to download it from the Internet?"},
    {151, u"Hide Logo"},
    {153, u"Show Advanced Options"},
    {154, u"Support"},
    {155, u"Ask a Question"},
    {156, u"Send Comments"},
    {157, u"Report a Bug"},
    {158, u"There is a new version of Scalimo\r\n"
          u"available online.\r\n"
          u"\r\n"
          u"Would you like to download it from the\r\n"
          u"Internet?"},
    {159, u"Try to Check on Startup"},
    {160, u"Check Now"},
    {161, u"You are currently using the latest\r\n"
          u"version of Scalimo."},
    {162, u"Application version checking was not successful.\r\n"
          u"\r\n"
          u"Please check your Internet connection and try again."},
    {163, u"Yes"},
    {164, u"No"},
    {165, u"Download More Languages"},
    {201, u"Ruler is waiting in the system tray.\r\n"
          u"Left-click tray icon to activate Ruler\r\n"
          u"or right-click to see the menu."},
    {202, u"To access the menu once the \"Stick to mouse\"\r\n"
          u"option is activated, you must move the ruler to\r\n"
          u"that screen edge where the ruler is closer than\r\n"
          u"the cursor."},
    {203, u"Copyright © 2005-2025 Fennick. All rights reserved."},
    {204, u"Brief instructions:\r\n"
          u"    Use left mouse button or cursor keys to drag\r\n"
          u"    the ruler around, or right-click for the options\r\n"
          u"    menu. Click on Fennick logo to browse the Web\r\n"
          u"    for the latest version."},
    {206, u"Hint: Click on the ruler to lock it above the cursor."},
    {207, u"Hint: Click on the ruler to lock it below the cursor."},
    {208, u"Incorrect settings in Manual Monitors Configuration\r\n"
          u"may cause unpredictable behavior of Scalimo!"},
    {209, u"It is important to fully understand this procedure.\r\n"
          u"Please refer to online Help before proceeding."},
    {211, u"Scalimo cannot be started at login\r\n"
          u"from this folder:"},
    {212, u"On this Wayland desktop Scalimo reads the pointer and the screen only over X11 windows:"},
    {213, u"the desktop has no screen-sharing portal."},
    {214, u"the desktop's portal cannot share the screen."},
    {215, u"screen sharing was declined."},
    {216, u"PipeWire is missing or cannot be reached."},
    {217, u"screen sharing has ended."},
    {218, u"the screen-sharing portal failed."},
    {230, u"Copied to the clipboard:"},
    {231, u"Nothing was copied: the screen cannot be read here."},
};
// clang-format on

constexpr bool IdsAscending() {
    // Starts at 1 because each row is compared with the one before it. The >= in the test refuses
    // equal ids as well as falling ones: 56 followed by 58 passes, 58 followed by 58 does not.
    for (std::size_t i = 1; i < std::size(BuiltInTexts); ++i)
        if (BuiltInTexts[i - 1].Id >= BuiltInTexts[i].Id) return false;
    // Every neighbouring pair rises, which is enough for the whole table to rise.
    return true;
}
// Evaluated by the compiler, so a row added in the wrong place stops the build. Without it the
// binary search in BuiltInText could miss existing rows at run time and show the not-defined text
// for them.
static_assert(IdsAscending(), "BuiltInTexts must be sorted by id without repeats");

} // namespace

// Binary search over the sorted rows. Any int may be passed, negative ones included: an id without
// a row gives TextNotDefined rather than an error. LangText starts from this result and replaces
// it when a loaded language has the current code.
QString BuiltInText(int id) {
    // Finds the first row whose Id is not below the wanted one, which need not be a match: 57 has
    // no row and lands on 58. The comparison takes a row on the left and a bare id on the right,
    // so no dummy row has to be built for the search.
    const auto it = std::lower_bound(std::begin(BuiltInTexts), std::end(BuiltInTexts), id,
                                     [](const TBuiltInText& t, int v) { return t.Id < v; });
    // The end test must come first, since the end iterator may not be dereferenced: 231 is the
    // last id, so 232 runs off the table. The second test catches gaps, as when 57 lands on the
    // row of 58.
    if (it == std::end(BuiltInTexts) || it->Id != id) return TextNotDefined.toString();
    // Reads up to the terminating zero and copies the characters, so the caller's string is
    // independent of the table. The CR LF pairs are kept as they are.
    return QString::fromUtf16(it->Text);
}

// LanguageDrawable walks these ids to gather a language's entries for its font check, so a new row
// in the table is covered there without further change. Id 0 is not among them; that caller adds
// the name entry itself.
QList<int> BuiltInTextIds() {
    QList<int> ids;
    // The final length is known, so the appends below need no reallocation.
    ids.reserve(std::size(BuiltInTexts));
    // Table order is id order, which gives the ascending result without a sort.
    for (const auto& t : BuiltInTexts)
        ids.append(t.Id);
    return ids;
}
