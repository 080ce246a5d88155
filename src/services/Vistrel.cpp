#include "services/Vistrel.h"

#include "lang/Languages.h"
#include "model/Product.h"
#include "platform/Desktop.h"
#include "services/WebLinks.h"
#include "services/unitDialog.h"

#include <QDir>
#include <QFileInfo>

QString ReadMagnifierPath() {
    return desktop().systemSetting(QStringLiteral("Fennick"), QStringLiteral("Vistrel"),
                                   QStringLiteral("Path"));
}

void LaunchVistrel(const QString& MagnifierPath, const QRect& owner) {
    // Only a full path names the program: a relative one would depend on the
    // folder the ruler was started in.
    if (QDir::isAbsolutePath(MagnifierPath)) {
        const Desktop::StartResult r =
            desktop().startProgram(MagnifierPath, {}, QFileInfo(MagnifierPath).absolutePath());
        if (r != Desktop::StartResult::NotFound) return;
    }
    if (ShowMessageDialog(QString::fromLatin1(ProductName), LangText(150), {LangText(163), LangText(164)},
                          DialogIconQuestion, owner) == 1)
        OpenProductPage(QStringLiteral("/download.htm"));
}
