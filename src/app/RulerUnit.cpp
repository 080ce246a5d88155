#include "app/RulerUnit.h"

#include "customize/CustomizeUnit.h"
#include "lang/Languages.h"
#include "menuview/MenuView.h"
#include "model/Product.h"
#include "model/ProgramFiles.h"
#include "monitors/MultiMonSetupUnit.h"
#include "platform/Desktop.h"
#include "platform/ProgramPath.h"
#include "render/Resources.h"
#include "services/AboutUnit.h"
#include "services/Notice.h"
#include "services/Vistrel.h"
#include "services/unitDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

TfrmRuler::TfrmRuler(RulerModel& model, const QString& exePath, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), m_model(model),
      m_menu(model.menu), m_state(model.state), m_exePath(exePath.isEmpty() ? programFilePath() : exePath),
      m_exeDir(QFileInfo(m_exePath).absolutePath()), m_settingsFile(::SettingsFileName(m_exePath)) {
    setWindowTitle(QString::fromLatin1(ProductName));
    setAttribute(Qt::WA_QuitOnClose, false); // closing runs the shutdown sequence and quits explicitly
    setFocusPolicy(Qt::StrongFocus);
    RulerImage = new Image32(this);
    RulerImage->move(0, 0);
    RulerImage->setContextMenuPolicy(Qt::NoContextMenu);
    // Shown at the end of the constructor, once the window is mapped: the
    // first widget shown sets up accessibility, which connects to the session
    // bus (tens of milliseconds when there is none to find), and a child shown
    // with the window is shown before the window is mapped.
    RulerImage->hide();
    connect(RulerImage, &Image32::MouseDown, this, &TfrmRuler::RulerImageMouseDown);
    connect(RulerImage, &Image32::MouseMove, this, &TfrmRuler::RulerImageMouseMove);
    connect(RulerImage, &Image32::MouseUp, this, &TfrmRuler::RulerImageMouseUp);
    connect(RulerImage, &Image32::DblClick, this, [this](QMouseEvent* e) {
        if (e->button() != Qt::LeftButton) return;
        m_pendingClick.stop();
        m_inDoubleClick = true;
        m_state.Dragging = false;
        RulerImageDblClick();
    });
    m_pendingClick.setSingleShot(true);
    m_pendingClick.setInterval(QApplication::doubleClickInterval());
    connect(&m_pendingClick, &QTimer::timeout, this, [this] { RulerImageClick(m_logoClickPending); });
    InitResources();
    LogoImage = LogoPicture();

    StickTimer.setInterval(StickInterval);
    HintTimer.setInterval(HintInterval);
    PMTLInesRefresh.setInterval(BlinkInterval);
    OnlineCheckTimer.setInterval(OnlineCheckPollInterval);
    connect(&StickTimer, &QTimer::timeout, this, &TfrmRuler::StickTimerTimer);
    connect(&HintTimer, &QTimer::timeout, this, &TfrmRuler::HintTimerTimer);
    connect(&PMTLInesRefresh, &QTimer::timeout, this, &TfrmRuler::PMTLInesRefreshTimer);

    FormCreate();
    // The window manager maps the ruler while the picture is shown.
    desktop().sendRequests();
    RulerImage->show();
    if (isVisible())
        RulerImage->installEventFilter(this); // the rest after the first frame
    else
        CreateLaterWindows();
}

void TfrmRuler::CreateLaterWindows() {
    if (m_tool) return;
    RulerImage->removeEventFilter(this);
    CreateTrayIcon();
    CreateToolWindows();
    // Started in the tray: the tool goes with the ruler when so chosen.
    if (m_state.TrayIconVisible && m_menu.menuPreciseMinimize->Checked()) m_tool->HideMagnifiers();
    CreateDialogs();
    // From now on the timers may wait for reports of change.
    m_watchStarted = true;
    UpdateChangeWatch();
}

bool TfrmRuler::eventFilter(QObject* watched, QEvent* e) {
    // Once the first frame is painted and on its way to the screen.
    if (watched == RulerImage && e->type() == QEvent::Paint) {
        RulerImage->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (!m_shutDown) CreateLaterWindows();
        });
    }
    return QWidget::eventFilter(watched, e);
}

TfrmRuler::~TfrmRuler() {
    desktop().onScreenCastTokenChanged({});
    FormDestroy();
    // Before the windows it puts in order on closing go.
    m_about.reset();
}

