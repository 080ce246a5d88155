// Keys that no menu item carries: copying what was measured and the popup
// menu from the keyboard, on the ruler and on the magnifiers alike.
#include "app/RulerUnit.h"
#include "measure/CopyText.h"
#include "measure/InfoLine.h"
#include "measure/PreciseTool.h"
#include "model/KeyCommands.h"
#include "platform/Desktop.h"
#include "services/Notice.h"

#include <QClipboard>
#include <QGuiApplication>

bool TfrmRuler::RunKeyCommand(QKeyCombination key, QWidget* focused) {
    if (!focused) focused = this;
    switch (KeyCommandOf(key)) {
    case KeyCommand::None:
        return false;
    case KeyCommand::CopyColor:
        CopyColorCommand(focused);
        break;
    case KeyCommand::CopyMeasurement:
        CopyMeasurementCommand(focused);
        break;
    case KeyCommand::OpenMenu:
        // Where the window begins, as desktop programs open a menu asked for
        // from the keyboard.
        PopupRightMenu(focused->mapToGlobal(QPoint(0, 0)));
        break;
    }
    return true;
}

void TfrmRuler::CopyColorCommand(QWidget* focused) {
    std::optional<quint32> color;
    const bool onMagnifier = m_menu.menuPreciseShow->Checked() && m_tool && m_tool->IsMagnifier(focused);
    if (onMagnifier)
        color = desktop().pixelColor(static_cast<ZoomWindow*>(focused)->TargetPoint);
    else if (const std::optional<QPoint> p = desktop().cursorPos())
        color = desktop().pixelColor(*p);
    CopyToClipboard(color ? ColorCode(*color) : QString(), focused);
}

void TfrmRuler::CopyMeasurementCommand(QWidget* focused) {
    QString text;
    if (m_menu.menuPreciseShow->Checked() && m_tool)
        text = MeasurementText(m_tool->Zoom1().TargetPoint, m_tool->Zoom2().TargetPoint,
                               m_state.PixelsPerUnit, m_menu.menuPixels->Checked(), m_state.UnitLabel);
    else if (const std::optional<QPoint> p = desktop().cursorPos())
        text = PointText(*p);
    CopyToClipboard(text, focused);
}

void TfrmRuler::CopyToClipboard(const QString& text, QWidget* anchor) {
    // The desktop's clipboard (what Ctrl+V pastes). At the program's end Qt
    // hands it to a clipboard manager where the desktop runs one.
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    if (!frmNotice) frmNotice = std::make_unique<TfrmNotice>();
    const TMonitorArea& m = m_state.Monitors.ActiveMonitorArea;
    frmNotice->ShowNotice(CopyNoticeText(text), anchor->frameGeometry(),
                          QRect(m.Left, m.Top, m.Width, m.Height));
}

QRegion TfrmRuler::OwnWindowsRegion() const {
    QRegion r;
    if (isVisible()) r += frameGeometry();
    if (m_tool) r += m_tool->Region();
    if (frmNotice && frmNotice->isVisible()) r += frmNotice->frameGeometry();
    return r;
}
