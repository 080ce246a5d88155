#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

// What the other windows and dialogs may ask of the ruler window. They get
// it by reference, together with the RulerModel, and never see the window's
// class.
class RulerHost {
  public:
    virtual ~RulerHost() = default;

    // The ruler window's rectangle on the screen (its frame).
    virtual QRect RulerRect() const = 0;
    // Where the ruler last put itself. Right after the ruler is mapped the
    // window manager may report another place for a moment (the frame it is
    // being reparented into); what is placed relative to the ruler for the
    // first time goes by this.
    virtual QRect RulerPlacedRect() const { return RulerRect(); }
    // Redraws the ruler picture from the model.
    virtual void PaintRuler() = 0;
    // Puts the ruler and the shown tool windows back on top.
    virtual void SetWinOrders() = 0;
    // Opens the ruler's popup menu at a screen point.
    virtual void PopupRightMenu(QPoint globalPos) = 0;
    // The custom values (model.state.Custom and the custom colour scheme)
    // were changed: size, colours and their menu pictures, captions, scale,
    // picture and transparency follow them at once.
    virtual void ApplyCustomSettings() = 0;
    // The monitor table (model.state.Monitors) was changed: the monitor items
    // follow the count and the active monitor is applied again (monitor 1
    // when it is no longer in use).
    virtual void ApplyMonitorTable() = 0;
    // The ruler window's alpha, 0-255 (the magnifiers may take it).
    virtual int WindowAlpha() const = 0;
    // The settings file in use (it may not exist yet).
    virtual QString SettingsFileName() const = 0;
    // Opens the help at a topic ("2B_Behavior.htm#Multiple"; empty: the start
    // page); a page that cannot be shown gives an error box.
    virtual void OpenHelp(const QString& topic) = 0;
};
