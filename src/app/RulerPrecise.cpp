// The precise measuring tool seen from the ruler: creating its windows, its
// commands, the guide-line timer and the magnifiers' transparency.
#include "app/RulerUnit.h"
#include "measure/PreciseTool.h"

void TfrmRuler::CreateToolWindows() {
    frmCrossHair1 = std::make_unique<TfrmCrossHair1>();
    frmCrossHair2 = std::make_unique<TfrmCrossHair2>();
    frmZoom1 = std::make_unique<TfrmZoom1>(m_model, *this, *frmCrossHair1);
    frmZoom2 = std::make_unique<TfrmZoom2>(m_model, *this, *frmCrossHair2, *frmZoom1);
    // A tool that starts shown blinks from the start.
    if (m_menu.menuPreciseShow->Checked()) {
        PMTLInesRefresh.start();
        SetWinOrders();
    }
}

void TfrmRuler::DrawZoomTexts() {
    if (!frmZoom2) return;
    frmZoom1->DrawText();
    frmZoom2->DrawText();
}

void TfrmRuler::PaintZooms() {
    if (!frmZoom2) return;
    frmZoom1->PaintZoom1();
    frmZoom2->PaintZoom2();
}

void TfrmRuler::menuPreciseShowClick(MenuItem*) {
    MenuItem* show = m_menu.menuPreciseShow;
    show->SetChecked(!show->Checked());
    if (!show->Checked()) {
        frmZoom1->hide();
        frmZoom2->hide();
        PMTLInesRefresh.stop();
        UpdateChangeWatch();
        return;
    }
    PMTLInesRefresh.start();
    frmZoom1->ShowWindow();
    frmZoom2->ShowWindow();
    frmZoom1->RepositionTarget();
    frmZoom2->RepositionTarget();
    DrawZoomTexts();
    SetWinOrders();
    UpdateChangeWatch();
}

void TfrmRuler::menuPreciseLockClick(MenuItem*) {
    m_menu.menuPreciseLock->SetChecked(!m_menu.menuPreciseLock->Checked());
    Refresh(RefreshPart::Reposition);
}

void TfrmRuler::AnyPreciseSizeClick(MenuItem* sender) {
    sender->SetChecked(true);
    frmZoom1->SetSize();
    frmZoom2->SetSize();
    PaintZooms();
    frmZoom1->RepositionTarget();
    frmZoom2->RepositionTarget();
    DrawZoomTexts();
    RepositionRuler(x(), y());
}

void TfrmRuler::menuPreciseTransparencyClick(MenuItem*) {
    Refresh(RefreshPart::ZoomTransparency);
}

void TfrmRuler::SetZoomTransparencies() {
    if (!frmZoom2) return;
    const int alpha = m_menu.menuPreciseTransparency->Checked() ? m_alpha : 255;
    frmZoom1->setWindowOpacity(alpha / 255.0);
    frmZoom2->setWindowOpacity(alpha / 255.0);
}

void TfrmRuler::PMTLInesRefreshTimer() {
    if (!frmZoom2) return;
    m_state.GuideColor = NextGuideColor(m_state.GuideColor);
    frmCrossHair1->DrawAim(m_state.GuideColor);
    frmCrossHair2->DrawAim(m_state.GuideColor);
    frmZoom1->RefreshZoomIfChanged();
    frmZoom2->RefreshZoomIfChanged();
}
