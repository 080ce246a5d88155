// The current colour pair and the window's transparency.
#include "app/RulerUnit.h"
#include "render/CommonFunctions.h"

#include <QPixmap>

// The disabled item marks the current scheme, and its index is also its row in ColorSchemes, so
// both must keep the same order. With no item disabled the current pair stays as it was.
void TfrmRuler::SetColor() {
    for (int i = 0; i < ColorItems.size(); ++i)
        if (!ColorItems[i]->Enabled) {
            CurrentHighlight = ColorSchemes[size_t(i)].Highlight;
            CurrentShadow = ColorSchemes[size_t(i)].Shadow;
        }
}



// The first checked item in the chain decides. The fixed alphas are rounded, while the custom one
// is rounded down: 15 percent gives 217 from the menu item but 216 as a custom value.
void TfrmRuler::SetTransparency() {
    int alpha;
    if (Menu50Percent->Checked()) alpha = 128;
    else if (Menu40Percent->Checked()) alpha = 153;
    else if (Menu30Percent->Checked()) alpha = 179;
    else if (Menu15Percent->Checked()) alpha = 217;
    else if (Menu10Percent->Checked()) alpha = 230;
    else if (Menu5Percent->Checked()) alpha = 242;
    else if (MenuOpaque->Checked()) alpha = 255;
    else if (menuCustomTransparency->Checked()) alpha = CustomTransparencyAlpha(CustomTransparency);
    else {
        // With nothing checked, 20 percent is applied and checked here, before the loop below
        // turns check marks into Enabled flags.
        alpha = 204;
        Menu20Percent->SetChecked(true);
    }
    m_alpha = alpha;
    setWindowOpacity(alpha / 255.0);
    for (int i = 0; i < menuTransparency->Count(); ++i) {
        TMenuItem* item = menuTransparency->Items(i);
        item->Enabled = !item->Checked();
    }
    // Relies on the flags just set; a choice beyond the first nine entries leaves the submenu's
    // icon unchanged.
    for (int i = 0; i < std::min(9, menuTransparency->Count()); ++i)
        if (!menuTransparency->Items(i)->Enabled) menuTransparency->ImageIndex = menuTransparency->Items(i)->ImageIndex;
}

namespace {
QIcon schemeIcon(TColor32 highlight, TColor32 shadow) {
    TBitmap32 icon(16, 16);
    GradientFill(icon, shadow, highlight, false);
    return QIcon(QPixmap::fromImage(Bitmap32ToBitmap(icon)));
}
} // namespace

// Icons are drawn from the colours as they are now, so a changed row needs another call.
void TfrmRuler::GenerateColorIcons() {
    for (int i = 0; i < ColorItems.size(); ++i)
        ColorItems[i]->Bitmap = schemeIcon(ColorSchemes[size_t(i)].Highlight, ColorSchemes[size_t(i)].Shadow);
}

void TfrmRuler::GenerateMainColorIcon() { menuColorSubmenu->Bitmap = schemeIcon(CurrentHighlight, CurrentShadow); }

// The order matters: SetColor reads the Enabled flags set here, and the main icon reads the pair
// SetColor stores.
void TfrmRuler::AnyColorMenuClick(TMenuItem* sender) {
    for (TMenuItem* item : ColorItems) item->Enabled = item != sender;
    SetColor();
    GenerateMainColorIcon();
    PaintRuler();
    SetWinOrders();
}

// The check mark must be set first, since SetTransparency takes the choice from the menu and not
// from sender.
void TfrmRuler::AnyTransparencyClick(TMenuItem* sender) {
    sender->SetChecked(true);
    SetTransparency();
}

void TfrmRuler::MenuEmbossedClick(TMenuItem*) {
    PaintRuler();
    SetWinOrders();
}

void TfrmRuler::menuHideLogoClick(TMenuItem*) {
    menuHideLogo->SetChecked(!menuHideLogo->Checked());
    PaintRuler();
}
