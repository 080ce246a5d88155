// The two dialogs of the ruler window: custom settings and the monitors
// configuration with the warning before it, and what the ruler does when
// they store their values.
#include "app/RulerUnit.h"
#include "customize/CustomizeUnit.h"
#include "lang/Languages.h"
#include "model/Product.h"
#include "monitors/MultiMonSetupUnit.h"
#include "platform/Desktop.h"
#include "services/Help.h"
#include "services/unitDialog.h"

#include <QApplication>
#include <QFileInfo>

void TfrmRuler::CreateDialogs() {
    frmMultiMonSetup = std::make_unique<TfrmMultiMonSetup>(m_model, *this);
    frmCustomize = std::make_unique<TfrmCustomize>(m_model, *this);
}

// Every window the user must read (the about box, both dialogs, message
// boxes, a notice) lies above the ruler and the precise tool, which are
// topmost and would otherwise cover the middle of a window centred on the
// same monitor; the innermost modal one above the others, and an open popup
// menu above everything.
void TfrmRuler::RaiseReadableWindows() {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* popup = QApplication::activePopupWidget();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Windows the window manager never sees (the tray's icon) stay put.
        if (w == modal || w == popup || !w->isVisible() || w->windowFlags() & Qt::BypassWindowManagerHint)
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Window || type == Qt::Dialog || type == Qt::ToolTip) desktop().raiseTopmost(w);
    }
    if (modal && modal->isVisible()) desktop().raiseTopmost(modal);
    if (popup && popup->isVisible()) desktop().raiseTopmost(popup);
}

namespace {
void showDialog(QWidget* dialog) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
} // namespace

void TfrmRuler::menuCustomizeClick(MenuItem*) {
    // Without waiting: the ruler stays usable while the dialog is open.
    showDialog(frmCustomize.get());
}

void TfrmRuler::menuManualConfigClick(MenuItem*) {
    // The help folder found beside the program or in the installed data.
    const QString help = HelpFileName(m_exePath) + QStringLiteral("::") + QLatin1String(HelpTopicMonitors);
    const int answer = ShowMessageDialogEx({.Caption = QString::fromLatin1(ProductName),
                                            .Message = LangText(208) + QStringLiteral("\r\r") + LangText(209),
                                            .Buttons = {LangText(100), LangText(101), LangText(84)},
                                            .HelpReference = help,
                                            .HelpButton = 3,
                                            .Icon = DialogIconInformation,
                                            .Owner = RulerRect()});
    if (answer == 1) showDialog(frmMultiMonSetup.get());
}

void TfrmRuler::ApplyCustomSettings() {
    // Every custom value: the unit, resolution, size, transparency and colours.
    Refresh(ScaleRefresh | RefreshPart::Size | RefreshPart::Color | RefreshPart::SchemeIcons |
            RefreshPart::ColorIcon | RefreshPart::Language | RefreshPart::ZoomPictures |
            RefreshPart::Transparency);
}

void TfrmRuler::ApplyMonitorTable() {
    ShowMonitorMenuItems();
}
