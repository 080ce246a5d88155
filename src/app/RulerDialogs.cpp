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

#include <QFileInfo>

void TfrmRuler::CreateDialogs() {
    frmMultiMonSetup = std::make_unique<TfrmMultiMonSetup>(m_model, *this, m_exePath);
    frmCustomize = std::make_unique<TfrmCustomize>(m_model, *this, m_exePath);
}

// The open dialogs stay above the ruler, which is a topmost window and would
// otherwise cover the middle of a dialog centred on the same monitor.
void TfrmRuler::RaiseOpenDialogs() {
    for (QWidget* d :
         {static_cast<QWidget*>(frmMultiMonSetup.get()), static_cast<QWidget*>(frmCustomize.get())})
        if (d && d->isVisible()) desktop().raiseTopmost(d);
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
    const QString help = HelpFileName(m_exePath) + QStringLiteral("::2B_Behavior.htm#Multiple");
    const int answer = ShowMessageDialogEx(
        QString::fromLatin1(ProductName), LangText(208) + QStringLiteral("\r\r") + LangText(209),
        {LangText(100), LangText(101), LangText(84)}, help, 3, true, DialogIconInformation, RulerRect());
    if (answer == 1) showDialog(frmMultiMonSetup.get());
}

void TfrmRuler::ApplyCustomSettings() {
    SetSize();
    SetColor();
    GenerateColorIcons();
    GenerateMainColorIcon();
    SetLanguage();
    SetResParams();
    PaintRuler();
    PaintZooms();
    DrawZoomTexts();
    SetTransparency();
    SetZoomTransparencies();
    SetWinOrders();
}

void TfrmRuler::ApplyMonitorTable() {
    ShowMonitorMenuItems();
}
