/*
 * Runs a frameless magnifier window that follows a target point on the screen and shares read-outs
 * with a twin. A drag or key asks RepositionZoom for a new window position, RepositionTarget
 * derives the target from where the window was put, and TargetMoved then redraws the texts and the
 * picture. That order matters, because each step reads what the one before it stored. m_copied
 * tells whether the picture still matches the screen: an empty rectangle forces a new copy.
 */
#include "measure/ZoomWindow.h"

#include "measure/PreciseTool.h"
#include "platform/Desktop.h"
#include "render/RulerPainter.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>

ZoomWindow::ZoomWindow(RulerModel& model, RulerHost& host, CrossHairWindow& crossHair, int number,
                       ZoomWindow* twin, const QString& title)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), m_model(model),
      m_host(host), m_crossHair(crossHair), m_number(number), m_twin(twin) {
    // The magnifier built second links the first back to itself. Until then the first has no twin,
    // so uses of m_twin test it for null.
    if (twin) twin->m_twin = this;
    setWindowTitle(title);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    imgZoom = new Image32(this);
    imgZoom->move(0, 0);
    // Leaves the right button to imgZoomMouseUp, which opens the ruler's menu on release.
    imgZoom->setContextMenuPolicy(Qt::NoContextMenu);
    connect(imgZoom, &Image32::MouseDown, this, &ZoomWindow::imgZoomMouseDown);
    connect(imgZoom, &Image32::MouseMove, this, &ZoomWindow::imgZoomMouseMove);
    connect(imgZoom, &Image32::MouseUp, this, &ZoomWindow::imgZoomMouseUp);
    connect(imgZoom, &Image32::DblClick, this, &ZoomWindow::imgZoomDblClick);
    FormCreate();
}

void ZoomWindow::FormCreate() {
    TextLayer = imgZoom->AddLayer();
    TextLayer->Bitmap.OuterColor = 0;
    TextLayer->Bitmap.SetFont(RulerNumberFont());
    TargetCorner = 0;
    // The size comes first: painting needs ZoomRect and the bitmaps, the target needs the window's
    // size, and the read-outs need the target.
    SetSize();
    PaintZoom();
    // Scales an alpha of 0 to 255 to Qt's 0.0 to 1.0, so 51 gives 0.2. The divisor is a double to
    // avoid integer division.
    if (m_model.menu.menuPreciseTransparency->Checked()) setWindowOpacity(m_host.WindowAlpha() / 255.0);
    if (m_model.menu.menuPreciseShow->Checked()) ShowWindow();
    RepositionTarget();
    DrawText();
}

// Paints nothing itself: background, target and read-outs depend on the new size and have to be
// redone afterwards, as FormCreate does.
void ZoomWindow::SetSize() {
    m_size = ZoomSizeOf(m_model.menu.PreciseSizes.Value(ZoomSize::Small));
    ZoomRect = m_size.ZoomRect;
    setFixedSize(m_size.W, m_size.H);
    imgZoom->setGeometry(0, 0, m_size.W, m_size.H);
    imgZoom->Bitmap.SetSize(m_size.W, m_size.H);
    TextLayer->Bitmap.SetSize(m_size.W, m_size.H);
    TextLayer->Location = QRectF(0, 0, m_size.W, m_size.H);
    m_copied = QRect(); // the picture is gone
}

void ZoomWindow::PaintZoom() {
    const RulerState& s = m_model.state;
    PaintZoomBackground(imgZoom->Bitmap, ZoomRect, s.CurrentHighlight, s.CurrentShadow,
                        m_model.menu.MenuEmbossed->Checked());
    m_copied = QRect(); // painted over
    imgZoom->update();
}

void ZoomWindow::RepositionZoom(int X, int Y) {
    const QPoint p = RepositionZoomPos(QPoint(X, Y), QSize(m_size.W, m_size.H), TargetCorner,
                                       m_model.state.Monitors.ActiveMonitorArea);
    // By the desktop: Qt's move would rewrite the size hints at every step
    // of a drag. The window's pos() follows when the server has moved it.
    if (p != pos()) desktop().moveWindow(this, p);
    // Stored at once because RepositionTarget runs next, when pos() may still give the old place
    // and would put the crosshair there.
    m_at = p;
}

void ZoomWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // Catches moves that bypass RepositionZoom, such as the first placement in FormShow.
    m_at = pos();
}

void ZoomWindow::RepositionTarget() {
    const QPoint aim = CrossHairPos(QRect(m_at, QSize(m_size.W, m_size.H)), TargetCorner);
    if (aim != m_crossHair.pos()) desktop().moveWindow(&m_crossHair, aim);
    // Computed from the position asked for, not from the crosshair window's pos(), which may lag
    // behind.
    TargetPoint = aim + QPoint(CrossHairCentre, CrossHairCentre);
}

