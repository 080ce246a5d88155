#pragma once

#include "model/CustomValues.h"
#include "model/MonitorTable.h"
#include "model/RulerMenu.h"
#include "render/ColorSchemes.h"
#include "render/ScaleModel.h"

#include <QString>
#include <QVector>

// The program-wide state that is not a menu item. Every window reads it
// through the RulerModel it is given.
struct RulerState {
    static constexpr int RulerThickness = 60;

    // Drag and stick state of the ruler window.
    bool Dragging = false;
    int DragX = 0, DragY = 0;
    bool LogoClicked = false;
    bool Resized = false;
    int StickOffset = 50;
    bool FirstRun = true; // the stick-to-mouse notice is still to be shown
    // The notice why other programs' windows cannot be seen was given: once
    // in a run of the program.
    bool ScreenNoticeGiven = false;
    // The screen-cast portal's restore token: from the settings file, handed
    // to the desktop at the start, replaced by each one the portal gives.
    QString ScreenCastToken;

    CustomValues Custom;

    TColorSchemes ColorSchemes = DefaultColorSchemes();
    TColor32 CurrentHighlight = 0xFFFFFFFF;
    TColor32 CurrentShadow = 0xFF808080;

    MonitorTable Monitors;

    // Scale parameters worked out by SetResParams.
    int Resolution = 1;
    double PixelsPerUnit = 1.0;
    QString UnitLabel;

    QString LastInfoText;
    // The colour of the precise tool's guide lines (crosshairs and centre
    // lines): 0 before the first blink, then opaque black and white in turn.
    TColor32 GuideColor = 0;
    bool TrayIconVisible = false; // minimised to the tray
    bool StoredMinimized = false; // "Minimized" as read; the tray is not built yet
    // Whether a settings file without "StartupCheck" checks for a new
    // version at start-up: always for the program run from its own folder,
    // as the build chose for an installed one (a distribution's package asks
    // the user first).
    bool StartupCheckByDefault = true;
};

// The menu tree and the state together: what the ruler window, the tool
// windows and the dialogs share. It knows no window.
class RulerModel {
  public:
    // The model's language is the one LangText reads while the model lives.
    RulerModel() { UseLanguageState(&menu.Language); }
    ~RulerModel() { ForgetLanguageState(&menu.Language); }
    RulerModel(const RulerModel&) = delete;
    RulerModel& operator=(const RulerModel&) = delete;

    RulerMenu menu;
    RulerState state;

    // Scale parameters from the checked unit and resolution.
    void SetResParams();
    // CurrentHighlight and CurrentShadow from the colour scheme in use.
    void SetColor();
    // The window alpha of the checked transparency (see ApplyTransparencyChoice).
    int TransparencyAlpha();

    // Monitor items shown and enabled for the monitors in use, only when
    // there are two or more; the double-click action "next monitor" needs two.
    void ShowMonitorMenuItems();
    // Checks the monitor's item (a number that names no monitor in use
    // selects 1) and copies its row into ActiveMonitorArea.
    void SelectActiveMonitor(int number);

    // Every caption in the current language (ApplyCaptions).
    void ApplyCaptions();
};
