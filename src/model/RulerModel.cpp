/*
 * Turns the checked menu items and the stored tables into the working values that the windows
 * read: scale parameters, highlight and shadow colours, window alpha and the active monitor's
 * area. The results held in the state are copies, so the matching method has to run again after a
 * choice or a table row has changed.
 */
#include "model/RulerModel.h"

#include "lang/Languages.h"

void RulerModel::SetResParams() {
    const ResParams p = ComputeResParams(menu.Units.Value(UnitChoice::Pixels), menu.Resolutions.Value(NoDpi),
                                         state.Custom.CustomResolution, state.Custom.CustomUnit, LangText(59),
                                         LangText(60), LangText(61));
    state.Resolution = p.Resolution;
    state.PixelsPerUnit = p.PixelsPerUnit;
    state.UnitLabel = p.UnitLabel;
}

void RulerModel::SetColor() {
    const TColorScheme& s = state.ColorSchemes[size_t(menu.CurrentColorIndex())];
    state.CurrentHighlight = s.Highlight;
    state.CurrentShadow = s.Shadow;
}

int RulerModel::TransparencyAlpha() {
    const int alpha = menu.ApplyTransparencyChoice();
    // CustomAlpha only marks the custom choice; the alpha itself is then worked out from
    // CustomTransparency.
    return alpha == CustomAlpha ? CustomTransparencyAlpha(state.Custom.CustomTransparency) : alpha;
}

void RulerModel::ShowMonitorMenuItems() {
    const int count = state.Monitors.MonitorCount;
    for (const RadioRow<int>& r : menu.Monitors.Rows())
        r.item->Visible = r.item->Enabled = count >= 2 && r.value <= count;
    menu.menuManualSeparator->Visible = count >= 2;
    // Moving to the next monitor needs a second one.
    menu.menuDoubleNext->Enabled = count >= 2;
    // Otherwise the double-click action would stay on an item that has just been disabled.
    if (count < 2 && menu.menuDoubleNext->Checked()) menu.menuDoubleRotate->SetChecked(true);
}

void RulerModel::SelectActiveMonitor(int number) {
    MonitorTable& t = state.Monitors;
    // Comes first because the number selects both the menu row and, less one, the array index.
    number = t.ValidMonitorNumber(number);
    menu.Monitors.RowWithValue(number)->item->SetChecked(true);
    t.ActiveMonitorArea = t.MonitorAreas[size_t(number - 1)];
}

void RulerModel::ApplyCaptions() {
    ::ApplyCaptions(menu, state.Custom);
}