void ZoomWindow::RefreshZoom(const QImage& read, const QRect& readRect) {
    const int zoom = m_model.menu.Zooms.Value(DefaultZoomFactor);
    const QRect square = ZoomSourceRect(TargetPoint, ZoomRect, zoom);
    QImage source = CutOfRead(read, readRect, square);
    // Without a usable cut from the caller's read, as in a plain drag, the square is read from the
    // screen.
    if (source.isNull()) source = desktop().grabScreen(square);
    StretchIntoZoomRect(imgZoom->Bitmap, ZoomRect, source);
    // A failed grab leaves m_copied empty, so the next RefreshZoomIfChanged tries again.
    m_copied = source.isNull() ? QRect() : square;
    m_source = source;
    DrawCentreLines(imgZoom->Bitmap, ZoomRect, m_model.state.GuideColor);
    imgZoom->update();
}

void ZoomWindow::RefreshZoomIfChanged() {
    const int zoom = m_model.menu.Zooms.Value(DefaultZoomFactor);
    // A full copy is needed when none is valid, when the square has moved, or when the desktop
    // cannot say that nothing changed.
    if (m_copied.isEmpty() || m_copied != ZoomSourceRect(TargetPoint, ZoomRect, zoom) ||
        !desktop().reportsChanges(Desktop::ScreenChanges)) {
        RefreshZoom();
        return;
    }
    // The copy holds the aims as they showed then; they blink on their own
    // windows, whose drawing is not reported: put in as they show now.
    QImage shown = m_source.format() == QImage::Format_RGB32 || m_source.format() == QImage::Format_ARGB32
                       ? m_source
                       : m_source.convertToFormat(QImage::Format_ARGB32);
    // The first setPixel detaches shown from m_source, so the kept copy stays as it was read and
    // later calls start from it again.
    bool aims = false;
    for (const ZoomWindow* w :
         {static_cast<const ZoomWindow*>(this), static_cast<const ZoomWindow*>(m_twin)}) {
        if (!w || !w->m_crossHair.isVisible()) continue;
        const std::optional<TColor32> c = w->m_crossHair.PaintedAim();
        if (!c) continue;
        // From screen to copy coordinates: a crosshair window at (310, 215) over a copy starting
        // at (300, 200) gives (10, 15), and its pixel (2, 3) lands on (12, 18).
        const QPoint at = w->TargetPoint - QPoint(CrossHairCentre, CrossHairCentre) - m_copied.topLeft();
        for (const QPoint& p : AimPixels()) {
            const QPoint q = at + p;
            // The twin's aim may lie partly or wholly outside this square.
            if (!shown.rect().contains(q)) continue;
            shown.setPixel(q, *c);
            aims = true;
        }
    }
    if (aims) StretchIntoZoomRect(imgZoom->Bitmap, ZoomRect, shown);
    // The lines lie where they lay: drawn over in the new colour.
    DrawCentreLines(imgZoom->Bitmap, ZoomRect, m_model.state.GuideColor);
    imgZoom->update(ZoomRect.Left, ZoomRect.Top, ZoomRect.Width(), ZoomRect.Height());
}

void ZoomWindow::ScreenChanged(const QRect& r) {
    // Only marks the copy as stale, so several reports before the next RefreshZoomIfChanged cost
    // one grab.
    if (r.intersects(m_copied)) m_copied = QRect();
}

void ZoomWindow::DrawText() {
    const RulerState& s = m_model.state;
    // Without a twin both points are the same, so there is no distance between them.
    const QPoint other = m_twin ? m_twin->TargetPoint : TargetPoint;
    // Both windows pass the points in the same order: with targets (10, 10) and (40, 50), each
    // gives window 1's (10, 10) as p1.
    const QPoint p1 = m_number == 1 ? TargetPoint : other;
    const QPoint p2 = m_number == 1 ? other : TargetPoint;
    DrawReadOuts(
        TextLayer->Bitmap, ReadOutLayoutFor(m_size.H, ZoomRect.Right),
        ReadOutTexts(TargetPoint, p1, p2, s.PixelsPerUnit, m_model.menu.menuPixels->Checked(), s.UnitLabel),
        s.CurrentHighlight);
    imgZoom->update();
}

void ZoomWindow::ShowWindow() {
    if (isVisible()) return;
    desktop().showTopmost(this);
}

void ZoomWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous events come from the window system, for example on restoring. Only the program's
    // own showing and hiding reaches FormShow and FormHide.
    if (!e->spontaneous()) FormShow();
}

void ZoomWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!e->spontaneous()) FormHide();
}

void ZoomWindow::FormShow() {
    // Later showings keep the place the window had when it was hidden.
    if (!m_shownBefore) {
        m_shownBefore = true;
        move(FirstZoomPos(QSize(m_size.W, m_size.H), m_host.RulerPlacedRect()));
    }
    m_crossHair.ShowWindow();
}

