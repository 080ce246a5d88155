#include "lang/Languages.h"

// Minimal table until the full text table lands.
QString LangText(int id) {
    switch (id) {
    case 59: return QStringLiteral("px");
    case 60: return QStringLiteral("cm");
    case 61: return QStringLiteral("in");
    default: return QString();
    }
}
