/*
 * Builds the copied text of a point and of a measurement, and the notice shown afterwards, taking
 * distances and angle from the read-out rows so that no second formatting exists here.
 */
#include "measure/CopyText.h"

#include "lang/Languages.h"
#include "measure/PreciseTool.h"

QString PointText(QPoint p) {
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

QString MeasurementText(QPoint p1, QPoint p2, double pixelsPerUnit, bool pixels, const QString& unitLabel) {
    // The values of the read-outs' rows dX, dY, D and the angle.
    const ReadOutRows rows = ReadOutTexts(p1, p1, p2, pixelsPerUnit, pixels, unitLabel);
    // Rows 0 and 1 hold a single point's own X and Y, so the distances and the angle start at
    // index 2.
    return QStringLiteral("%1 \u2013 %2: dX %3, dY %4, D %5, %6")
        .arg(PointText(p1), PointText(p2), rows[2].value, rows[3].value, rows[4].value, rows[5].value);
}

QString CopyNoticeText(const QString& copied) {
    if (copied.isEmpty()) return LangText(231);
    return LangText(230) + QLatin1Char('\n') + copied;
}
