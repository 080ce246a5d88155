/*
 * Wraps a drawing callback in a QIcon engine that runs it on the first request and then forwards
 * to the QIcon made from the result. Paint and pixmap requests try largerIcon() first, which may
 * draw anew for the size asked; size queries go straight to icon(). Copies of the engine share one
 * Picture, so a drawing made through one serves them all.
 */
#include "render/LazyIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <algorithm>
#include <map>
#include <memory>

namespace {

class LazyIconEngine : public QIconEngine {
  public:
    explicit LazyIconEngine(std::function<QPixmap()> draw)
        : m_picture(std::make_shared<Picture>(Picture{std::move(draw), {}, {}, {}})) {}
    explicit LazyIconEngine(std::function<QPixmap(double)> drawAt)
        : m_picture(std::make_shared<Picture>(Picture{{}, {}, std::move(drawAt), {}})) {
        // The lambda keeps its own copy of drawAt: icon() clears draw after the first use, while
        // drawAt must stay for larger sizes.
        m_picture->draw = [d = m_picture->drawAt] { return d(1.0); };
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        if (const QIcon* larger = largerIcon(rect.size()))
            return larger->paint(painter, rect, Qt::AlignCenter, mode, state);
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (const QIcon* larger = largerIcon(size)) return larger->pixmap(size, mode, state);
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // The lookup uses size times scale, so 16 x 16 at scale 2 looks for a 32 x 32 drawing.
        if (const QIcon* larger = largerIcon(size * scale)) return larger->pixmap(size, scale, mode, state);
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
        std::function<QPixmap(double)> drawAt; // empty: drawn at one size only
        std::map<std::pair<int, int>, QIcon> larger;
    };
    // The picture drawn again for a size larger than its own, or nullptr.
    const QIcon* largerIcon(const QSize& size) {
        if (!m_picture->drawAt) return nullptr;
        // This draws the base picture if needed, as its size is the yardstick. A null picture has
        // no sizes, and the empty value stops the division below.
        const QSize own = icon().availableSizes().value(0);
        if (own.isEmpty() || (size.width() <= own.width() && size.height() <= own.height())) return nullptr;
        // The smaller ratio keeps the picture inside the request: 16 x 16 asked for 32 x 24 gives
        // 1.5, while 32 x 16 gives 1 and keeps the base.
        const double s = std::min(double(size.width()) / own.width(), double(size.height()) / own.height());
        if (s <= 1.0) return nullptr;
        const auto key = std::pair{size.width(), size.height()};
        auto it = m_picture->larger.find(key);
        // Map nodes stay put on insertion, so pointers returned earlier remain valid.
        if (it == m_picture->larger.end())
            it = m_picture->larger.emplace(key, QIcon(m_picture->drawAt(s))).first;
        return &it->second;
    }
    const QIcon& icon() {
        // A set draw means not drawn yet; clearing it also releases what the callback captured.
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
    return QIcon(new LazyIconEngine(std::move(draw)));
}

QIcon ScalableLazyIcon(std::function<QPixmap(double scale)> draw) {
    return QIcon(new LazyIconEngine(std::move(draw)));
}
