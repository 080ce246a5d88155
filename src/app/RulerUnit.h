#pragma once

#include "app/Refresh.h"
#include "measure/PreciseToolWindows.h"
#include "model/RulerHost.h"
#include "model/RulerModel.h"
#include "model/Settings.h"
#include "platform/Desktop.h"
#include "render/Image32.h"
#include "render/RulerPainter.h"
#include "services/unitOnlineCheck.h"

#include <QImage>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class TfrmCustomize;

// The information line's font: Tahoma bold, 14 pixels, with the families of
// the language in use (see LanguageFont).
QFont InfoLineFont(double s = 1.0); // at interface scale s
class TfrmMultiMonSetup;
class TfrmAbout;
class TfrmNotice;

// The ruler window: the main window of the program. The options live in the
// model's menu items and state; the window binds the items' handlers, owns
// the timers and the ruler image with its layers, and applies the model to
// the screen.
class TfrmRuler : public QWidget, public RulerHost {
    Q_OBJECT
  public:
    // exePath: the program's file; the settings file and the language folder
    // lie beside it. Empty means the running executable.
    explicit TfrmRuler(RulerModel& model, const QString& exePath = QString(), QWidget* parent = nullptr);
    ~TfrmRuler() override;

    RulerModel& Model() { return m_model; }

    // --- controls ---------------------------------------------------------
    Image32* RulerImage = nullptr;
    QImage LogoImage; // 101 x 38 ARGB
    BitmapLayer* InfoLayer = nullptr;
    BitmapLayer* LogoLayer = nullptr;

    QTimer StickTimer, HintTimer, PMTLInesRefresh, OnlineCheckTimer;
    // Their intervals in milliseconds: the stick follows the pointer, the
    // information line reads it, the guide lines blink, a version check's
    // result is looked for.
    static constexpr int StickInterval = 20;
    static constexpr int HintInterval = 40;
    static constexpr int BlinkInterval = 500;
    static constexpr int OnlineCheckPollInterval = 1000;
    // Shown exactly while the ruler waits in the notification area; made
    // with the later windows (see CreateLaterWindows). Null before.
    QSystemTrayIcon* Tray() const { return m_trayIcon; }
    // How often a ruler in the tray looks whether the tray is still there.
    static constexpr int TrayWatchInterval = 1000;

    // The precise measuring tool's windows, created hidden after the ruler
    // (see CreateLaterWindows) and living until it goes; null before.
    const PreciseToolWindows* PreciseTool() const { return m_tool.get(); }

  private:
    // Declared before the dialogs: they go before the tool's windows.
    std::unique_ptr<PreciseToolWindows> m_tool;

  public:
    // --- RulerHost ----------------------------------------------------------
    QRect RulerRect() const override { return frameGeometry(); }
    QRect RulerPlacedRect() const override { return m_placed.isValid() ? m_placed : RulerRect(); }
    void PaintRuler() override;
    void SetWinOrders() override;
    void PopupRightMenu(QPoint globalPos) override;
    bool RunKeyCommand(QKeyCombination key, QWidget* focused) override;
    QRegion OwnWindowsRegion() const override;
    void ApplyCustomSettings() override;
    void ApplyMonitorTable() override;

    // The dialogs, created hidden with the window (RulerDialogs.cpp).
    std::unique_ptr<TfrmMultiMonSetup> frmMultiMonSetup;
    std::unique_ptr<TfrmCustomize> frmCustomize;
    int WindowAlpha() const override { return m_alpha; }
    QString SettingsFileName() const override;
    void OpenHelp(const QString& topic) override;

    // --- shared operations ------------------------------------------------
    // Runs the operations of `parts` in the one refresh order (Refresh.h);
    // a command calls it with what it changed.
    void Refresh(RefreshParts parts);
    RulerPaintParams PaintParams() const;
    void SetResParams();
    void SetSize();
    void SetCenter();
    void SetColor();
    void SetTransparency();
    void SetLanguage();
    // Moves the ruler towards (NewLeft, NewTop) as far as the placement
    // rules allow.
    void RepositionRuler(int NewLeft, int NewTop);
    void SetStick();
    // Monitor items for the table, then the active monitor applied again.
    void ShowMonitorMenuItems();
    // Makes monitor 1-4 the active one and moves the ruler there.
    void SelectMonitor(int number);
    void AnyMonitorClick();
    // The next monitor in the cycle 1, 2 ... count, 1.
    void NextMonitor();
    // The desktop's monitors changed: detected afresh unless the table was
    // entered by hand; a vanished or changed active monitor is applied again.
    void MonitorsChanged();
    // The timers' ticks.
    void StickTimerTimer();
    void HintTimerTimer();
    void GenerateColorIcons();
    void GenerateMainColorIcon();
    // The magnifiers take the ruler's alpha when "Apply Ruler Transparency"
    // is checked, else they are opaque.
    void SetZoomTransparencies();
    // The guide lines blink and both magnified pictures are copied afresh
    // (only what changed, when the desktop reports changes).
    void PMTLInesRefreshTimer();