void TfrmRuler::FormCreate() {
    m_state.Dragging = false;
    BindMenuHandlers();
    LoadLanguages(FindDataFolder(m_exePath, QStringLiteral("Languages")) + QLatin1Char('/'));
    m_menu.BuildLanguageMenu();
    for (MenuItem* item : m_menu.LanguageItems)
        item->OnClick = [this](MenuItem* sender) { menuAnyLangClick(sender); };
    MagnifierPath = ReadMagnifierPath();

    const QString settings = SettingsFileName();
    m_settingsExisted = QFileInfo::exists(settings);
    m_state.StartupCheckByDefault = !RunsInstalled(m_exePath) || SCALIMO_INSTALLED_STARTUP_CHECK;
    ReadSettings(m_model, IniFile(settings), desktop().monitors());
    // The desktop keeps only a token that the portal could have given, and
    // tells the state of each new one, which the settings file then keeps.
    desktop().setScreenCastToken(m_state.ScreenCastToken);
    m_state.ScreenCastToken = desktop().screenCastToken();
    desktop().onScreenCastTokenChanged(
        [&state = m_state](const QString& token) { state.ScreenCastToken = token; });
    // A program that ended in the tray starts there, if there is a tray.
    // Otherwise the icon comes with the later windows: making it looks for
    // a tray on the session bus, which the ruler need not wait for.
    m_state.TrayIconVisible = m_state.StoredMinimized && desktop().trayAvailable();
    if (m_state.TrayIconVisible) CreateTrayIcon();

    m_state.LogoClicked = false;
    m_state.Resized = false;

    InfoLayer = RulerImage->AddLayer();
    InfoLayer->Bitmap.OuterColor = 0;
    InfoLayer->Bitmap.SetFont(InfoLineFont());
    LogoLayer = RulerImage->AddLayer();

    SetResParams();
    GenerateColorIcons();
    SetTransparency();
    SetSize();
    SetColor();
    GenerateMainColorIcon();
    PaintRuler();
    SetCenter();
    SetLanguage();
    if (m_state.TrayIconVisible)
        m_trayIcon->showMessage(m_trayIcon->toolTip(), LangText(201), QSystemTrayIcon::Information, 10000);
    SetStick();
    const RulerMenu& m = m_menu;
    if (m.menuInfoScale->Checked() || m.menuInfoMouse->Checked() || m.menuInfoRGB->Checked() ||
        m.menuInfoHints->Checked())
        HintTimer.start();

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { SetWinOrders(); });
    // Without a window manager nothing else keeps the windows on top.
    desktop().watchStacking([this] { SetWinOrders(); });
    // Screens come and go in bursts (one event per output): look once after
    // the burst.
    const auto monitorsChanged = [this] {
        if (m_monitorCheckPending) return;
        m_monitorCheckPending = true;
        QTimer::singleShot(0, this, [this] {
            m_monitorCheckPending = false;
            MonitorsChanged();
        });
    };
    const auto watchScreen = [this, monitorsChanged](QScreen* s) {
        connect(s, &QScreen::geometryChanged, this, monitorsChanged);
    };
    for (QScreen* s : QGuiApplication::screens())
        watchScreen(s);
    connect(qApp, &QGuiApplication::screenAdded, this, [watchScreen, monitorsChanged](QScreen* s) {
        watchScreen(s);
        monitorsChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, monitorsChanged);

    if (m.menuStartupCheck->Checked()) StartOnlineCheck(false);
}

// The tree is built by the model without handlers; here each item gets the
// window's command.
void TfrmRuler::BindMenuHandlers() {
    const auto bind = [this](MenuItem* item, void (TfrmRuler::*handler)(MenuItem*)) {
        item->OnClick = [this, handler](MenuItem* sender) { (this->*handler)(sender); };
    };
    RulerMenu& m = m_menu;
    m.menuDragToCenter->OnClick = [this](MenuItem*) { SetCenter(); };
    bind(m.menuBoundToScreen, &TfrmRuler::menuBoundToScreenClick);
    bind(m.menuStickToMouse, &TfrmRuler::menuStickToMouseClick);
    for (const RadioRow<SizeChoice>& r : m.Sizes.Rows())
        bind(r.item, &TfrmRuler::AnySizeClick);
    bind(m.menuRotate, &TfrmRuler::menuRotateClick);
    for (MenuItem* info : {m.menuInfoScale, m.menuInfoMouse, m.menuInfoRGB, m.menuInfoHints})
        bind(info, &TfrmRuler::AnyInfoClick);
    for (const RadioRow<int>& r : m.Monitors.Rows())
        bind(r.item, &TfrmRuler::AnyMonitorItemClick);
    bind(m.menuReset, &TfrmRuler::menuResetClick);
    // Choosing a double-click action only selects it.
    for (const RadioRow<DoubleClickAction>& r : m.DoubleClick.Rows())
        r.item->OnClick = [](MenuItem* sender) { sender->SetChecked(true); };
    bind(m.menuScaleShow, &TfrmRuler::menuScaleShowClick);
    bind(m.menuPixels, &TfrmRuler::menuPixelsClick);
    for (MenuItem* unit : {m.menuCM, m.menuIN, m.menuCustomUnits})
        bind(unit, &TfrmRuler::menuUnitClick);
    for (const RadioRow<int>& r : m.Resolutions.Rows())
        bind(r.item, &TfrmRuler::menuAnyResolutionClick);
    bind(m.menuUp, &TfrmRuler::menuUpClick);
    bind(m.menuDown, &TfrmRuler::menuDownClick);
    bind(m.menuRight, &TfrmRuler::menuRightClick);
    bind(m.menuLeft, &TfrmRuler::menuLeftClick);
    bind(m.menuNoOffset, &TfrmRuler::menuNoOffsetClick);
    for (const RadioRow<int>& r : m.Transparencies.Rows())
        bind(r.item, &TfrmRuler::AnyTransparencyClick);
    for (MenuItem* color : m.ColorItems)
        bind(color, &TfrmRuler::AnyColorMenuClick);
    bind(m.MenuEmbossed, &TfrmRuler::MenuEmbossedClick);
    bind(m.menuHideLogo, &TfrmRuler::menuHideLogoClick);
    bind(m.menuAdvanced, &TfrmRuler::menuAdvancedClick);
    bind(m.menuEN, &TfrmRuler::menuAnyLangClick);
    bind(m.menuMore, &TfrmRuler::menuMoreClick);
    bind(m.menuCustomize, &TfrmRuler::menuCustomizeClick);
    bind(m.menuManualConfig, &TfrmRuler::menuManualConfigClick);
    bind(m.menuExit, &TfrmRuler::menuExitClick);
    bind(m.MenuTrayExit, &TfrmRuler::menuExitClick);
    bind(m.menuMinimize, &TfrmRuler::menuMinimizeClick);
    bind(m.menuTrayRestore, &TfrmRuler::menuTrayRestoreClick);
    bind(m.menuPreciseShow, &TfrmRuler::menuPreciseShowClick);
    bind(m.menuPreciseLock, &TfrmRuler::menuPreciseLockClick);
    for (const RadioRow<ZoomSize>& r : m.PreciseSizes.Rows())
        bind(r.item, &TfrmRuler::AnyPreciseSizeClick);
    bind(m.menuPreciseTransparency, &TfrmRuler::menuPreciseTransparencyClick);
    BindShellHandlers();
}

