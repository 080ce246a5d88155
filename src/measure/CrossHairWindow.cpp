/*
 * Draws a crosshair into an image and copies that image to a frameless window whose shape decides
 * what is visible. Construction gives the window an empty shape. DrawAim colours the image before
 * it sets the real shape, and paintEvent later copies the image and records the colour painted.
 */
#include "measure/CrossHairWindow.h"

#include "measure/PreciseTool.h"
#include "platform/Desktop.h"

#include <QPaintEvent>
#include <QPainter>

CrossHairWindow::CrossHairWindow(const QString& title)
    : QWidget(nullptr,
              Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus) {
    setWindowTitle(title);
    setAttribute(Qt::WA_ShowWithoutActivating);
    FormCreate();
}

void CrossHairWindow::FormCreate() {
    setFixedSize(CrossHairSize, CrossHairSize);
    imgAim = QImage(CrossHairSize, CrossHairSize, QImage::Format_ARGB32);
    imgAim.fill(0u);
    // See-through and click-through until the first blink draws the aim.
    desktop().setWindowShape(this, QRegion());
}

void CrossHairWindow::DrawAim(TColor32 guideColor) {
    const TColor32 c = guideColor | 0xFF000000u; // the crosshair is always opaque
    for (const QPoint& p : AimPixels())
        imgAim.setPixel(p, c);
    // The flag takes the call's result, so after a false one the shape is set again at the next
    // DrawAim.
    if (!m_aimShown) m_aimShown = desktop().setWindowShape(this, AimRegion());
    update();
}

void CrossHairWindow::ShowWindow() {
    if (isVisible()) return;
    desktop().showTopmost(this);
}

void CrossHairWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode replaces the window's pixels, alpha included, instead of blending over them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, imgAim);
    // DrawAim gives all aim pixels one colour, so the first stands for the rest.
    if (m_aimShown) m_painted = TColor32(imgAim.pixel(AimPixels().constFirst()));
}
