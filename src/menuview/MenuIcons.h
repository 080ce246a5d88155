#pragma once

#include <QIcon>
#include <QList>

// The menu's built-in pictures, the first BuiltInMenuImages entries of the
// image list that MenuItem::ImageIndex refers to: 0-8 the transparency levels
// (opaque, 5 % ... 50 %, custom), 9 the English flag, 10-12 spare, 13 the
// magnifier. Each is drawn when first shown. One list for the process, made
// at the first call and let go with the application.
const QList<QIcon>& BuiltInMenuIcons();
