#include "render/ColorSchemes.h"

TColorSchemes DefaultColorSchemes() {
    return {{
        {0xFFFFFFFF, 0xFF808080}, // White
        {0xFFFF6060, 0xFF800000}, // Red
        {0xFFFFC000, 0xFFA05000}, // Orange
        {0xFFFFFF00, 0xFF808000}, // Yellow
        {0xFF60FF60, 0xFF008000}, // Green
        {0xFF00FFE0, 0xFF008070}, // Cyan
        {0xFF00C0FF, 0xFF0050A0}, // Blue
        {0xFFFFA0FF, 0xFFA030A0}, // Magenta
        {0xFFFFFFFF, 0xFF406080}, // Glacier
        {0xFFFFD000, 0xFFA00000}, // Volcano
        {0xFFFFE0B0, 0xFF804000}, // Wood
        {0xFFFFFF80, 0xFF806020}, // Gold
        {0xFFD0FF00, 0xFF008000}, // Lemon
        {0xFFA0E0FF, 0xFF006090}, // Adriatic Sea
        {0xFFFFFFFF, 0xFFC030F0}, // Baby Doll
        {0xFFFFFFFF, 0xFF000000}, // Custom Color
    }};
}
