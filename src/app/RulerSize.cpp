// Size and orientation of the ruler window.
#include "app/RulerUnit.h"

void TfrmRuler::SetSize() {
    m_state.Resized = true;
    const QRect r = RulerGeometry(m_state.Monitors.ActiveMonitorArea, m_menu.Sizes.Value(SizeChoice::Custom),
                                  m_state.Custom.CustomSize, m_state.Custom.CustomSizeInPixels,
                                  m_menu.menuRotate->Checked(), pos(), RulerState::RulerThickness);
    setGeometry(r);
    setFixedSize(r.size());
    RulerImage->setGeometry(0, 0, r.width(), r.height());
    RulerImage->Bitmap.SetSize(r.width(), r.height());
    if (InfoLayer) {
        InfoLayer->Bitmap.SetSize(r.width(), r.height());
        InfoLayer->Location = QRectF(0, 0, r.width(), r.height());
    }
}