    // --- copying (RulerCopy.cpp) ---------------------------------------------
    // Ctrl+Shift+C: the colour under the pointer, or at the target of the
    // focused magnifier, as the information line shows it.
    void CopyColorCommand(QWidget* focused);
    // Ctrl+Shift+D: both targets with their distances and angle while the
    // precise tool is shown, else the pointer's place.
    void CopyMeasurementCommand(QWidget* focused);
    // Puts the text on the clipboard and tells so beside `anchor`; an empty
    // text copies nothing and says why.
    void CopyToClipboard(const QString& text, QWidget* anchor);
    // The notice after a copy, made at the first one.
    std::unique_ptr<TfrmNotice> frmNotice;
    // --- change reports (RulerWatch.cpp) ----------------------------------
    // With a desktop that reports what changes, the information line's and
    // the stick's timers run only after a change: the first tick after it
    // reads what changed, and a tick that followed no change is the last.
    // Without reports they run as long as their parts are on and ask at
    // every tick.
    // Asks the desktop for the reports that the parts now on need: the
    // pointer for the line's mouse and colour parts and for the stick, the
    // screen for the colour part and the precise tool's pictures. The
    // reports are first asked for once the first frame is drawn.
    void UpdateChangeWatch();
    void DesktopChanged(Desktop::ChangeKind kind, const QRect& where);
    // Something the information line shows may have changed (an option, the
    // ruler's place, a repaint): its timer runs again.
    void NoteInfoChange();
    // The place the stick puts the ruler may have changed.
    void NoteStickChange();

    // --- shell services (RulerShell.cpp) ----------------------------------
    QString MagnifierPath; // the Vistrel program, read once at start-up
    // The about box, made on a first start (it shows itself then) or when
    // "About..." first asks for it; null before.
    TfrmAbout* AboutBox() const { return m_about.get(); }
    void CreateAboutBox();
    bool OnlineCheckManual = false; // the running check was asked for from the menu
    // "Check Now" is disabled from the start of a check until its result
    // has been told.
    bool OnlineCheckRunning() const { return !m_menu.menuCheckNow->Enabled; }
    void OnlineCheckTimerTimer();

    // --- settings and shutdown ------------------------------------------------
    bool SettingsFileExisted() const { return m_settingsExisted; }
    // Writes the settings file now; nothing is shown.
    std::optional<SettingsSaveError> WriteSettings();
    // The session asks to save before it may end; the end may still be
    // cancelled, so only the settings are written (a failure goes to
    // standard error: nobody may be there to answer).
    void CommitData();

