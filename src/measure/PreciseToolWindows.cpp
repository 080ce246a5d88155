/*
 * Runs two magnifiers and their crosshairs as one tool by handing each operation to both twins.
 * Where several steps follow one another, windows are shown, sized or moved first, then both
 * targets are placed, and the read-outs are drawn last, since each read-out depends on both
 * points.
 */
#include "measure/PreciseToolWindows.h"

#include "measure/PreciseTool.h"
#include "platform/Desktop.h"

// The magnifiers take references to the crosshairs, and the second also to the first, so those
// must exist earlier. Members are built in the order the class declares them, whatever the order
// written here.
PreciseToolWindows::PreciseToolWindows(RulerModel& model, RulerHost& host)
    : m_crossHair1(std::make_unique<TfrmCrossHair1>()), m_crossHair2(std::make_unique<TfrmCrossHair2>()),
      m_zoom1(std::make_unique<TfrmZoom1>(model, host, *m_crossHair1)),
      m_zoom2(std::make_unique<TfrmZoom2>(model, host, *m_crossHair2, *m_zoom1)) {}

void PreciseToolWindows::ShowMagnifiers() {
    m_zoom1->ShowWindow();
    m_zoom2->ShowWindow();
}

void PreciseToolWindows::Show() {
    ShowMagnifiers();
    RepositionTargets();
    DrawTexts();
}

void PreciseToolWindows::HideMagnifiers() {
    m_zoom1->hide();
    m_zoom2->hide();
}

void PreciseToolWindows::HideAll() {
    HideMagnifiers();
    m_crossHair1->hide();
    m_crossHair2->hide();
}

void PreciseToolWindows::RepositionTargets() {
    m_zoom1->RepositionTarget();
    m_zoom2->RepositionTarget();
}

void PreciseToolWindows::DrawTexts() {
    m_zoom1->DrawText();
    m_zoom2->DrawText();
}

void PreciseToolWindows::Paint() {
    m_zoom1->PaintZoom1();
    m_zoom2->PaintZoom2();
}

void PreciseToolWindows::Resize() {
    m_zoom1->SetSize();
    m_zoom2->SetSize();
    Paint();
    // A target lies at a fixed distance from a corner of its magnifier, so a new size can shift it
    // even when the window stays in place.
    RepositionTargets();
    DrawTexts();
}

void PreciseToolWindows::Follow(const QRect& ruler, bool rotated) {
    // Both windows move before any target or read-out is updated, so no distance mixes a new place
    // with an old one.
    for (ZoomWindow* zoom : Zooms()) {
        const QPoint z = LockedZoomPos(zoom->geometry(), ruler, rotated);
        zoom->RepositionZoom(z.x(), z.y());
    }
    RepositionTargets();
    DrawTexts();
}

void PreciseToolWindows::SetOpacity(double opacity) {
    m_zoom1->setWindowOpacity(opacity);
    m_zoom2->setWindowOpacity(opacity);
}

void PreciseToolWindows::Blink(TColor32 guideColor) {
    // DrawAim requests a repaint through update() rather than painting at once, so the screen need
    // not show the new colour yet when the pictures are refreshed below.
    m_crossHair1->DrawAim(guideColor);
    m_crossHair2->DrawAim(guideColor);
    m_zoom1->RefreshZoomIfChanged();
    m_zoom2->RefreshZoomIfChanged();
}

void PreciseToolWindows::ScreenChanged(const QRect& where) {
    m_zoom1->ScreenChanged(where);
    m_zoom2->ScreenChanged(where);
}

void PreciseToolWindows::Stack() const {
    // The list runs from bottom to top, as each raised window goes above those raised before it.
    for (QWidget* w : {static_cast<QWidget*>(m_zoom1.get()), static_cast<QWidget*>(m_zoom2.get()),
                       static_cast<QWidget*>(m_crossHair1.get()), static_cast<QWidget*>(m_crossHair2.get())})
        if (w->isVisible()) desktop().raiseTopmost(w);
}

QRegion PreciseToolWindows::Region() const {
    QRegion r;
    for (const ZoomWindow* z : Zooms()) {
        if (z->isVisible()) r += z->frameGeometry();
        // Only the aim shows of a crosshair, and nothing before it is drawn.
        const CrossHairWindow& c = z->CrossHair();
        // The aim's region is in window co-ordinates and has to be moved to the screen: with the
        // window at (100, 200), aim pixel (5, 0) covers (105, 200).
        if (c.isVisible() && c.AimShown()) r += AimRegion().translated(c.pos());
    }
    return r;
}
