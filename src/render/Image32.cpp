#include "render/Image32.h"

#include "render/WindowScale.h"

#include <QMouseEvent>
#include <QPainter>

Image32::Image32(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

BitmapLayer* Image32::AddLayer() {
    m_layers.push_back(std::make_unique<BitmapLayer>());
    return m_layers.back().get();
}

void Image32::FreeLayers() {
    m_layers.clear();
}

QImage Image32::Composed() const {
    QImage out = Bitmap.Image().copy();
    if (out.isNull()) return out;
    for (const auto& l : m_layers)
        BlendLayer(out, *l);
    return out;
}

BitmapLayer* Image32::LayerAt(QPoint p) const {
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
        if ((*it)->Visible && (*it)->Location.contains(QPointF(p))) return it->get();
    return nullptr;
}

void Image32::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (Bitmap.Width() > 0 && Bitmap.Image().size() != size() && WidgetUiScale(this) != 1.0) {
        // A picture drawn at 1x in a window shown larger: scaled to fill it.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), Composed());
        return;
    }
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(e->rect().topLeft(), Bitmap.Image(), e->rect());
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const auto& l : m_layers) {
        // Only the rows drawn on: the others are transparent, and reading
        // them would bring the memory of a mostly empty layer in.
        const QRect used = l->Bitmap.UsedRect();
        if (!l->Visible || used.isEmpty()) continue;
        p.setOpacity(l->MasterAlpha / 255.0);
        p.drawImage(l->Location.topLeft().toPoint() + used.topLeft(), l->Bitmap.Image(), used);
    }
}

void Image32::mouseMoveEvent(QMouseEvent* e) {
    // The cursor follows the layer under the pointer (the logo is a link).
    BitmapLayer* l = LayerAt(e->position().toPoint());
    setCursor(l ? l->Cursor : Qt::ArrowCursor);
    emit MouseMove(e);
}
