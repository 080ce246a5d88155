// Size and orientation of the ruler window.
#include "app/RulerUnit.h"
#include "platform/Desktop.h"
#include "platform/UiScale.h"
#include "render/WindowScale.h"

void TfrmRuler::SetSize() {
    m_state.Resized = true;
    // The look follows the monitor's interface scale, the measure stays in
    // device pixels: only the thickness (and the pictures) grow.
    const double s = desktop().uiScale(
        QPoint(m_state.Monitors.ActiveMonitorArea.Left + m_state.Monitors.ActiveMonitorArea.Width / 2,
               m_state.Monitors.ActiveMonitorArea.Top + m_state.Monitors.ActiveMonitorArea.Height / 2));
    if (s != m_uiScale) {
        m_uiScale = s;
        if (InfoLayer) InfoLayer->Bitmap.SetFont(InfoLineFont(s));
    }
    SetMenuUiScale(s);
    const QRect r =
        RulerGeometry(m_state.Monitors.ActiveMonitorArea, m_menu.Sizes.Value(SizeChoice::Custom),
                      m_state.Custom.CustomSize, m_state.Custom.CustomSizeInPixels,
                      m_menu.menuRotate->Checked(), pos(), ScalePx(RulerState::RulerThickness, s));
    setGeometry(r);
    m_placed = r;
    setFixedSize(r.size());
    RulerImage->setGeometry(0, 0, r.width(), r.height());
    RulerImage->Bitmap.SetSize(r.width(), r.height());
    if (InfoLayer) {
        InfoLayer->Bitmap.SetSize(r.width(), r.height());
        InfoLayer->Location = QRectF(0, 0, r.width(), r.height());
    }
}

// The four size items: full size locks the axis, the others free it.
void TfrmRuler::AnySizeClick(MenuItem* sender) {
    m_menu.menuAxisLocked->SetChecked(sender == m_menu.menuFullSize);
    sender->SetChecked(true);
    // Resized in place, mapped (see AnyMonitorClick).
    Refresh(RefreshPart::Size | RefreshPart::Paint | RefreshPart::WinOrders);
}

void TfrmRuler::menuRotateClick(MenuItem*) {
    RulerMenu& m = m_menu;
    m_state.Resized = true;
    m.menuRotate->SetChecked(!m.menuRotate->Checked());
    const bool rotated = m.menuRotate->Checked();
    m.menuUp->Enabled = m.menuDown->Enabled = !rotated;
    m.menuRight->Enabled = m.menuLeft->Enabled = rotated;
    // Turned in place, mapped (see AnyMonitorClick); the axis lock's caption
    // follows the orientation.
    Refresh(PlacementRefresh | RefreshPart::Language | RefreshPart::Reposition);
}
