// Stick to mouse: the ruler follows the pointer at a fixed distance.
#include "app/RulerUnit.h"
#include "lang/Languages.h"
#include "model/Placement.h"
#include "model/Product.h"
#include "platform/Desktop.h"
#include "platform/UiScale.h"
#include "services/unitDialog.h"

#include <utility>

void TfrmRuler::SetStick() {
    if (m_menu.menuStickToMouse->Checked())
        NoteStickChange();
    else
        StickTimer.stop();
    NoteInfoChange(); // the hints
    UpdateChangeWatch();
}

void TfrmRuler::menuStickToMouseClick(MenuItem*) {
    SetStick();
    if (m_state.FirstRun) {
        // How to reach the menu of a ruler that keeps away from the pointer.
        ShowProductMessage(LangText(202), DialogIconWarning, RulerRect());
        m_state.FirstRun = false;
    }
}

void TfrmRuler::StickTimerTimer() {
    const bool changed = std::exchange(m_stickChanged, false);
    // With every motion reported, this tick read where the last one left
    // the pointer: the next motion starts the timer again.
    if (!changed && m_watchStarted && desktop().reportsChanges(Desktop::PointerChanges)) StickTimer.stop();
    const std::optional<QPoint> p = desktop().cursorPosForTimer();
    if (!p) return; // tried again on the next tick
    const QPoint target =
        StickTarget(*p, size(), m_menu.menuRotate->Checked(), ScalePx(m_state.StickOffset, m_uiScale));
    RepositionRuler(target.x(), target.y());
}
