#include "services/ModelessDialog.h"

#include "render/WindowScale.h"
#include "services/DialogLayout.h"
#include "services/unitDialog.h"

#include <QShowEvent>

ModelessDialog::ModelessDialog(const TMonitorArea& monitor, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_monitor(monitor) {
    setFont(DialogFont());
}

void ModelessDialog::reject() {
    Cancelled();
}

void ModelessDialog::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) {
        if (!m_placed) {
            // Centred on the ruler's monitor the first time, at the size it
            // grows to there; afterwards it stays where the user put it.
            const TMonitorArea& a = m_monitor;
            const QRect area(a.Left, a.Top, a.Width, a.Height);
            move(CenteredOver(area, SizeShownOver(area, size())));
            m_placed = true;
        }
        Shown();
    }
    QDialog::showEvent(e);
}

void ModelessDialog::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
    QDialog::changeEvent(e);
}
