// Placement and movement of the ruler window: the placement rules, the mouse
// drag, the cursor keys, centring and the logo click.
#include "app/RulerUnit.h"
#include "measure/PreciseTool.h"
#include "model/Placement.h"
#include "platform/Desktop.h"
#include "services/WebLinks.h"

#include <QKeyEvent>
#include <QMouseEvent>

void TfrmRuler::RepositionRuler(int NewLeft, int NewTop) {
    const RulerMenu& m = m_menu;
    const PlacementOptions o{m.menuBoundToScreen->Checked(), m.menuStickToMouse->Checked(),
                             m.menuRotate->Checked(), m.menuAxisLocked->Checked()};
    const QPoint p =
        RepositionRulerPos(QPoint(NewLeft, NewTop), pos(), size(), m_state.Monitors.ActiveMonitorArea, o);
    if (p != pos()) desktop().moveWindow(this, p);
    m_placed = QRect(p, size());
    // Magnifiers locked to the ruler stay centred across it.
    if (m.menuPreciseShow->Checked() && m.menuPreciseLock->Checked() && m_tool)
        m_tool->Follow(m_placed, m.menuRotate->Checked());
}

void TfrmRuler::SetCenter() {
    repaint();
    m_placed = QRect(CenteredPos(m_state.Monitors.ActiveMonitorArea, size()), size());
    move(m_placed.topLeft());
}

void TfrmRuler::menuBoundToScreenClick(MenuItem*) {
    RepositionRuler(x(), y());
}

void TfrmRuler::RulerImageMouseDown(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (LogoLayer && RulerImage->LayerAt(at) == LogoLayer && !m_menu.menuHideLogo->Checked())
        m_state.LogoClicked = true;
    m_state.Dragging = true;
    m_state.DragX = at.x();
    m_state.DragY = at.y();
    SetWinOrders();
}

void TfrmRuler::RulerImageMouseMove(QMouseEvent* e) {
    m_state.LogoClicked = false;
    if (m_state.Resized) {
        // The ruler changed size or turned since the grab: the grabbed point
        // means nothing any more.
        m_state.Dragging = false;
        m_state.DragX = m_state.DragY = 0;
        m_state.Resized = false;
        return;
    }
    if (!m_state.Dragging) return;
    // Where the event puts the pointer: asking the desktop would cost an
    // exchange with the server on every move.
    const QPoint p = e->globalPosition().toPoint();
    RepositionRuler(p.x() - m_state.DragX, p.y() - m_state.DragY);
}

void TfrmRuler::RulerImageMouseUp(QMouseEvent* e) {
    if (m_inDoubleClick) {
        // The release of a double-click's second press is no click.
        m_inDoubleClick = false;
    } else if (e->button() == Qt::LeftButton && RulerImage->rect().contains(e->position().toPoint())) {
        // Whether the press hit the logo is decided now; the click itself
        // waits until no second click can follow.
        m_logoClickPending = m_state.LogoClicked;
        m_state.LogoClicked = false;
        m_pendingClick.start();
    }
    m_state.Dragging = false;
    m_state.DragX = m_state.DragY = 0;
    if (e->button() == Qt::RightButton) PopupRightMenu(e->globalPosition().toPoint());
}

// A left click on the ruler, once it is known not to be half of a
// double-click.
void TfrmRuler::RulerImageClick(bool logoClicked) {
    if (logoClicked) OpenProductPage(QStringLiteral("/"));
    // A sticking ruler jumps to the other side of the pointer.
    if (m_menu.menuStickToMouse->Checked()) {
        m_state.StickOffset = -m_state.StickOffset;
        NoteStickChange();
    }
}

void TfrmRuler::FormKeyDown(QKeyEvent* e) {
    if (m_state.Dragging || m_menu.menuStickToMouse->Checked()) return;
    const QPoint step = CursorKeyStep(e->key(), e->modifiers());
    RepositionRuler(x() + step.x(), y() + step.y());
}
