// The information line: scale, pointer position and the colour under the
// pointer, drawn on InfoLayer when its text changes.
#include "app/RulerUnit.h"
#include "measure/InfoLine.h"
#include "platform/Desktop.h"
#include "render/CommonFunctions.h"

void TfrmRuler::HintTimerTimer() {
    const RulerMenu& m = m_menu;
    InfoLineInputs in;
    in.showScale = m.menuInfoScale->Checked();
    in.showMouse = m.menuInfoMouse->Checked();
    in.showRGB = m.menuInfoRGB->Checked();
    in.showHints = m.menuInfoHints->Checked();
    in.scaleShown = m.menuScaleShow->Checked();
    in.pixels = m.menuPixels->Checked();
    const RadioRow<int>* res = m.Resolutions.Checked();
    in.customResolution = res && res->value == CustomDpi;
    in.resolutionTextId = res ? res->item->TextId : -1;
    in.customDpi = m_state.Custom.CustomResolution;
    in.unitLabel = m_state.UnitLabel;
    if (in.showRGB) {
        // Pointer and colour together: one exchange with the X server while
        // the pointer keeps still.
        const Desktop::PointerPixel read = desktop().pointerAndPixel(m_lastInfoPointer);
        in.pointer = read.pointer;
        in.pixel = read.color;
    } else if (in.showMouse) {
        in.pointer = desktop().cursorPos();
    }
    m_lastInfoPointer = in.pointer;
    in.pointerHidden = !in.pointer && desktop().pointerHidden();
    in.sticking = m.menuStickToMouse->Checked();
    in.rulerTop = y();
    in.rulerHeight = height();
    in.monitorTop = m_state.Monitors.ActiveMonitorArea.Top;
    in.monitorHeight = m_state.Monitors.ActiveMonitorArea.Height;

    const QString text = InfoLineText(in);
    if (text == m_state.LastInfoText) return; // a still pointer costs no drawing
    m_state.LastInfoText = text;
    DrawInfoLine(text);
}

void TfrmRuler::DrawInfoLine(const QString& text) {
    if (!InfoLayer) return;
    const QRect before = InfoLayer->Bitmap.UsedRect();
    InfoLayer->Bitmap.Clear(0);
    // Never shown on the turned ruler.
    if (!m_menu.menuRotate->Checked()) {
        const int y = m_menu.menuDown->Checked() ? 9 : 35;
        InfoLayer->Bitmap.RenderText(17, y + 1, text, TextHighlightColor(m_state.CurrentHighlight));
        InfoLayer->Bitmap.RenderText(16, y, text, TextShadowColor());
    }
    // Only the rows of the old and the new text are painted again and sent
    // to the screen: the line changes with every move of the pointer.
    const QRect changed = before | InfoLayer->Bitmap.UsedRect();
    if (!changed.isEmpty()) RulerImage->update(changed.translated(InfoLayer->Location.topLeft().toPoint()));
}

void TfrmRuler::AnyInfoClick(MenuItem* sender) {
    sender->SetChecked(!sender->Checked());
    if (sender->Checked())
        HintTimer.start();
    else
        AnyInfoAfterClick();
}

void TfrmRuler::AnyInfoAfterClick() {
    const RulerMenu& m = m_menu;
    for (const MenuItem* i : {m.menuInfoScale, m.menuInfoMouse, m.menuInfoRGB, m.menuInfoHints})
        if (i->Checked()) return;
    HintTimer.stop();
    if (InfoLayer) InfoLayer->Bitmap.Clear(0);
    RulerImage->update();
    m_state.LastInfoText.clear();
}
