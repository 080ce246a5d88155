// What starts the timers of the information line and of the stick when the
// desktop reports changes: a motion of the pointer, a change of the screen
// under it, and the program's own changes (options, the ruler's place, a
// repaint). The precise tool's pictures are copied again where the screen
// changed under them.
#include "app/RulerUnit.h"

#include <QEvent>

namespace {
bool InfoOn(const RulerMenu& m) {
    return m.menuInfoScale->Checked() || m.menuInfoMouse->Checked() || m.menuInfoRGB->Checked() ||
           m.menuInfoHints->Checked();
}
} // namespace

void TfrmRuler::UpdateChangeWatch() {
    if (!m_watchStarted || m_shutDown) return;
    const RulerMenu& m = m_menu;
    const bool info = InfoOn(m);
    unsigned kinds = 0;
    // The hints depend on the ruler's place alone, the scale part on the
    // options: both are the program's own changes.
    if ((info && (m.menuInfoMouse->Checked() || m.menuInfoRGB->Checked())) || m.menuStickToMouse->Checked())
        kinds |= Desktop::PointerChanges;
    if ((info && m.menuInfoRGB->Checked()) || (m.menuPreciseShow->Checked() && m_tool))
        kinds |= Desktop::ScreenChanges;
    if (kinds == m_watchedKinds) return;
    m_watchedKinds = kinds;
    desktop().watchChanges(
        kinds, [this](Desktop::ChangeKind kind, const QRect& where) { DesktopChanged(kind, where); });
}

void TfrmRuler::DesktopChanged(Desktop::ChangeKind kind, const QRect& where) {
    if (m_shutDown) return;
    if (kind == Desktop::PointerChanges) {
        NoteInfoChange();
        NoteStickChange();
        return;
    }
    // The colour under the pointer: where the line last saw it (a pointer
    // that moved since is reported too).
    if (m_menu.menuInfoRGB->Checked() && (!m_lastInfoPointer || where.contains(*m_lastInfoPointer)))
        NoteInfoChange();
    if (m_tool) m_tool->ScreenChanged(where);
}

void TfrmRuler::NoteInfoChange() {
    m_infoChanged = true;
    if (!m_shutDown && InfoOn(m_menu) && !HintTimer.isActive()) HintTimer.start();
}

void TfrmRuler::NoteStickChange() {
    m_stickChanged = true;
    if (!m_shutDown && m_menu.menuStickToMouse->Checked() && !StickTimer.isActive()) StickTimer.start();
}

// The ruler moved or changed size: the hints and the pixel under a still
// pointer may be others.
void TfrmRuler::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    NoteInfoChange();
}

void TfrmRuler::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    NoteInfoChange();
    NoteStickChange();
}
