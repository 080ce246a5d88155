#pragma once

#include <QFont>
#include <QSize>

class QRect;

class QIcon;
class QLabel;
class QStyle;
class QWidget;

// The program's own interface scale (see platform/UiScale.h): Qt's scaling
// stays off, so geometries are device pixels, and the windows are made s
// times larger here.
//
// Dialogs, message boxes, the about box and notices (windows of the kinds
// Qt::Window, Qt::Dialog and Qt::ToolTip) are laid out at 1x by their own
// code; when one is shown it takes the scale of the monitor it lies on, and
// its size, its children's places and sizes and its fonts are multiplied by
// it. What the code sets again afterwards at 1x (a new text, a new layout)
// is taken as the new 1x value at the next showing, or at once where it
// moves the widget; a widget resized in place while shown (adjustSize of a
// label, a field's new width) is taken to have been given a size at the
// window's scale (WidgetUiScale). Menus (Qt::Popup) follow
// the scale set with SetMenuUiScale; the ruler and the measuring windows
// (Qt::Tool) scale their own drawing.

// The scale a widget is drawn at: its window's, 1 when none was set.
double WidgetUiScale(const QWidget* w);

// Multiplies a window laid out at 1x to scale s, keeping its top-left
// corner.
void ScaleWindowTree(QWidget* window, double s);

// The size a window laid out at 1x as base has at scale s (each side
// rounded with ScalePx).
QSize ScaledWindowSize(QSize base, double s);

// The size a window laid out at 1x as base will have when shown centred
// over area: scaled by the interface scale of area's centre. Code that
// centres a window before showing it centres this size, since the window
// grows from its top-left corner when shown.
QSize SizeShownOver(const QRect& area, QSize base);

// Shows every dialog at its monitor's scale (desktop().uiScale) from now on.
void InstallWindowScaling();

// A style over a new copy of the application's style whose pixel metrics
// and content margins grow with WidgetUiScale of the widget asked about.
// At scale 1 it answers as the style under it.
QStyle* NewScaledStyle();

// The menus' font at 1x (the language's), and the scale of the menus: the
// application font of QMenu becomes the 1x font at that scale.
void SetMenuBaseFont(const QFont& font);
void SetMenuUiScale(double s);
double MenuUiScale();

// Shows icon in label at size (1x). In a window shown at scale s the label
// shows it drawn again at s times that size, from the icon's own larger
// pictures, not the 1x picture; at 1x exactly icon.pixmap(size).
void SetScaledIcon(QLabel* label, const QIcon& icon, QSize size);

// A font s times as large (pixel or point size, rounded with ScalePx).
QFont ScaledFont(const QFont& font, double s);
