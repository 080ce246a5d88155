#pragma once

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

// Where a notice of `size` goes for the window `anchor` on `monitor`: four
// pixels below the window's left end, or above the window when it does not
// fit below; kept on the monitor.
QPoint NoticePos(QSize size, const QRect& anchor, const QRect& monitor);

// A short notice beside a window that waits for nobody: it takes neither
// the focus nor an answer and closes itself after NoticeShownMs (a click
// closes it at once). Made once and shown again for each notice.
class TfrmNotice : public QLabel {
    Q_OBJECT
  public:
    static constexpr int NoticeShownMs = 2500;

    TfrmNotice();

    // Shows `text` beside `anchor` for NoticeShownMs, in place of a notice
    // still shown.
    void ShowNotice(const QString& text, const QRect& anchor, const QRect& monitor);

    QTimer HideTimer; // single shot, started by each notice
    void HideTimerTimer();

  protected:
    void mousePressEvent(QMouseEvent* e) override;
};
