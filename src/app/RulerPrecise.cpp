// The precise measuring tool seen from the ruler: creating its windows, its
// commands, the guide-line timer and the magnifiers' transparency.
#include "app/RulerUnit.h"
#include "measure/PreciseTool.h"

// Connects the ruler's menu and guide-line timer to the magnifier windows held in m_tool. Drawing,
// opacity and timer calls do nothing until m_tool exists, but the show and size commands use it
// directly and so must come after this method.
void TfrmRuler::CreateToolWindows() {
    m_tool = std::make_unique<PreciseToolWindows>(m_model, *this);
    // A tool that starts shown blinks from the start.
    if (m_menu.menuPreciseShow->Checked()) {
        PMTLInesRefresh.start();
        SetWinOrders();
    }
}

void TfrmRuler::DrawZoomTexts() {
    if (m_tool) m_tool->DrawTexts();
}

void TfrmRuler::PaintZooms() {
    if (m_tool) m_tool->Paint();
}

void TfrmRuler::menuPreciseShowClick(MenuItem*) {
    MenuItem* show = m_menu.menuPreciseShow;
    // A toggle: AnyMonitorClick relies on this, clicking once to hide the tool and again to bring
    // it back.
    show->SetChecked(!show->Checked());
    if (!show->Checked()) {
        m_tool->HideMagnifiers();
        PMTLInesRefresh.stop();
        UpdateChangeWatch();
        return;
    }
    PMTLInesRefresh.start();
    m_tool->Show();
    Refresh(RefreshPart::WinOrders);
    UpdateChangeWatch();
}

void TfrmRuler::menuPreciseLockClick(MenuItem*) {
    m_menu.menuPreciseLock->SetChecked(!m_menu.menuPreciseLock->Checked());
    // Repositioning at the present place makes RepositionRuler centre the magnifiers on the ruler
    // if they are shown and now locked.
    Refresh(RefreshPart::Reposition);
}

void TfrmRuler::AnyPreciseSizeClick(MenuItem* sender) {
    sender->SetChecked(true);
    m_tool->Resize();
    Refresh(RefreshPart::Reposition);
}

void TfrmRuler::menuPreciseTransparencyClick(MenuItem*) {
    Refresh(RefreshPart::ZoomTransparency);
}

void TfrmRuler::SetZoomTransparencies() {
    if (!m_tool) return;
    // Unchecked, the magnifiers are opaque at 255; checked, they share the ruler's alpha.
    const int alpha = m_menu.menuPreciseTransparency->Checked() ? m_alpha : 255;
    m_tool->SetOpacity(alpha / 255.0);
}

void TfrmRuler::PMTLInesRefreshTimer() {
    if (!m_tool) return;
    m_state.GuideColor = NextGuideColor(m_state.GuideColor);
    m_tool->Blink(m_state.GuideColor);
}
