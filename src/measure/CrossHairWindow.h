#pragma once

#include "render/TBitmap32.h"

#include <QImage>
#include <QWidget>
#include <optional>

// A crosshair of the precise measuring tool: an 11 x 11 window over its
// magnifier's target pixel that shows only the aim's sixteen pixels. The
// rest, the centre gap included, is cut out of the window by its shape, so
// the screen shows through and clicks reach the window below.
// TfrmCrossHair1 and TfrmCrossHair2 are the two instances' classes.
class CrossHairWindow : public QWidget {
    Q_OBJECT
  public:
    explicit CrossHairWindow(const QString& title);

    QImage imgAim; // 11 x 11; only the aim's pixels are ever shown

    // Paints the aim in the guide colour (opaque) and, the first time, gives
    // the window its shape: until then nothing of it shows.
    void DrawAim(TColor32 guideColor);
    bool AimShown() const { return m_aimShown; }
    // The colour the aim was last painted in on the screen (none before its
    // first paint). A blink changes it at the paint after DrawAim.
    std::optional<TColor32> PaintedAim() const { return m_painted; }
    // Shows the window, kept out of the taskbar.
    void ShowWindow();

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    void FormCreate();
    bool m_aimShown = false;
    std::optional<TColor32> m_painted;
};
