// The information line: scale, pointer position and the colour under the
// pointer, drawn on InfoLayer when its text changes.
#include "app/RulerUnit.h"
#include "lang/Languages.h"
#include "measure/InfoLine.h"
#include "model/Product.h"
#include "platform/Desktop.h"
#include "platform/UiScale.h"
#include "render/CommonFunctions.h"
#include "services/unitDialog.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {
// The text of why the desktop reads only X11 windows; 0 while it reads
// everything or has not found out yet.
int ScreenReadingTextId(Desktop::ScreenReading r) {
    switch (r) {
    case Desktop::ScreenReading::NoPortal:
        return 213;
    case Desktop::ScreenReading::NoScreenCast:
        return 214;
    case Desktop::ScreenReading::Declined:
        return 215;
    case Desktop::ScreenReading::NoPipeWire:
        return 216;
    case Desktop::ScreenReading::Ended:
        return 217;
    case Desktop::ScreenReading::Failed:
        return 218;
    case Desktop::ScreenReading::Everything:
    case Desktop::ScreenReading::Pending:
    case Desktop::ScreenReading::X11Windows:
        break;
    }
    return 0;
}

// Says once, without waiting for an answer, why the information line and the
// magnifiers see nothing of other programs' windows: a notice beside the
// running ruler and a line on standard error. `given` records it.
void GiveScreenReadingNotice(const QRect& owner, bool& given) {
    if (given) return;
    const int id = ScreenReadingTextId(desktop().screenReading());
    if (!id) return;
    given = true;
    const QString text = LangText(212) + QStringLiteral("\r\n") + LangText(id);
    std::fprintf(stderr, "%s: %s %s\n", ProductName, qPrintable(BuiltInText(212)),
                 qPrintable(BuiltInText(id)));
    MessageDialogParams p;
    p.Caption = QString::fromLatin1(ProductName);
    p.Message = text;
    p.Buttons = {LangText(100)};
    p.Icon = DialogIconInformation;
    p.Owner = owner;
    auto* notice = new TfrmDialog(p);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setModal(false);
    notice->show();
}
} // namespace

void TfrmRuler::HintTimerTimer() {
    const RulerMenu& m = m_menu;
    const bool changed = std::exchange(m_infoChanged, false);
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

    GiveScreenReadingNotice(RulerRect(), m_state.ScreenNoticeGiven);

    // With every change reported, this tick read what the last change
    // left: the next change starts the timer again.
    const unsigned needed = (in.showMouse || in.showRGB ? Desktop::PointerChanges : 0u) |
                            (in.showRGB ? Desktop::ScreenChanges : 0u);
    if (!changed && (!needed || desktop().reportsChanges(needed)) && m_watchStarted) HintTimer.stop();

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
        const double s = m_uiScale;
        const int y = ScalePx(m_menu.menuDown->Checked() ? InfoLineTopScaleDown : InfoLineTopScaleUp, s);
        const int x = ScalePx(InfoLineLeft, s), one = std::max(1, ScalePx(1, s));
        // Engraved: the light copy one pixel right and down, then the dark one.
        InfoLayer->Bitmap.RenderText(x + one, y + one, text, TextHighlightColor(m_state.CurrentHighlight));
        InfoLayer->Bitmap.RenderText(x, y, text, TextShadowColor());
    }
    // Only the rows of the old and the new text are painted again and sent
    // to the screen: the line changes with every move of the pointer.
    const QRect changed = before | InfoLayer->Bitmap.UsedRect();
    if (!changed.isEmpty()) RulerImage->update(changed.translated(InfoLayer->Location.topLeft().toPoint()));
}

void TfrmRuler::AnyInfoClick(MenuItem* sender) {
    sender->SetChecked(!sender->Checked());
    if (sender->Checked())
        NoteInfoChange();
    else
        AnyInfoAfterClick();
    UpdateChangeWatch();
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
