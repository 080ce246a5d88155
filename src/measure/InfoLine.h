#pragma once

#include <QPoint>
#include <QString>
#include <optional>

// What the information line is built from: the four switches, the scale in
// use, what the desktop said about the pointer (nothing when a read
// failed), and the places that decide the stick hints.
struct InfoLineInputs {
    bool showScale = true, showMouse = true, showRGB = true, showHints = true;

    bool scaleShown = false;   // menuScaleShow
    bool pixels = true;        // menuPixels
    int resolutionTextId = -1; // text of the checked resolution item; -1 for none
    bool customResolution = false;
    int customDpi = 150;
    QString unitLabel;

    std::optional<QPoint> pointer;
    std::optional<unsigned> pixel; // 0xAARRGGBB
    // The pointer lies where the desktop cannot see it (a Wayland desktop
    // over another program's window): no read failed, there is nothing to
    // show, so the mouse and colour parts go with their separators.
    bool pointerHidden = false;

    bool sticking = false; // menuStickToMouse
    int rulerTop = 0, rulerHeight = 60;
    int monitorTop = 0, monitorHeight = 1080;
};

// The separator between the parts: space, bullet, space.
inline constexpr QStringView InfoSeparator = u" \u2022 ";

// Where the line's text lies on the unturned ruler: its left edge, and its
// top row beside a scale on the lower edge ("Down") or on the upper one.
inline constexpr int InfoLineLeft = 16;
inline constexpr int InfoLineTopScaleDown = 9;
inline constexpr int InfoLineTopScaleUp = 35;

// A colour as the line shows it: "#" and red, green and blue in two
// upper-case hexadecimal digits each, from 0x..RRGGBB.
QString ColorCode(quint32 color);

// The line's text: scale, mouse and colour parts in that order, joined by
// InfoSeparator; a part whose read failed is left out (a separator already
// written stays), and a hidden pointer leaves out both of its parts and their
// separators. While the ruler sticks to the pointer and touches the
// monitor's top or bottom, the hint replaces the whole line (the bottom's
// when both hold).
QString InfoLineText(const InfoLineInputs& in);
