#pragma once

#include "model/MonitorTable.h"

#include <QDialog>

class QEvent;
class QShowEvent;

// What the ruler's own dialogs (custom settings, monitors) share: a titled
// window without system buttons that stays on top, created hidden and shown
// without blocking the ruler; centred on the ruler's monitor at its first
// showing and afterwards left where the user put it; each showing and each
// activation reported to the dialog; Escape and the window manager's close
// request taken as Cancel.
class ModelessDialog : public QDialog {
    Q_OBJECT
  public:
    // monitor: the ruler's monitor as the model holds it, read at the first
    // showing.
    ModelessDialog(const TMonitorArea& monitor, QWidget* parent);

  public slots:
    // Escape and the window manager's close request: as Cancel.
    void reject() override;

  protected:
    // A showing by the program (not by the window system).
    virtual void Shown() = 0;
    // The dialog became the active window.
    virtual void Activated() = 0;
    // Cancel: what the dialog's Cancel button does.
    virtual void Cancelled() = 0;

    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    const TMonitorArea& m_monitor;
    bool m_placed = false;
};
