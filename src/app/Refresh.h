#pragma once

#include <QFlags>

// The shared operations that bring the ruler and the precise tool up to
// date after a command. A command names what it touches; TfrmRuler::Refresh
// runs those operations, always in the order of this list, so that every
// command applies its changes the same way:
// scale parameters, size, colours, captions, place, the ruler's picture,
// the tool's place and pictures, transparency, the windows' stacking.
enum class RefreshPart : unsigned {
    ResParams = 1u << 0,         // SetResParams: pixels per unit, the unit's label
    Size = 1u << 1,              // SetSize: length and orientation on the active monitor
    Color = 1u << 2,             // SetColor: the current colour pair from the menu
    SchemeIcons = 1u << 3,       // GenerateColorIcons: the pictures of the colour items
    ColorIcon = 1u << 4,         // GenerateMainColorIcon: the colour submenu's picture
    Language = 1u << 5,          // SetLanguage: captions and fonts
    Center = 1u << 6,            // SetCenter: the ruler centred on its monitor
    Paint = 1u << 7,             // PaintRuler
    Reposition = 1u << 8,        // RepositionRuler where it stands: placement rules, a locked tool follows
    ZoomPictures = 1u << 9,      // both magnifiers' pictures painted again
    ZoomTexts = 1u << 10,        // both magnifiers' read-outs (DrawText)
    Transparency = 1u << 11,     // SetTransparency, then the magnifiers' (SetZoomTransparencies)
    ZoomTransparency = 1u << 12, // SetZoomTransparencies alone
    WinOrders = 1u << 13,        // SetWinOrders
};
Q_DECLARE_FLAGS(RefreshParts, RefreshPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(RefreshParts)

// A change of the scale's unit or resolution: new tick steps on the ruler
// and new figures in the read-outs.
inline constexpr RefreshParts ScaleRefresh =
    RefreshPart::ResParams | RefreshPart::Paint | RefreshPart::ZoomTexts | RefreshPart::WinOrders;
// The ruler moved to another monitor or turned: new size, colours for the
// new orientation, a new place.
inline constexpr RefreshParts PlacementRefresh = RefreshPart::Size | RefreshPart::Color |
                                                 RefreshPart::Center | RefreshPart::Paint |
                                                 RefreshPart::WinOrders;
