#pragma once

#include "app/MenuItem.h"
#include "render/ColorSchemes.h"
#include "render/Image32.h"
#include "render/RulerPainter.h"
#include "render/ScaleModel.h"

#include <QImage>
#include <QRect>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <array>

// The ruler window: the main window of the program. It owns the popup menus
// (whose items hold every option), the timers, the ruler image with its
// layers, and the module state that the other windows read.
class TfrmRuler : public QWidget {
    Q_OBJECT
public:
    // exePath: the program's file; the settings file and the language folder
    // lie beside it. Empty means the running executable.
    explicit TfrmRuler(const QString& exePath = QString(), QWidget* parent = nullptr);
    ~TfrmRuler() override;

    // --- menus ------------------------------------------------------------
    TMenuItem RightMenu{QStringLiteral("RightMenu"), TItemKind::Submenu};
    TMenuItem TrayMenu{QStringLiteral("TrayMenu"), TItemKind::Submenu};

    TMenuItem *menuStickToMouse, *menuAxisLocked, *menuBoundToScreen;
    TMenuItem *menuDoubleClick, *menuDoubleLock, *menuDoubleResize, *menuDoubleRotate, *menuDoubleScale,
        *menuDoublePrecise, *menuDoublePreciseLock, *menuDoubleNext, *menuDoubleCustomize;
    TMenuItem *menuMultiMon, *menuMonitor1, *menuMonitor2, *menuMonitor3, *menuMonitor4, *menuManualSeparator,
        *menuManualConfig, *menuReset;
    TMenuItem *menuDragToCenter, *menuMinimize, *menuMagnifier;
    TMenuItem *menuDrawScale, *menuScaleShow, *menuUnits, *menuPixels, *menuCM, *menuIN, *menuCustomUnits;
    TMenuItem *menuResolution, *menu72dpi, *menu200dpi, *menu300dpi, *menu600dpi, *menu1200dpi,
        *menuCustomResolution;
    TMenuItem *menuPosition, *menuUp, *menuDown, *menuRight, *menuLeft, *menuNoOffset;
    TMenuItem *menuPrecise, *menuPreciseShow, *menuPreciseLock, *menuPreciseSize, *menuPreciseSmall,
        *menuPreciseMedium, *menuPreciseLarge, *menuPreciseZoom, *menuZoom5X, *menuZoom10X, *menuZoom15X,
        *menuPreciseTransparency, *menuPreciseMinimize;
    TMenuItem *menuSize, *menuFullSize, *menu075Size, *menu050Size, *menuCustomSize, *menuRotate;
    TMenuItem *menuTransparency, *MenuOpaque, *Menu5Percent, *Menu10Percent, *Menu15Percent, *Menu20Percent,
        *Menu30Percent, *Menu40Percent, *Menu50Percent, *menuCustomTransparency;
    TMenuItem* menuColorSubmenu;
    TMenuItem *menuShowInfo, *menuInfoScale, *menuInfoMouse, *menuInfoRGB, *menuInfoHints;
    TMenuItem *MenuEmbossed, *menuHideLogo, *menuAdvanced, *menuCustomize;
    TMenuItem *menuLanguage, *menuEN, *menuLangSeparator, *N9, *menuMore;
    TMenuItem *menuAutostart, *menuSaveSettingsOnExit, *menuHelp;
    TMenuItem *menuBrowse, *menuStartupCheck, *menuCheckNow, *menuSiteOnline, *menuSiteMirror, *menuFennickOnline;
    TMenuItem *menuSupport, *menuQuestion, *menuComments, *menuBug, *menuAbout, *menuExit;
    TMenuItem *menuTrayRestore, *MenuTrayExit;

    QVector<TMenuItem*> ColorItems;
    QVector<TMenuItem*> LanguageItems;
    QList<QIcon> ilMenuIcons;

    // --- module state -----------------------------------------------------
    bool Dragging = false;
    int DragX = 0, DragY = 0;
    bool LogoClicked = false;
    bool Resized = false;
    int StickOffset = 50;
    static constexpr int RulerThickness = 60;
    bool FirstRun = true;

