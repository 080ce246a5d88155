#pragma once

#include <QIcon>
#include <QList>

// The pictures of the menu's image list, drawn when first shown: 0-8 the
// transparency levels (opaque, 5 % ... 50 %, custom), 9 the English flag,
// 10-12 spare, 13 the magnifier. Language flags are appended after them.
QList<QIcon> CreateMenuIcons();

constexpr int EnglishFlagImage = 9;
constexpr int MagnifierImage = 13;
constexpr int BuiltInMenuImages = 14;
