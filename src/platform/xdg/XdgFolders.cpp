#include "platform/xdg/XdgFolders.h"

#include "platform/GlyphCopies.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSettings>
#include <QStringList>

QString xdgSystemSetting(const QString& organization, const QString& application, const QString& key) {
    // /etc/xdg/<organization>/<application>.conf here; the registry's
    // machine-wide key on Windows.
    const QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, organization, application);
    return settings.value(key).toString();
}

QList<QByteArray> systemFontsData() {
    QList<QByteArray> fonts;
    const QStringList dirs = {"/usr/share/wine/fonts", "/usr/share/fonts/truetype/wine"};
    for (const QString& dir : dirs)
        for (const char* f : {"tahoma.ttf", "tahomabd.ttf"}) {
            // Registered from memory: the bitmaps of its copied letters are
            // spaced as the originals (see SpaceCopiesAsOriginals).
            QFile file(QDir(dir).filePath(QString::fromLatin1(f)));
            if (file.open(QIODevice::ReadOnly)) fonts << SpaceCopiesAsOriginals(file.readAll());
        }
    return fonts;
}

void registerFontsData(const QList<QByteArray>& fonts) {
    for (const QByteArray& font : fonts)
        QFontDatabase::addApplicationFontFromData(font);
}
