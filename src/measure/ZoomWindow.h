#pragma once

#include "measure/CrossHairWindow.h"
#include "measure/EdgeSnap.h"
#include "measure/PreciseTool.h"
#include "model/RulerHost.h"
#include "model/RulerModel.h"
#include "render/Image32.h"

#include <QWidget>
#include <optional>

// A magnifier of the precise measuring tool: an enlarged copy of the screen
// around its target point, the centre lines through it and the read-outs
// beside it. The target lies ten pixels beyond one of the window's corners
// and is marked on the screen by the magnifier's own crosshair window.
// TfrmZoom1 and TfrmZoom2 are the two instances' classes; each knows the
// other (its twin) for the distances of the read-outs.
class ZoomWindow : public QWidget {
    Q_OBJECT
  public:
    // number: 1 or 2, which of the two points of the read-outs is this
    // window's. twin: the other magnifier when it exists already.
    ZoomWindow(RulerModel& model, RulerHost& host, CrossHairWindow& crossHair, int number, ZoomWindow* twin,
               const QString& title);

    // --- controls and state ---------------------------------------------------
    Image32* imgZoom = nullptr;
    BitmapLayer* TextLayer = nullptr; // the read-outs
    ZoomArea ZoomRect;
    int TargetCorner = 0; // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
    QPoint TargetPoint;   // the crosshair's centre pixel, in screen pixels
    bool Dragging = false;
    QPoint Grab; // where the image was grabbed

    // --- operations -------------------------------------------------------------
    // Window, image and layer for the checked size.
    void SetSize();
    // Moves the window towards (X, Y) as far as keeps the target on the
    // active monitor.
    void RepositionZoom(int X, int Y);
    // Puts the crosshair at the target corner and reads TargetPoint back.
    void RepositionTarget();
    // Copies the screen around the target into ZoomRect and draws the centre
    // lines in the guide colour. With a read of the screen that holds the
    // square around the target (`readRect`), the copy comes from it.
    void RefreshZoom(const QImage& read = QImage(), const QRect& readRect = QRect());
    // Ctrl+Shift with an arrow: the target goes to the next edge in the
    // direction (none: the key moves nothing), the window following it by the
    // placement rules; both read-outs and the picture follow.
    void SnapTarget(std::optional<SnapDirection> direction);
    // The same when the screen there may have changed since the last copy
    // (always, with a desktop that does not report changes); otherwise the
    // picture is made again from the copy it holds, with the crosshairs'
    // aims in it as the screen shows them now (their own blinks are not
    // reported as changes), and the centre lines over it.
    void RefreshZoomIfChanged();
    // The screen changed in `r` (virtual-screen pixels).
    void ScreenChanged(const QRect& r);
    // Redraws the read-outs.
    void DrawText();
    // Shows the window (with its crosshair); the first time centred over the
    // ruler.
    void ShowWindow();

    CrossHairWindow& CrossHair() const { return m_crossHair; }
    ZoomWindow* Twin() const { return m_twin; }

  protected:
    // The background: gradient and, when embossed, the frames.
    void PaintZoom();

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void FormCreate();
    void FormShow();
    void FormHide();
    void FormKeyDown(QKeyEvent* e);
    void imgZoomMouseDown(QMouseEvent* e);
    void imgZoomMouseMove(QMouseEvent* e);
    void imgZoomMouseUp(QMouseEvent* e);
    void imgZoomDblClick(QMouseEvent* e);
    // The target moved: both read-outs and this window's picture follow (from
    // the read given, when it holds the picture's square).
    void TargetMoved(const QImage& read = QImage(), const QRect& readRect = QRect());

    RulerModel& m_model;
    RulerHost& m_host;
    CrossHairWindow& m_crossHair;
    const int m_number;
    ZoomWindow* m_twin = nullptr;
    ZoomWindowSize m_size;
    bool m_shownBefore = false;
    // The screen rectangle the picture was last copied from; empty before
    // the first copy and after a change of the screen there.
    QRect m_copied;
    QImage m_source; // the screen's pixels of m_copied, as copied
    QPoint m_at;     // where the window was last put (its pos() may follow later)
};
