/*
 * A stateless lookup: the switch picks the key, then the held modifiers decide between its command
 * and None.
 */
#include "model/KeyCommands.h"

KeyCommand KeyCommandOf(QKeyCombination key) {
    const Qt::KeyboardModifiers held = key.keyboardModifiers() & ~Qt::KeypadModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    switch (key.key()) {
    case Qt::Key_C:
        // Equality, not a bit test: Ctrl+Shift+Alt+C gives None, and so does plain Ctrl+C.
        return held == ctrlShift ? KeyCommand::CopyColor : KeyCommand::None;
    case Qt::Key_D:
        return held == ctrlShift ? KeyCommand::CopyMeasurement : KeyCommand::None;
    case Qt::Key_F10:
        return held == Qt::ShiftModifier ? KeyCommand::OpenMenu : KeyCommand::None;
    case Qt::Key_Menu:
        return held == Qt::NoModifier ? KeyCommand::OpenMenu : KeyCommand::None;
    default:
        return KeyCommand::None;
    }
}
