#pragma once

#include <QKeyCombination>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

class QWidget;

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
    // A key typed on a window of the precise tool that is one of the ruler's
    // key commands (copying, the menu from the keyboard, see KeyCommandOf):
    // runs it for that window and returns true; false for any other key.
    virtual bool RunKeyCommand(QKeyCombination key, QWidget* focused) {
        Q_UNUSED(key);
        Q_UNUSED(focused);
        return false;
    }
    // The screen that the program's shown windows cover: the ruler, the
    // magnifiers, the crosshairs' aims and a notice. What looks for things
    // on the screen looks through these.
    virtual QRegion OwnWindowsRegion() const { return QRegion(); }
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
