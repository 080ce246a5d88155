#pragma once

#include "model/RulerHost.h"
#include "model/RulerModel.h"
#include "render/Image32.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The about box's fonts: Tahoma of this pixel height, the product's name in
// bold at 19 pixels, the other texts at 13.
QFont AboutTextFont(int pixelHeight, bool bold = false);

// The about box: the product's name and version, brief instructions, the
// notice line and a picture, with OK and Help. Created once after the ruler,
// hidden rather than destroyed; it shows itself on the first start (no
// settings file yet). Not modal: the ruler stays usable while it is open. A
// normal window, so the program has a taskbar entry exactly while it shows.
class TfrmAbout : public QWidget {
    Q_OBJECT
  public:
    static constexpr int ClientWidth = 572, ClientHeight = 362;
    static constexpr int PictureWidth = 164, PictureHeight = 314;

    TfrmAbout(RulerModel& model, RulerHost& host, QWidget* parent = nullptr);

    // menuAboutClick: shows the box (in front) with its texts refilled.
    void Open();

    Image32* im32Back = nullptr;
    Image32* im32Picture = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QPushButton *btnOK = nullptr, *btnHelp = nullptr;

    // Caption and texts in the current language.
    void FormActivate();
    void btnOKClick();
    // Opens the help's start page, then closes the box.
    void btnHelpClick();

  protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void FormCreate();
    void FormClose();
    // The background for a window of this outer size (with its frame).
    void DrawBackground(QSize outer);
    // The frame's size may have changed: background and first place follow.
    void FrameKnown();
    QRect MonitorRect() const;

    RulerModel& m_model;
    RulerHost& m_host;
    bool m_placed = false;        // centred once, then left where the user puts it
    bool m_centreByFrame = false; // the first place waits for the frame's size
};
