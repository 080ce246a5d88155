/*
 * Places and shows a small notice beside a window. ShowNotice sizes the label, has NoticePos
 * choose the spot and starts the timer; the timeout and a mouse press both end in HideTimerTimer,
 * which hides the window but keeps it for the next notice.
 */
#include "services/Notice.h"

#include "platform/Desktop.h"
#include "render/TBitmap32.h"

#include <QMouseEvent>
#include <algorithm>

QPoint NoticePos(QSize size, const QRect& anchor, const QRect& monitor) {
    constexpr int Gap = 4;
    const qint64 w = size.width(), h = size.height();
    // QRect::bottom() is the last row inside, hence the 1: a window at top 100 with height 50 puts
    // the notice at 154.
    qint64 x = anchor.left(), y = qint64(anchor.bottom()) + 1 + Gap;
    const qint64 monitorRight = qint64(monitor.left()) + monitor.width();
    const qint64 monitorBottom = qint64(monitor.top()) + monitor.height();
    if (y + h > monitorBottom) y = qint64(anchor.top()) - Gap - h;
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires;
    // a notice taller than the monitor starts at its top.
    y = std::clamp(y, qint64(monitor.top()), std::max(qint64(monitor.top()), monitorBottom - h));
    x = std::clamp(x, qint64(monitor.left()), std::max(qint64(monitor.left()), monitorRight - w));
    return QPoint(int(x), int(y));
}

TfrmNotice::TfrmNotice()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Scalimo Notice"));
    setFont(BitmapFont(QStringLiteral("Tahoma"), 11, false));
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(5);
    setTextFormat(Qt::PlainText);
    HideTimer.setSingleShot(true);
    HideTimer.setInterval(NoticeShownMs);
    connect(&HideTimer, &QTimer::timeout, this, &TfrmNotice::HideTimerTimer);
}

void TfrmNotice::ShowNotice(const QString& text, const QRect& anchor, const QRect& monitor) {
    registerFonts(); // the notice's font is Tahoma
    setText(text);
    adjustSize();
    move(NoticePos(size(), anchor, monitor));
    show();
    raise();
    // The window manager leaves a notice alone, so it shows at once.
    desktop().sendRequests();
    // Starting a running timer restarts it, so a replacing notice gets its full time.
    HideTimer.start();
}

void TfrmNotice::HideTimerTimer() {
    HideTimer.stop();
    hide();
}

void TfrmNotice::mousePressEvent(QMouseEvent* e) {
    e->accept();
    HideTimerTimer();
}
