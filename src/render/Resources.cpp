/*
 * Registers the compiled-in resources and decodes the logo from them.
 */
#include "render/Resources.h"

#include <QImageReader>
#include <QtGlobal>

static void initCompiledResources() {
    Q_INIT_RESOURCE(resources);
}

void InitResources() {
    static const bool done = (initCompiledResources(), true);
    Q_UNUSED(done);
}

QImage LogoPicture() {
    InitResources();
    QImageReader reader(QStringLiteral(":/logo.bmp"), "bmp");
    reader.setAutoDetectImageFormat(false);
    // A failed read gives a null image, which convertToFormat returns as null.
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}
