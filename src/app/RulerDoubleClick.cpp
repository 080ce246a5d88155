// The double-click on the ruler runs the chosen action through the same
// commands as the menu.
#include "app/RulerUnit.h"
#include "measure/DoubleClick.h"

// Turns a double-click into the action chosen in the menu, mostly by clicking the matching menu
// item, so check marks and side effects are those of a menu command. The later windows are created
// first, before an action can need them.
void TfrmRuler::RulerImageDblClick() {
    CreateLaterWindows();
    RulerMenu& m = m_menu;
    switch (m.DoubleClick.Value(DoubleClickAction::Rotate)) {
    case DoubleClickAction::LockAxis:
        m.menuAxisLocked->Click();
        break;
    case DoubleClickAction::Resize: {
        const SizeChoice next = NextResizeStep(m.Sizes.Value(SizeChoice::Custom));
        // The row is used without a check, so each size NextResizeStep returns needs a row in
        // Sizes.
        m.Sizes.RowWithValue(next)->item->Click();
        break;
    }
    case DoubleClickAction::Rotate:
        m.menuRotate->Click();
        break;
    case DoubleClickAction::ScaleAndHints: {
        m.menuScaleShow->Click();
        // Read after the click above, so the scale's new state decides which information items are
        // clicked to follow it.
        const InfoSwitches s = InfoItemsToSwitch(m.menuScaleShow->Checked(), m.menuInfoMouse->Checked(),
                                                 m.menuInfoRGB->Checked(), m.menuInfoHints->Checked());
        if (s.mouse) m.menuInfoMouse->Click();
        if (s.rgb) m.menuInfoRGB->Click();
        if (s.hints) m.menuInfoHints->Click();
        break;
    }
    case DoubleClickAction::Precise:
        m.menuPreciseShow->Click();
        break;
    case DoubleClickAction::PreciseLock:
        m.menuPreciseLock->Click();
        break;
    case DoubleClickAction::NextMonitor:
        NextMonitor();
        break;
    case DoubleClickAction::Customize:
        m.menuCustomize->Click();
        break;
    }
}
