#include "measure/ZoomWindow.h"

#include "platform/Desktop.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

ZoomWindow::ZoomWindow(RulerModel& model, RulerHost& host, CrossHairWindow& crossHair, int number,
                       ZoomWindow* twin, const QString& title)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), m_model(model),
      m_host(host), m_crossHair(crossHair), m_number(number), m_twin(twin) {
    if (twin) twin->m_twin = this;
    setWindowTitle(title);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    imgZoom = new Image32(this);
    imgZoom->move(0, 0);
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
    TextLayer->Bitmap.SetFont(BitmapFont(QStringLiteral("Tahoma"), 14, true));
    TargetCorner = 0;
    SetSize();
    PaintZoom();
    if (m_model.menu.menuPreciseTransparency->Checked()) setWindowOpacity(m_host.WindowAlpha() / 255.0);
    if (m_model.menu.menuPreciseShow->Checked()) ShowWindow();
    RepositionTarget();
    DrawText();
}

void ZoomWindow::SetSize() {
    m_size = ZoomSizeOf(m_model.menu.PreciseSizes.Value(ZoomSize::Small));
    ZoomRect = m_size.ZoomRect;
    setFixedSize(m_size.W, m_size.H);
    imgZoom->setGeometry(0, 0, m_size.W, m_size.H);
    imgZoom->Bitmap.SetSize(m_size.W, m_size.H);
    TextLayer->Bitmap.SetSize(m_size.W, m_size.H);
    TextLayer->Location = QRectF(0, 0, m_size.W, m_size.H);
}

void ZoomWindow::PaintZoom() {
    const RulerState& s = m_model.state;
    PaintZoomBackground(imgZoom->Bitmap, ZoomRect, s.CurrentHighlight, s.CurrentShadow,
                        m_model.menu.MenuEmbossed->Checked());
    imgZoom->update();
}

void ZoomWindow::RepositionZoom(int X, int Y) {
    const QPoint p = RepositionZoomPos(QPoint(X, Y), QSize(m_size.W, m_size.H), TargetCorner,
                                       m_model.state.Monitors.ActiveMonitorArea);
    if (p != pos()) move(p);
}

void ZoomWindow::RepositionTarget() {
    m_crossHair.move(CrossHairPos(QRect(pos(), QSize(m_size.W, m_size.H)), TargetCorner));
    TargetPoint = m_crossHair.pos() + QPoint(CrossHairCentre, CrossHairCentre);
}

void ZoomWindow::RefreshZoom() {
    const int zoom = m_model.menu.Zooms.Value(5);
    const QImage source = desktop().grabScreen(ZoomSourceRect(TargetPoint, ZoomRect, zoom));
    StretchIntoZoomRect(imgZoom->Bitmap, ZoomRect, source);
    DrawCentreLines(imgZoom->Bitmap, ZoomRect, m_model.state.GuideColor);
    imgZoom->update();
}

void ZoomWindow::DrawText() {
    const RulerState& s = m_model.state;
    const QPoint other = m_twin ? m_twin->TargetPoint : TargetPoint;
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
    if (!e->spontaneous()) FormShow();
}

void ZoomWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!e->spontaneous()) FormHide();
}

void ZoomWindow::FormShow() {
    if (!m_shownBefore) {
        m_shownBefore = true;
        move(FirstZoomPos(QSize(m_size.W, m_size.H), m_host.RulerPlacedRect()));
    }
    m_crossHair.ShowWindow();
}

void ZoomWindow::FormHide() {
    m_crossHair.hide();
}

void ZoomWindow::TargetMoved() {
    DrawText();
    if (m_twin) m_twin->DrawText();
    RefreshZoom();
}

void ZoomWindow::imgZoomMouseDown(QMouseEvent* e) {
    Dragging = true;
    Grab = e->position().toPoint();
}

void ZoomWindow::imgZoomMouseMove(QMouseEvent*) {
    if (!Dragging) return;
    const std::optional<QPoint> cursor = desktop().cursorPos();
    if (!cursor) return; // the window stays where it was
    const RulerMenu& m = m_model.menu;
    const QPoint p = ZoomDragPos(*cursor, Grab, pos(), m.menuPreciseLock->Checked(), m.menuRotate->Checked());
    RepositionZoom(p.x(), p.y());
    RepositionTarget();
    TargetMoved();
}

void ZoomWindow::imgZoomMouseUp(QMouseEvent* e) {
    Dragging = false;
    Grab = QPoint();
    // The magnifiers use the ruler's menu.
    if (e->button() == Qt::RightButton) m_host.PopupRightMenu(e->globalPosition().toPoint());
}

void ZoomWindow::imgZoomDblClick(QMouseEvent*) {
    TargetCorner = (TargetCorner + 1) % 4;
    RepositionTarget();
    DrawText();
    if (m_twin) m_twin->DrawText();
}

void ZoomWindow::keyPressEvent(QKeyEvent* e) {
    // The ruler's menu is this window's menu too: its shortcuts work here.
    if (DispatchShortCut(m_model.menu.RightMenu, QKeySequence(e->keyCombination()))) {
        e->accept();
        return;
    }
    FormKeyDown(e);
}

void ZoomWindow::FormKeyDown(QKeyEvent* e) {
    const RulerMenu& m = m_model.menu;
    if (Dragging || m.menuStickToMouse->Checked()) return;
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