    // How a failure to write the settings at exit reaches the user: a message
    // dialog when someone is there to answer it, standard error when the end
    // was asked for by a signal or the session.
    enum class ExitReport { Dialog, StandardError };
    // The shutdown sequence: timers stopped, settings written, layers freed.
    // Runs once; later calls do nothing. The window stays usable for
    // destruction only.
    void FormDestroy(ExitReport report = ExitReport::StandardError);
    // Creates the tray icon (hidden), the precise measuring tool's windows
    // and the dialogs unless they exist. A ruler that starts shown creates
    // them once it has drawn its first frame, so that it appears without
    // waiting for them; a key, menu or double-click of the user that comes
    // earlier creates them first.
    void CreateLaterWindows();
    bool ShutDownDone() const { return m_shutDown; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void FormCreate();
    void BindMenuHandlers();
    void CreateToolWindows();
    // DrawText of both magnifiers; PaintZoom1 and PaintZoom2.
    void DrawZoomTexts();
    void PaintZooms();
    void BindShellHandlers();
    // Starts a version check; a check at start-up tells only of a newer version.
    void StartOnlineCheck(bool manual);
    void StopOnlineCheck();
    void menuAutostartClick(MenuItem*);
    void menuHelpClick(MenuItem*);
    void menuSiteOnlineClick(MenuItem*);
    void menuSiteMirrorClick(MenuItem*);
    void menuFennickOnlineClick(MenuItem*);
    void menuQuestionClick(MenuItem*);
    void menuCommentsClick(MenuItem*);
    void menuBugClick(MenuItem*);
    void menuMagnifierClick(MenuItem*);
    void menuCheckNowClick(MenuItem*);
    void menuAboutClick(MenuItem*);

    // Menu handlers.
    void menuBoundToScreenClick(MenuItem*);
    void AnySizeClick(MenuItem* sender);
    void menuRotateClick(MenuItem*);
    void menuStickToMouseClick(MenuItem*);
    void AnyInfoClick(MenuItem* sender);
    void AnyInfoAfterClick();
    void AnyMonitorItemClick(MenuItem* sender);
    void menuResetClick(MenuItem*);
    void menuPixelsClick(MenuItem*);
    void menuMinimizeClick(MenuItem*);
    void menuTrayRestoreClick(MenuItem*);
    void TrayIconClick();
    // "Minimize to Tray" is offered only while the desktop has a tray.
    void UpdateTrayItem();
    void CreateTrayIcon();
    void SetTrayMenu();
    // Brings the tray's menu up to date with its tree (captions, states).
    void UpdateTrayMenu();
    void menuUnitClick(MenuItem*); // cm, in, custom unit
    void menuAnyResolutionClick(MenuItem*);
    void menuScaleShowClick(MenuItem*);
    void menuUpClick(MenuItem*);
    void menuDownClick(MenuItem*);
    void menuRightClick(MenuItem*);
    void menuLeftClick(MenuItem*);
    void CheckScaleSide(const PairGroup& pair, bool first);
    void menuNoOffsetClick(MenuItem*);
    void menuExitClick(MenuItem*);
    void menuAnyLangClick(MenuItem* sender);
    void menuAdvancedClick(MenuItem*);
    void menuMoreClick(MenuItem*);
    void AnyColorMenuClick(MenuItem* sender);
    void AnyTransparencyClick(MenuItem* sender);
    void MenuEmbossedClick(MenuItem*);
    void menuHideLogoClick(MenuItem*);
    void CreateDialogs();
    void RaiseReadableWindows();
    void menuCustomizeClick(MenuItem*);
    void menuManualConfigClick(MenuItem*);
    void menuPreciseShowClick(MenuItem*);
    void menuPreciseLockClick(MenuItem*);
    void AnyPreciseSizeClick(MenuItem* sender);
    void menuPreciseTransparencyClick(MenuItem*);

    void RulerImageMouseDown(QMouseEvent* e);
    void RulerImageMouseMove(QMouseEvent* e);
    void RulerImageMouseUp(QMouseEvent* e);
    void RulerImageClick(bool logoClicked);
    void RulerImageDblClick();
    void FormKeyDown(QKeyEvent* e);
    void DrawInfoLine(const QString& text);

    RulerModel& m_model;
    RulerMenu& m_menu;
    RulerState& m_state;
    QString m_exePath, m_exeDir;
    QString m_settingsFile; // decided once, so the run reads and writes one file
    QSystemTrayIcon* m_trayIcon = nullptr;
    std::unique_ptr<TfrmAbout> m_about;
    std::shared_ptr<OnlineCheckResult> m_onlineCheckResult = std::make_shared<OnlineCheckResult>();
    QPointer<TOnlineCheck> m_onlineCheck; // the running check, which frees itself
    bool m_shutDown = false;
    bool m_settingsExisted = false;
    int m_alpha = DefaultAlpha;
    bool m_monitorCheckPending = false;
    QRect m_placed;         // where the ruler last put itself
    double m_uiScale = 1.0; // the interface scale of the ruler's monitor (see SetSize)
    QTimer m_trayWatch;     // runs while the ruler waits in the tray
    // A click waits for the double-click time: a double-click must not also
    // count as two clicks.
    QTimer m_pendingClick;
    bool m_logoClickPending = false;
    bool m_inDoubleClick = false;
    // Where the information line last saw the pointer.
    std::optional<QPoint> m_lastInfoPointer;
    // A change came since the last tick of the line or of the stick.
    bool m_infoChanged = true;
    bool m_stickChanged = true;
    bool m_watchStarted = false; // the first frame is drawn: reports may be asked for
    unsigned m_watchedKinds = 0;
};
