// Painting of the ruler window and the scale handlers of its menu.
#include "app/RulerUnit.h"
#include "platform/Desktop.h"
#include "platform/UiScale.h"

// Collects what the drawing depends on and paints the ruler, and handles the menu commands that
// change its scale. Each handler updates the check marks first and then calls Refresh, because
// PaintParams reads the menu's state afresh at every PaintRuler.
RulerPaintParams TfrmRuler::PaintParams() const {
    const RulerMenu& m = m_menu;
    RulerPaintParams p;
    p.Rotated = m.menuRotate->Checked();
    p.ScaleShow = m.menuScaleShow->Checked();
    p.Inches = m.menuIN->Checked();
    p.Up = m.menuUp->Checked();
    p.Down = m.menuDown->Checked();
    p.Right = m.menuRight->Checked();
    p.Left = m.menuLeft->Checked();
    p.NoOffset = m.menuNoOffset->Checked();
    p.HideLogo = m.menuHideLogo->Checked();
    p.Embossed = m.MenuEmbossed->Checked();
    p.PixelsPerUnit = m_state.PixelsPerUnit;
    p.Highlight = m_state.CurrentHighlight;
    p.Shadow = m_state.CurrentShadow;
    p.LogoWidth = ScalePx(LogoImage.width(), m_uiScale);
    p.Scale = m_uiScale;
    return p;
}

void TfrmRuler::PaintRuler() {
    if (m_shutDown) return; // the layers are gone
    PaintRulerDrawing(RulerImage->Bitmap, *LogoLayer, LogoImage, PaintParams());
    RulerImage->update();

    // A window that is already showing keeps its taskbar state.
    if (!m_state.TrayIconVisible && !isVisible()) desktop().showTopmost(this);
    m_state.LastInfoText = QStringLiteral("Refresh, please. :)");
    NoteInfoChange();
}

void TfrmRuler::SetResParams() {
    m_model.SetResParams();
}

void TfrmRuler::menuPixelsClick(MenuItem*) {
    m_menu.menuPixels->SetChecked(true);
    // The resolution submenu is disabled while measuring in pixels; menuUnitClick enables it
    // again.
    m_menu.menuResolution->Enabled = false;
    Refresh(ScaleRefresh);
}

void TfrmRuler::menuUnitClick(MenuItem* item) {
    item->SetChecked(true);
    m_menu.menuResolution->Enabled = true;
    Refresh(ScaleRefresh | RefreshPart::Language);
}

void TfrmRuler::menuAnyResolutionClick(MenuItem* item) {
    item->SetChecked(true);
    Refresh(ScaleRefresh);
}

void TfrmRuler::menuScaleShowClick(MenuItem*) {
    m_menu.menuScaleShow->SetChecked(!m_menu.menuScaleShow->Checked());
    Refresh(RefreshPart::Paint | RefreshPart::WinOrders);
}

// The scale's side: each pair is kept exclusive by its handlers.
void TfrmRuler::CheckScaleSide(const PairGroup& pair, bool first) {
    // True picks Up or Right, false Down or Left. The ruler's size does not depend on the side, so
    // repainting is enough.
    pair.Check(first);
    Refresh(RefreshPart::Paint);
}

void TfrmRuler::menuUpClick(MenuItem*) {
    CheckScaleSide(m_menu.ScaleUpDown, true);
}
void TfrmRuler::menuDownClick(MenuItem*) {
    CheckScaleSide(m_menu.ScaleUpDown, false);
}
void TfrmRuler::menuRightClick(MenuItem*) {
    CheckScaleSide(m_menu.ScaleRightLeft, true);
}
void TfrmRuler::menuLeftClick(MenuItem*) {
    CheckScaleSide(m_menu.ScaleRightLeft, false);
}

void TfrmRuler::menuNoOffsetClick(MenuItem*) {
    m_menu.menuNoOffset->SetChecked(!m_menu.menuNoOffset->Checked());
    // Only the drawing reads this choice, through PaintParams, so neither size nor position is
    // refreshed.
    Refresh(RefreshPart::Paint);
}
