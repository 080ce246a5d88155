#pragma once

#include "customize/ColorPreview.h"
#include "customize/CustomFields.h"
#include "model/RulerHost.h"
#include "model/RulerModel.h"
#include "render/Image32.h"
#include "services/ModelessDialog.h"

#include <QTimer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;

// The custom settings dialog: the custom unit, resolution, size,
// transparency and colour pair behind the CUSTOM items of the ruler's menu.
// Created hidden with the ruler and shown without blocking it. OK stores the
// values and lets the ruler apply them at once; Cancel stores nothing, and
// every showing reloads the fields from the stored values.
class TfrmCustomize : public ModelessDialog {
    Q_OBJECT
  public:
    TfrmCustomize(RulerModel& model, RulerHost& host, QWidget* parent = nullptr);

    // --- controls (places in client or group-box pixels) ------------------
    QGroupBox* gbScale;
    QLabel *labelName, *labelAbb, *labelUMR, *labelMag, *Label13, *Label14;
    QLineEdit *edName, *edAbb, *edUMR1, *edUMR2, *edMag1, *edMag2;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;
    QLabel *labelResolution, *labelDPI, *labelSize, *labelTrans, *LabelPercent;
    QLineEdit *edResolution, *edSizePercent, *edSizePixel, *edTrans;
    QRadioButton *rbSizePercent, *rbSizePixel;
    QToolButton *sbResolutionUp, *sbResolutionDown, *sbSizePercentUp, *sbSizePercentDown, *sbSizePixelUp,
        *sbSizePixelDown, *sbTransUp, *sbTransDown;
    QGroupBox* gbColor;
    QRadioButton *rbHighlight, *rbShadow;
    QScrollBar *sbRed, *sbGreen, *sbBlue;
    QLabel *labelR, *labelG, *labelB;
    Image32* imgColor;
    QPushButton *btnOK, *btnHelp, *btnCancel;
    QTimer Scroll; // repeat of a held spin button

    // --- dialog state -----------------------------------------------------
    TColor32 EditHighlight = 0xFFFFFFFF, EditShadow = 0xFF000000; // the pair being edited
    int SpinDirection = SpinNone;
    BitmapLayer* PreviewLayer = nullptr;

    // --- handlers -----------------------------------------------------------
    void FormShow();
    void FormActivate();
    void rbSizeTypeClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void sbAnyMouseDown(int direction);
    void sbAnyMouseUp();
    void ScrollTimer();
    void rbHighlightClick();
    void rbShadowClick();
    void sbRedChange();
    void sbGreenChange();
    void sbBlueChange();
    void btnOKClick();
    void btnCancelClick();
    void btnHelpClick();

    void DrawPreview();

    // The edit that spin button `direction` steps.
    QLineEdit* SpinEdit(int direction) const;

  protected:
    void Shown() override;     // FormShow
    void Activated() override; // FormActivate
    void Cancelled() override; // btnCancelClick
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void SetCaptions();
    void SetRatio(QLineEdit* left, QLineEdit* right, const RatioTerms& terms);
    void SetTermEditable(QLineEdit* edit, bool editable);
    void SetFieldEnabled(QLineEdit* edit, bool enabled);
    void ColorBarChange(QScrollBar* bar, QLabel* label, ColorChannel channel);
    TColor32& EditedColor();
    void ShowColor(TColor32 color);
    // Every numeric field in use normalised, so that no value is read
    // unchecked.
    void NormaliseFields();

    RulerModel& m_model;
    RulerHost& m_host;
};
