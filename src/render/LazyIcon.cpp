/*
 * Defers a drawing function until Qt asks an icon for pixels or sizes. Those requests go through
 * icon(), which runs the function on the first of them and keeps the result as an ordinary QIcon,
 * then passes the request on to it. Cloned engines point to the same state, so whichever is asked
 * first does the drawing for the others.
 */
#include "render/LazyIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <memory>

namespace {

class LazyIconEngine : public QIconEngine {
  public:
    explicit LazyIconEngine(std::function<QPixmap()> draw)
        : m_picture(std::make_shared<Picture>(Picture{std::move(draw), {}})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; } // there is always a picture to draw
    QString key() const override { return QStringLiteral("LazyIcon"); }
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }

  private:
    // Shared by the copies, so the picture is drawn once.
    struct Picture {
        std::function<QPixmap()> draw;
        QIcon icon;
    };
    const QIcon& icon() {
        // A non-empty draw means the picture is still to be made. Clearing it after the call also
        // frees whatever the function captured.
        if (m_picture->draw) {
            m_picture->icon = QIcon(m_picture->draw());
            m_picture->draw = nullptr;
        }
        return m_picture->icon;
    }
    std::shared_ptr<Picture> m_picture;
};

} // namespace

QIcon LazyIcon(std::function<QPixmap()> draw) {
    // QIcon takes ownership of the engine.
    return QIcon(new LazyIconEngine(std::move(draw)));
}
