#pragma once

// A ruler window in a fresh folder of its own, on a scripted desktop: the
// shipped language files lie beside its (pretend) executable.
#include "app/RulerUnit.h"
#include "lang/Languages.h"
#include "support/FakeDesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

struct RulerFixture {
    explicit RulerFixture(bool withLanguages = true, QVector<QRect> monitors = {QRect(0, 0, 1920, 1080)}) {
        fake.fakeMonitors = std::move(monitors);
        if (withLanguages) {
            const QDir src(QStringLiteral(SCALIMO_SOURCE_DIR "/resources/Languages"));
            QDir(dir.path()).mkdir(QStringLiteral("Languages"));
            for (const QString& f : src.entryList(QDir::Files))
                QFile::copy(src.filePath(f), dir.filePath(QStringLiteral("Languages/") + f));
        }
    }
    QString exePath() const { return dir.filePath(QStringLiteral("scalimo")); }
    QString iniPath() const { return dir.filePath(QStringLiteral("scalimo.ini")); }
    // The ruler with every window it makes at start-up, as after its first
    // frame; startOnly() leaves the later ones to the ruler.
    TfrmRuler& start() {
        startOnly().CreateLaterWindows();
        return *ruler;
    }
    TfrmRuler& startOnly() {
        ruler = std::make_unique<TfrmRuler>(*model, exePath());
        return *ruler;
    }

    QTemporaryDir dir;
    FakeDesktop fake;
    std::unique_ptr<RulerModel> model = std::make_unique<RulerModel>();
    std::unique_ptr<TfrmRuler> ruler;
    RulerMenu& m = model->menu;
    RulerState& s = model->state;
};
