#pragma once

// What the copy commands put on the clipboard, and the notice that says so.
// Ctrl+Shift+C copies a colour, Ctrl+Shift+D the measurement of the precise
// tool (the pointer's place without it); both in the forms the information
// line and the read-outs show.
#include <QPoint>
#include <QString>

// A point as the information line shows it: "(812, 403)".
QString PointText(QPoint p);

// Both targets, then the horizontal, vertical and straight distance and the
// angle, as the read-outs show them (the ruler's unit, the read-outs'
// decimals): "(812, 403) – (1112, 403): dX 300 px, dY 0 px, D 300 px, 0.0°".
QString MeasurementText(QPoint p1, QPoint p2, double pixelsPerUnit, bool pixels, const QString& unitLabel);

// The notice after a copy, in the current language: text 230 and, on the
// next line, what was copied; text 231 when nothing could be (an empty
// `copied`).
QString CopyNoticeText(const QString& copied);
