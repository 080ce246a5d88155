#pragma once

#include "measure/Crosshair1Unit.h"
#include "measure/Crosshair2Unit.h"
#include "measure/Zoom1Unit.h"
#include "measure/Zoom2Unit.h"

#include <QRegion>
#include <array>
#include <memory>

class RulerModel;
class RulerHost;

// The precise measuring tool's four windows, owned here alone: the two
// crosshairs and the two magnifiers, created in this order, hidden, and
// living until the owner goes. The operations act on both twins at once, in
// the order the tool needs (first magnifier, then the second).
class PreciseToolWindows {
  public:
    PreciseToolWindows(RulerModel& model, RulerHost& host);
    PreciseToolWindows(const PreciseToolWindows&) = delete;
    PreciseToolWindows& operator=(const PreciseToolWindows&) = delete;

    TfrmCrossHair1& CrossHair1() const { return *m_crossHair1; }
    TfrmCrossHair2& CrossHair2() const { return *m_crossHair2; }
    TfrmZoom1& Zoom1() const { return *m_zoom1; }
    TfrmZoom2& Zoom2() const { return *m_zoom2; }
    std::array<ZoomWindow*, 2> Zooms() const { return {m_zoom1.get(), m_zoom2.get()}; }

    // Both magnifiers shown where they were (their crosshairs come with them).
    void ShowMagnifiers();
    // The tool comes up: both shown, their targets placed, their read-outs drawn.
    void Show();
    void HideMagnifiers();
    // All four windows hidden.
    void HideAll();
    void RepositionTargets();
    // Both read-outs drawn again.
    void DrawTexts();
    // Both pictures painted again.
    void Paint();
    // The size item changed: new sizes, pictures, targets and read-outs.
    void Resize();
    // Both magnifiers centred across the ruler at `ruler`, then their
    // targets and read-outs.
    void Follow(const QRect& ruler, bool rotated);
    void SetOpacity(double opacity);
    // A blink of the guide lines in `guideColor`, and the pictures copied
    // afresh where the screen changed.
    void Blink(TColor32 guideColor);
    // The desktop reported a change of the screen in `where`.
    void ScreenChanged(const QRect& where);
    // Shown windows put on top of the topmost ones: both magnifiers, then
    // both crosshairs, so that a crosshair lies above either magnifier where
    // they overlap. Hidden windows stay hidden.
    void Stack() const;
    // What the shown windows cover on the screen: the magnifiers' frames and
    // the crosshairs' drawn aims.
    QRegion Region() const;
    bool IsMagnifier(const QWidget* w) const { return w == m_zoom1.get() || w == m_zoom2.get(); }

  private:
    // Destroyed in the reverse order: the magnifiers before the crosshairs
    // they move.
    std::unique_ptr<TfrmCrossHair1> m_crossHair1;
    std::unique_ptr<TfrmCrossHair2> m_crossHair2;
    std::unique_ptr<TfrmZoom1> m_zoom1;
    std::unique_ptr<TfrmZoom2> m_zoom2;
};