QString TfrmRuler::SettingsFileName() const {
    return m_settingsFile;
}

std::optional<SettingsSaveError> TfrmRuler::WriteSettings() {
    return SaveSettingsFile(m_model, SettingsFileName());
}

void TfrmRuler::CommitData() {
    if (const auto failed = WriteSettings())
        qWarning("%s: %s", qPrintable(failed->Message()), qPrintable(failed->reason));
}

void TfrmRuler::FormDestroy(ExitReport report) {
    if (m_shutDown) return;
    m_shutDown = true;
    if (m_watchedKinds) desktop().watchChanges(0, {});
    m_watchedKinds = 0;
    desktop().watchStacking({});
    StickTimer.stop();
    HintTimer.stop();
    PMTLInesRefresh.stop();
    OnlineCheckTimer.stop();
    if (m_menu.menuPreciseShow->Checked() && m_tool) m_tool->HideAll();
    if (frmNotice) frmNotice->hide();
    StopOnlineCheck();
    if (const auto failed = WriteSettings()) {
        qWarning("%s: %s", qPrintable(failed->Message()), qPrintable(failed->reason));
        if (report == ExitReport::Dialog) ShowProductMessage(failed->Message(), DialogIconError, RulerRect());
    }
    if (RulerImage) RulerImage->FreeLayers();
    InfoLayer = LogoLayer = nullptr;
}

void TfrmRuler::SetWinOrders() {
    if (isVisible()) desktop().raiseTopmost(this);
    if (m_menu.menuPreciseShow->Checked() && m_tool) m_tool->Stack();
    RaiseReadableWindows();
}

void TfrmRuler::menuExitClick(MenuItem*) {
    close();
}

void TfrmRuler::closeEvent(QCloseEvent* e) {
    // Closed by the user (Exit, Alt+F4): someone is there to read a failure.
    FormDestroy(ExitReport::Dialog);
    e->accept();
    QCoreApplication::quit();
}

void TfrmRuler::keyPressEvent(QKeyEvent* e) {
    const QKeySequence key(e->keyCombination());
    if (m_shutDown) return;
    CreateLaterWindows();
    UpdateTrayItem();
    if (DispatchShortCut(m_menu.RightMenu, key) || RunKeyCommand(e->keyCombination(), this)) {
        e->accept();
        return;
    }
    FormKeyDown(e);
    QWidget::keyPressEvent(e);
}

namespace {
// A window of the program besides the ruler that the window manager stacks
// (not a popup menu, not the tray's icon) is shown.
bool OtherWindowShown(const QWidget* ruler) {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != ruler && w->isVisible() && w->windowType() != Qt::Popup &&
            !(w->windowFlags() & Qt::BypassWindowManagerHint))
            return true;
    return false;
}
} // namespace

void TfrmRuler::PopupRightMenu(QPoint globalPos) {
    if (m_shutDown) return;
    CreateLaterWindows();
    UpdateTrayItem();
    // Made at the first opening and kept: each opening brings it up to date
    // with the tree instead of making its windows again.
    MenuView::Kept(*this, m_menu.RightMenu, m_menu.LanguageIcons).Exec(globalPos);
    // A window manager may raise the ruler clicked for the menu once the
    // menu's grab has ended (openbox, xfwm4, metacity and Mutter do): the
    // readable windows go back above it. With no other window of ours shown
    // there is nothing to put back (and each restack costs the window
    // manager's answer at every opening).
    if (!m_shutDown && OtherWindowShown(this)) SetWinOrders();
}
