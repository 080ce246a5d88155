/*
 * Assembles the information line from its inputs alone, appending one part after another to a
 * single string. The stick hints are tested last because they overwrite whatever was built before.
 */
#include "measure/InfoLine.h"

#include "lang/Languages.h"

QString ColorCode(quint32 color) {
    // The mask drops alpha and the padding keeps leading zeros: 0xFF00A0FF becomes #00A0FF.
    return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

QString InfoLineText(const InfoLineInputs& in) {
    QString text;
    if (in.showScale && in.scaleShown) {
        text = LangText(50) + QStringLiteral(": ") + in.unitLabel;
        if (!in.pixels) {
            // A custom resolution wins over a checked item's text; with neither, the unit stands
            // alone.
            if (in.customResolution)
                text +=
                    QStringLiteral(" @ ") + QString::number(in.customDpi) + QLatin1Char(' ') + LangText(56);
            else if (in.resolutionTextId >= 0)
                text += QStringLiteral(" @ ") + LangText(in.resolutionTextId);
        }
    }
    if (in.showMouse && !in.pointerHidden) {
        if (!text.isEmpty()) text += InfoSeparator;
        if (in.pointer)
            text += LangText(55) + QStringLiteral(": (%1, %2)").arg(in.pointer->x()).arg(in.pointer->y());
    }
    if (in.showRGB && !in.pointerHidden) {
        // Testing the text rather than the switches keeps a separator from opening the line.
        if (!text.isEmpty()) text += InfoSeparator;
        if (in.pointer && in.pixel) {
            const int r = (*in.pixel >> 16) & 0xFF, g = (*in.pixel >> 8) & 0xFF, b = *in.pixel & 0xFF;
            text += QStringLiteral("RGB: %1, %2, %3 (%4)").arg(r).arg(g).arg(b).arg(ColorCode(*in.pixel));
        }
    }
    if (in.showHints && in.sticking) {
        if (in.rulerTop <= in.monitorTop) text = LangText(207);
        // The sum is taken in 64 bits so that it cannot overflow. Touching is enough: top 1020 and
        // height 60 reach 1080 on a monitor of that height starting at 0.
        if (qint64(in.rulerTop) + in.rulerHeight >= qint64(in.monitorTop) + in.monitorHeight)
            text = LangText(206);
    }
    return text;
}
