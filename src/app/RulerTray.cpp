// Minimising the ruler to the notification area and bringing it back. On a
// desktop without one the command is not offered, so the ruler is never
// hidden with no way back.
#include "app/RulerUnit.h"
#include "menuview/MenuView.h"
#include "model/Product.h"
#include "platform/Desktop.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>

namespace {
// The program's icon: the ruler's gradient with its tick marks.
QIcon programIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QLinearGradient g(0, 8, 0, 24);
    g.setColorAt(0, QColor(0xF0, 0xF0, 0xF0));
    g.setColorAt(1, QColor(0x80, 0x80, 0x80));
    p.fillRect(QRect(0, 8, 32, 16), g);
    p.setPen(Qt::black);
    p.drawRect(QRect(0, 8, 31, 15));
    for (int x = 3; x < 32; x += 4)
        p.drawLine(x, 9, x, x % 8 == 3 ? 16 : 13);
    return QIcon(pm);
}
} // namespace

void TfrmRuler::CreateTrayIcon() {
    if (m_trayIcon) return;
    m_trayIcon = new QSystemTrayIcon(programIcon(), this);
    m_trayIcon->setToolTip(
        QStringLiteral("%1 %2").arg(QLatin1String(ProductName), QLatin1String(ProductVersion)));
    SetTrayMenu();
    // Qt places this menu itself and may still name a removed screen (see
    // MenuView): it is made again, not only its submenus.
    connect(qApp, &QGuiApplication::screenRemoved, m_trayIcon, [this] { SetTrayMenu(); });
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger) TrayIconClick();
    });
    UpdateTrayItem();
    // While the ruler waits in the tray, the tray going away (its program
    // ended or crashed) must not leave the program with no window at all.
    m_trayWatch.setInterval(TrayWatchInterval);
    connect(&m_trayWatch, &QTimer::timeout, this, [this] {
        if (m_state.TrayIconVisible && !desktop().trayAvailable()) menuTrayRestoreClick(nullptr);
    });
    if (m_state.TrayIconVisible) {
        m_trayIcon->show();
        m_trayWatch.start();
    }
}

void TfrmRuler::SetTrayMenu() {
    QMenu* old = m_trayIcon->contextMenu();
    auto* menu = new QMenu(this);
    // Filled before it is handed over, and kept up to date from then on
    // (UpdateTrayMenu): where the icon is a StatusNotifierItem, Qt exports
    // the menu's actions on the session bus, and a host may read them
    // without asking first, so the menu's own "about to show" may never come.
    BuildQMenu(m_menu.TrayMenu, *menu, m_menu.LanguageIcons);
    m_trayIcon->setContextMenu(menu);
    if (old) {
        old->hide();
        old->deleteLater();
    }
}

void TfrmRuler::UpdateTrayMenu() {
    if (m_trayIcon && m_trayIcon->contextMenu())
        BuildQMenu(m_menu.TrayMenu, *m_trayIcon->contextMenu(), m_menu.LanguageIcons);
}

void TfrmRuler::UpdateTrayItem() {
    m_menu.menuMinimize->Enabled = desktop().trayAvailable();
}

void TfrmRuler::menuMinimizeClick(MenuItem*) {
    if (!desktop().trayAvailable()) return; // nothing could bring the ruler back
    if (m_menu.menuPreciseMinimize->Checked() && m_tool) m_tool->HideMagnifiers();
    hide();
    m_state.TrayIconVisible = true;
    m_trayIcon->show();
    m_trayWatch.start();
}

void TfrmRuler::TrayIconClick() {
    menuTrayRestoreClick(nullptr);
}

void TfrmRuler::menuTrayRestoreClick(MenuItem*) {
    m_trayWatch.stop();
    m_trayIcon->hide();
    m_state.TrayIconVisible = false;
    desktop().showTopmost(this);
    if (m_menu.menuPreciseShow->Checked() && m_tool) m_tool->ShowMagnifiers();
    SetWinOrders();
}
