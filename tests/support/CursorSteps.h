#pragma once

// The steps of the cursor keys, the same for the ruler and a magnifier: one
// pixel, five with Shift, ten with Ctrl, twenty with Alt. Adds the columns
// "modifiers" and "dx" and these rows; a test adds its own Ctrl+Shift row.
#include <QtTest>

inline void addCursorStepRows() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("dx");
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("shift") << int(Qt::ShiftModifier) << 5;
    QTest::newRow("ctrl") << int(Qt::ControlModifier) << 10;
    QTest::newRow("alt") << int(Qt::AltModifier) << 20;
}
