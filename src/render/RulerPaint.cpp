// Painting of the ruler window and the scale handlers of its menu.
#include "app/RulerUnit.h"
#include "lang/Languages.h"
#include "platform/Desktop.h"

// Takes a snapshot of the menu checks, colours and scale, so that the drawing functions need
// nothing of the form. PixelsPerUnit is whatever SetResParams stored last: after a change of unit
// or resolution that must run before the repaint.
TRulerPaintParams TfrmRuler::PaintParams() const {
    TRulerPaintParams p;
    p.Rotated = menuRotate->Checked();
    p.ScaleShow = menuScaleShow->Checked();
    p.Inches = menuIN->Checked();
    p.Up = menuUp->Checked();
    p.Down = menuDown->Checked();
    p.Right = menuRight->Checked();
    p.Left = menuLeft->Checked();
    p.NoOffset = menuNoOffset->Checked();
    p.HideLogo = menuHideLogo->Checked();
    p.Embossed = MenuEmbossed->Checked();
    p.PixelsPerUnit = PixelsPerUnit;
    p.Highlight = CurrentHighlight;
    p.Shadow = CurrentShadow;
    p.LogoWidth = LogoImage.width();
    return p;
}

// Draws into the bitmap at once; update() only queues the copy to the screen. A hidden window is
// shown here unless the tray icon is visible.
void TfrmRuler::PaintRuler() {
    PaintRulerDrawing(RulerImage->Bitmap, *LogoLayer, LogoImage, PaintParams());
    RulerImage->update();

    // The taskbar state must be on the window before it is mapped; a window
    // that is already showing keeps it.
    if (!TrayIconVisible && !isVisible()) {
        desktop().hideFromTaskbar(this);
        show();
    }
    LastInfoText = QStringLiteral("Refresh, please. :)");
}

// The leading :: picks the free function; the bare name would find this method.
void TfrmRuler::DrawScale() { ::DrawScale(RulerImage->Bitmap, PaintParams()); }

void TfrmRuler::DrawTickMark(int Position, int Length) {
    ::DrawTickMark(RulerImage->Bitmap, PaintParams(), Position, Length);
}

void TfrmRuler::DrawNumber(const QString& Text, int Position, int Offset) {
    ::DrawNumber(RulerImage->Bitmap, PaintParams(), Text, Position, Offset);
}

// Turns the checked menu items into the resolution, scale and unit label. It does not repaint, so
// the handlers call PaintRuler after it.
void TfrmRuler::SetResParams() {
    TResolutionChoice res = TResolutionChoice::None;
    if (menu1200dpi->Checked()) res = TResolutionChoice::dpi1200;
    else if (menu600dpi->Checked()) res = TResolutionChoice::dpi600;
    else if (menu300dpi->Checked()) res = TResolutionChoice::dpi300;
    else if (menu200dpi->Checked()) res = TResolutionChoice::dpi200;
    else if (menu72dpi->Checked()) res = TResolutionChoice::dpi72;
    else if (menuCustomResolution->Checked()) res = TResolutionChoice::Custom;
    // Pixels is the fallback when none of the three items below is checked.
    TUnitChoice unit = TUnitChoice::Pixels;
    if (menuCM->Checked()) unit = TUnitChoice::CM;
    else if (menuIN->Checked()) unit = TUnitChoice::IN;
    else if (menuCustomUnits->Checked()) unit = TUnitChoice::Custom;
    const TResParams p =
        ComputeResParams(unit, res, CustomResolution, CustomUnit, LangText(59), LangText(60), LangText(61));
    Resolution = p.Resolution;
    PixelsPerUnit = p.PixelsPerUnit;
    UnitLabel = p.UnitLabel;
}

void TfrmRuler::menuPixelsClick(TMenuItem*) {
    menuPixels->SetChecked(true);
    menuResolution->Enabled = false;
    SetResParams();
    PaintRuler();
    SetWinOrders();
}

// The item is checked first because SetResParams reads the checks, and the ruler is painted after
// both because it draws from the new PixelsPerUnit.
void TfrmRuler::menuUnitClick(TMenuItem* item) {
    item->SetChecked(true);
    menuResolution->Enabled = true;
    SetResParams();
    SetLanguage();
    PaintRuler();
    SetWinOrders();
}

void TfrmRuler::menuAnyResolutionClick(TMenuItem* item) {
    item->SetChecked(true);
    SetResParams();
    PaintRuler();
    SetWinOrders();
}

// Only the check changes: PaintParams reads it at the repaint, and the scale itself need not be
// computed again.
void TfrmRuler::menuScaleShowClick(TMenuItem*) {
    menuScaleShow->SetChecked(!menuScaleShow->Checked());
    PaintRuler();
    SetWinOrders();
}

// The scale's side: each pair is kept exclusive by its handlers.
void TfrmRuler::CheckScaleSide(TMenuItem* side, TMenuItem* partner) {
    // Both checks are set before the repaint. The painter tests Down and Right for the ticks but
    // Up and Left for the numbers, so with both of a pair checked the ticks and the numbers would
    // land on opposite edges. Clicking the side already checked leaves it checked.
    side->SetChecked(true);
    partner->SetChecked(false);
    PaintRuler();
}

void TfrmRuler::menuUpClick(TMenuItem*) { CheckScaleSide(menuUp, menuDown); }
void TfrmRuler::menuDownClick(TMenuItem*) { CheckScaleSide(menuDown, menuUp); }
void TfrmRuler::menuRightClick(TMenuItem*) { CheckScaleSide(menuRight, menuLeft); }
void TfrmRuler::menuLeftClick(TMenuItem*) { CheckScaleSide(menuLeft, menuRight); }

// Moves the start of the scale, so ticks and numbers are laid out anew by the repaint.
void TfrmRuler::menuNoOffsetClick(TMenuItem*) {
    menuNoOffset->SetChecked(!menuNoOffset->Checked());
    PaintRuler();
}