    TScaleUnit CustomUnit;
    int CustomResolution = ScaleLimits::DefaultCustomResolution;
    int CustomSize = 640;
    bool CustomSizeInPixels = true;
    int CustomTransparency = 60;

    TColorSchemes ColorSchemes = DefaultColorSchemes();
    TColor32 CurrentHighlight = 0xFFFFFFFF;
    TColor32 CurrentShadow = 0xFF808080;

    // The monitor table: four rows, of which MonitorCount are in use.
    std::array<QRect, 4> MonitorAreas{QRect(0, 0, 640, 480), QRect(0, 0, 640, 480), QRect(0, 0, 640, 480),
                                      QRect(0, 0, 640, 480)};
    int MonitorCount = 1;
    bool ManualCfg = false;
    QRect ActiveMonitorArea{0, 0, 640, 480};

    // Scale parameters worked out by SetResParams.
    int Resolution = 1;
    double PixelsPerUnit = 1.0;
    QString UnitLabel;

    QString LastInfoText;
    bool TrayIconVisible = false; // minimised to the tray
    bool StoredMinimized = false;  // "Minimized" as read; the tray is not built yet

    // --- controls ---------------------------------------------------------
    TImage32* RulerImage = nullptr;
    QImage LogoImage; // 101 x 38 ARGB
    TBitmapLayer* InfoLayer = nullptr;
    TBitmapLayer* LogoLayer = nullptr;

    QTimer StickTimer, HintTimer, PMTLInesRefresh, OnlineCheckTimer;

    // --- shared operations ------------------------------------------------
    void PaintRuler();
    void DrawScale();
    void DrawTickMark(int Position, int Length);
    void DrawNumber(const QString& Text, int Position, int Offset);
    TRulerPaintParams PaintParams() const;

    void SetResParams();
    void SetSize();
    void SetCenter();
    void SetColor();
    void SetTransparency();
    void SetWinOrders();
    int WindowAlpha() const { return m_alpha; }

    // Runs the shutdown sequence; later calls do nothing.
    void FormDestroy();
    bool ShutDownDone() const { return m_shutDown; }

    // Menu handlers built so far.
    void menuPixelsClick(TMenuItem*);
    void menuUnitClick(TMenuItem*); // cm, in, custom unit
    void menuAnyResolutionClick(TMenuItem*);
    void menuScaleShowClick(TMenuItem*);
    void menuUpClick(TMenuItem*);
    void menuDownClick(TMenuItem*);
    void menuRightClick(TMenuItem*);
    void menuLeftClick(TMenuItem*);
    void menuNoOffsetClick(TMenuItem*);
    void menuExitClick(TMenuItem*);
    void menuAnyLangClick(TMenuItem* sender);
    void menuAdvancedClick(TMenuItem*);
    void menuMoreClick(TMenuItem*);
    void SetLanguage();
    void GenerateColorIcons();
    void GenerateMainColorIcon();
    void AnyColorMenuClick(TMenuItem* sender);
    void AnyTransparencyClick(TMenuItem* sender);
    void MenuEmbossedClick(TMenuItem*);
    void menuHideLogoClick(TMenuItem*);
    // Monitor items are shown and enabled only for monitors that exist, and
    // only when there are two or more.
    void ShowMonitorMenuItems();
    void DetectMonitors();
    // Row 1-4 of the monitor table becomes the active monitor (1 when the
    // number names no monitor in use).
    void SelectActiveMonitor(int number);

    // The settings file beside the executable.
    QString SettingsFileName() const;
    bool SettingsFileExisted() const { return m_settingsExisted; }
    void ReadSettings();
    // Returns false (after telling the user) when the file could not be written.
    bool WriteSettings();

    // Opens RightMenu at a screen point.
    void PopupRightMenu(QPoint globalPos);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void CreateMenus();
    void CreateColorItems();
    void BuildLanguageMenu();
    void RulerImageMouseDown(QMouseEvent* e);
    void RulerImageMouseUp(QMouseEvent* e);
    void CheckScaleSide(TMenuItem* side, TMenuItem* partner);

    QString m_exePath, m_exeDir;
    bool m_shutDown = false;
    bool m_settingsExisted = false;
    int m_alpha = 204;
};