void ZoomWindow::FormHide() {
    m_crossHair.hide();
}

void ZoomWindow::TargetMoved(const QImage& read, const QRect& readRect) {
    DrawText();
    // The twin's picture surrounds its own target, so only its texts change.
    if (m_twin) m_twin->DrawText();
    RefreshZoom(read, readRect);
}

void ZoomWindow::imgZoomMouseDown(QMouseEvent* e) {
    Dragging = true;
    // The image starts at the window's (0, 0), so this is also the offset within the window.
    Grab = e->position().toPoint();
}

void ZoomWindow::imgZoomMouseMove(QMouseEvent* e) {
    if (!Dragging) return;
    // Where the event puts the pointer: asking the desktop would cost an
    // exchange with the server on every step.
    const QPoint cursor = e->globalPosition().toPoint();
    const RulerMenu& m = m_model.menu;
    const QPoint p = ZoomDragPos(cursor, Grab, pos(), m.menuPreciseLock->Checked(), m.menuRotate->Checked());
    RepositionZoom(p.x(), p.y());
    RepositionTarget();
    TargetMoved();
}

void ZoomWindow::imgZoomMouseUp(QMouseEvent* e) {
    // The drag ends before the menu opens, so mouse moves arriving meanwhile do not move the
    // window.
    Dragging = false;
    Grab = QPoint();
    // The magnifiers use the ruler's menu.
    if (e->button() == Qt::RightButton) m_host.PopupRightMenu(e->globalPosition().toPoint());
}

void ZoomWindow::imgZoomDblClick(QMouseEvent*) {
    // The window stays and the target goes round its corners, 3 wrapping to 0. The copied square
    // then no longer matches, so RefreshZoomIfChanged makes a new copy.
    TargetCorner = (TargetCorner + 1) % 4;
    RepositionTarget();
    DrawText();
    if (m_twin) m_twin->DrawText();
}

void ZoomWindow::keyPressEvent(QKeyEvent* e) {
    // The ruler's menu is this window's menu too: its shortcuts work here.
    // So are its keys that no item carries (copying, the menu itself).
    if (DispatchShortCut(m_model.menu.RightMenu, QKeySequence(e->keyCombination())) ||
        m_host.RunKeyCommand(e->keyCombination(), this)) {
        e->accept();
        return;
    }
    FormKeyDown(e);
}

void ZoomWindow::FormKeyDown(QKeyEvent* e) {
    const RulerMenu& m = m_model.menu;
    // The mouse is in charge of the position in both cases, so keys must not move the window as
    // well.
    if (Dragging || m.menuStickToMouse->Checked()) return;
    const SnapKey snap =
        SnapKeyOf(e->key(), e->modifiers(), m.menuPreciseLock->Checked(), m.menuRotate->Checked());
    // A snap key without a direction is still used up here and does not go on to the ordinary
    // step.
    if (snap.isSnapKey) {
        SnapTarget(snap.direction);
        return;
    }
    const QPoint step =
        ZoomKeyStep(e->key(), e->modifiers(), m.menuPreciseLock->Checked(), m.menuRotate->Checked());
    RepositionZoom(x() + step.x(), y() + step.y());
    RepositionTarget();
    TargetMoved();
}

void ZoomWindow::closeEvent(QCloseEvent* e) {
    // Closing a magnifier (Alt+F4 from the window manager) closes the ruler,
    // which ends the program.
    e->ignore();
    m_model.menu.menuExit->Click();
}

void ZoomWindow::SnapTarget(std::optional<SnapDirection> direction) {
    // Without a direction these stay empty and zero: the window is asked to stay put, and
    // RefreshZoom reads the screen itself.
    QImage read;
    QRect readRect;
    QPoint step;
    if (direction) {
        // One read of the screen: the target's line to the monitor's edge,
        // wide enough for the magnified square wherever the target lands.
        const int margin =
            ZoomSourceRect(TargetPoint, ZoomRect, m_model.menu.Zooms.Value(DefaultZoomFactor)).width() / 2;
        readRect = SnapReadRect(TargetPoint, *direction, m_model.state.Monitors.ActiveMonitorArea, margin);
        if (!readRect.isEmpty()) read = desktop().grabScreen(readRect);
        step = SnapStep(*direction,
                        SnapDistance(read, readRect, TargetPoint, *direction, m_host.OwnWindowsRegion()));
    }
    // The placement rules still apply, so the target can stop short of the edge found.
    RepositionZoom(x() + step.x(), y() + step.y());
    RepositionTarget();
    // The strip read for the search also serves the picture, which saves a second grab when it
    // holds the new square.
    TargetMoved(read, readRect);
}
