// The current colour pair, the menu's colour pictures and the window's
// transparency.
#include "app/RulerUnit.h"
#include "platform/UiScale.h"
#include "render/CommonFunctions.h"
#include "render/LazyIcon.h"

#include <QPixmap>

// Applies the menu's choices of colour, transparency and look to the ruler. The click handlers
// tell Refresh which parts depend on the choice, and it calls the setters here in a fixed order:
// SetColor runs before GenerateMainColorIcon, which reads the current pair from m_state.
void TfrmRuler::SetColor() {
    m_model.SetColor();
}

void TfrmRuler::SetTransparency() {
    // Kept in m_alpha because SetZoomTransparencies reuses it for the magnifiers; an alpha of 51
    // gives the window an opacity of 0.2.
    m_alpha = m_model.TransparencyAlpha();
    setWindowOpacity(m_alpha / 255.0);
}

namespace {
QIcon schemeIcon(TColor32 highlight, TColor32 shadow) {
    // Drawn at the size the menu asks for at its interface scale.
    return ScalableLazyIcon([highlight, shadow](double s) {
        TBitmap32 icon(ScalePx(16, s), ScalePx(16, s));
        GradientFill(icon, shadow, highlight, false);
        return QPixmap::fromImage(Bitmap32ToBitmap(icon));
    });
}
} // namespace

void TfrmRuler::GenerateColorIcons() {
    for (int i = 0; i < m_menu.ColorItems.size(); ++i) {
        // Items and schemes are matched by position, so ColorSchemes needs an entry for every
        // colour item, in the same order.
        const TColorScheme& s = m_state.ColorSchemes[size_t(i)];
        m_menu.ColorItems[i]->Bitmap = schemeIcon(s.Highlight, s.Shadow);
    }
}

void TfrmRuler::GenerateMainColorIcon() {
    m_menu.menuColorSubmenu->Bitmap = schemeIcon(m_state.CurrentHighlight, m_state.CurrentShadow);
}

void TfrmRuler::AnyColorMenuClick(MenuItem* sender) {
    // The position in ColorItems is the selection, so sender must be one of those items.
    m_menu.SelectColor(int(m_menu.ColorItems.indexOf(sender)));
    Refresh(RefreshPart::Color | RefreshPart::ColorIcon | RefreshPart::Paint | RefreshPart::ZoomPictures |
            RefreshPart::ZoomTexts | RefreshPart::WinOrders);
}

void TfrmRuler::AnyTransparencyClick(MenuItem* sender) {
    sender->SetChecked(true);
    Refresh(RefreshPart::Transparency);
}

void TfrmRuler::MenuEmbossedClick(MenuItem*) {
    Refresh(RefreshPart::Paint | RefreshPart::ZoomPictures | RefreshPart::WinOrders);
}

void TfrmRuler::menuHideLogoClick(MenuItem*) {
    m_menu.menuHideLogo->SetChecked(!m_menu.menuHideLogo->Checked());
    Refresh(RefreshPart::Paint);
}
