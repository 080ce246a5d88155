#pragma once

#include "render/TBitmap32.h"

#include <QWidget>
#include <memory>
#include <vector>

// A control that shows a 32-bit bitmap at its top-left corner, unscaled, with
// bitmap layers blended over it (bottom to top in creation order).
class Image32 : public QWidget {
    Q_OBJECT
  public:
    explicit Image32(QWidget* parent = nullptr);

    TBitmap32 Bitmap;

    BitmapLayer* AddLayer(); // owned by the control, on top of the others
    int LayerCount() const { return int(m_layers.size()); }
    BitmapLayer* Layer(int i) const { return m_layers[size_t(i)].get(); }
    void FreeLayers();

    // The bitmap with every visible layer blended over it, as shown.
    QImage Composed() const;
    // The topmost visible layer at a point of the control, or nullptr.
    BitmapLayer* LayerAt(QPoint p) const;

  signals:
    void MouseDown(QMouseEvent* e);
    void MouseMove(QMouseEvent* e);
    void MouseUp(QMouseEvent* e);
    void DblClick(QMouseEvent* e);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override { emit MouseDown(e); }
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override { emit MouseUp(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { emit DblClick(e); }

  private:
    std::vector<std::unique_ptr<BitmapLayer>> m_layers;
};
