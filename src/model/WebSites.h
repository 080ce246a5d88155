#pragma once

#include <QString>

// Base addresses of the product's sites (plain HTTP, no trailing slash).
inline const QString ProductSite = QStringLiteral("http://www.scalimo.example");
inline const QString ProductMirrorSite = QStringLiteral("http://mirror.scalimo.example");
inline const QString MakerSite = QStringLiteral("http://www.fennick.example");
