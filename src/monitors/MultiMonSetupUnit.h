#pragma once

#include "model/RulerHost.h"
#include "model/RulerModel.h"
#include "monitors/MonitorFields.h"
#include "services/ModelessDialog.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The monitors configuration dialog: shows the monitor table and lets the
// user replace it with values typed by hand. Created hidden with the ruler,
// shown without blocking it. Apply and OK store the table and let the ruler
// apply the active monitor again; Cancel stores nothing. Every activation
// reloads the fields from the stored table, so changes that were not applied
// are dropped.
class TfrmMultiMonSetup : public ModelessDialog {
    Q_OBJECT
  public:
    TfrmMultiMonSetup(RulerModel& model, RulerHost& host, QWidget* parent = nullptr);

    // --- controls; index 0 is monitor 1 ---------------------------------------
    std::array<QGroupBox*, 4> gbMon{};
    std::array<QLabel*, 4> labelL{}, labelT{}, labelW{}, labelH{};
    std::array<QLineEdit*, 4> edL{}, edT{}, edW{}, edH{};
    // Monitor 1 has no box: it is always in use (cbEnable[0] is null).
    std::array<QCheckBox*, 4> cbEnable{};
    QCheckBox *&cbEnable2 = cbEnable[1], *&cbEnable3 = cbEnable[2], *&cbEnable4 = cbEnable[3];
    QRadioButton *rbAutoDetect, *rbCustomSettings;
    QPushButton *btnHelp, *btnApply, *btnOK, *btnCancel;

    // --- handlers -----------------------------------------------------------
    void FormActivate();
    void FormClose();
    void ReadMonData();
    void rbAutoDetectClick();
    void rbCustomSettingsClick();
    void EnableMonitor(int n, bool on);
    void cbEnableClick(int n); // cbEnable2Click ... cbEnable4Click
    void AnyChange();
    void AnyEditBoxExit();
    void btnApplyClick();
    void btnOKClick();
    void btnCancelClick();
    void btnHelpClick();

    // The edit of monitor n (1 to 4) for a field.
    QLineEdit* Edit(int n, MonitorField f) const;

  protected:
    void Shown() override;     // FormActivate
    void Activated() override; // FormActivate
    void Cancelled() override; // btnCancelClick
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void SetCaptions();
    MonitorControls Controls() const;
    // Shows a state of the edits and boxes; a box whose check changes runs
    // its click handler's checking of the fields, as a click would.
    void ApplyControls(const MonitorControls& c);
    void SetMonitorFields(int n, const TMonitorArea& a);

    RulerModel& m_model;
    RulerHost& m_host;
    bool m_applyingControls = false;
};
