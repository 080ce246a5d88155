#pragma once

// Keys of the ruler and the magnifiers beside the menu's shortcuts: commands
// that no menu item carries, so they change no item and no stored key.
#include <QKeyCombination>

enum class KeyCommand {
    None,
    CopyColor,       // Ctrl+Shift+C: the colour under the pointer (or at the magnifier's target)
    CopyMeasurement, // Ctrl+Shift+D: both targets with their distances (or the pointer's place)
    OpenMenu,        // Shift+F10 or the Menu key: the popup menu, as a right-click opens it
};

// The command of a key; the keypad flag is not looked at (it says where the
// key is, not what the user holds), the other modifiers must be these alone.
KeyCommand KeyCommandOf(QKeyCombination key);
