// The one refresh order of the ruler window (see Refresh.h).
#include "app/RulerUnit.h"

// Runs the requested parts in one fixed order, whatever the order of the flags. Values come before
// their users: SetColor precedes the submenu icon and painting, and SetSize precedes centring and
// painting.
void TfrmRuler::Refresh(RefreshParts parts) {
    if (parts & RefreshPart::ResParams) SetResParams();
    if (parts & RefreshPart::Size) SetSize();
    if (parts & RefreshPart::Color) SetColor();
    if (parts & RefreshPart::SchemeIcons) GenerateColorIcons();
    if (parts & RefreshPart::ColorIcon) GenerateMainColorIcon();
    if (parts & RefreshPart::Language) SetLanguage();
    if (parts & RefreshPart::Center) SetCenter();
    if (parts & RefreshPart::Paint) PaintRuler();
    if (parts & RefreshPart::Reposition) RepositionRuler(x(), y());
    if (parts & RefreshPart::ZoomPictures) PaintZooms();
    if (parts & RefreshPart::ZoomTexts) DrawZoomTexts();
    if (parts & RefreshPart::Transparency) SetTransparency();
    // Follows SetTransparency, since the magnifiers take their opacity from the m_alpha it stores.
    if (parts & (RefreshPart::Transparency | RefreshPart::ZoomTransparency)) SetZoomTransparencies();
    if (parts & RefreshPart::WinOrders) SetWinOrders();
}
