#include "menuview/KeptMenu.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

KeptMenu::KeptMenu(QWidget* parent) : QMenu(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A submenu opens beside its parent menu, on the parent's screen; Qt
    // would put it back on the screen it was first shown on.
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (auto* parent = qobject_cast<QMenu*>(parentWidget())) LayOutFor(parent->screen(), false);
    });
}

void KeptMenu::ExecAt(QPoint pos) {
    LayOutFor(QGuiApplication::screenAt(pos), true);
    exec(pos);
}

void KeptMenu::LayOutFor(QScreen* screen, bool placedThere) {
    if (!screen) return;
    // A window made later would be made on the screen of the widget's
    // geometry, whatever screen was asked for before.
    if (!windowHandle()) createWinId();
    if (this->screen() != screen) setScreen(screen);
    const bool known = placedThere || QGuiApplication::screens().size() == 1;
    const QRect area = screen->availableGeometry();
    if (known && m_layoutScreen == screen && m_layoutArea == area) return;
    m_layoutScreen = known ? screen : nullptr;
    m_layoutArea = area;
    // A font change is what makes QMenu measure and place its items again
    // (for the screen it opens on: the one at the point it is given).
    QEvent change(QEvent::FontChange);
    QCoreApplication::sendEvent(this, &change);
}

KeptMenu::Look KeptMenu::CurrentLook() const {
    Look look;
    look.size = size();
    look.ratio = devicePixelRatioF();
    look.active = activeAction();
    // Items are drawn with the inactive colours until the menu is the active
    // window; that only shows where the two sets of colours differ.
    look.inactiveColours = !isActiveWindow() && !palette().isEqual(QPalette::Active, QPalette::Inactive);
    look.palette = palette().cacheKey();
    look.font = font().key();
    look.style = style();
    look.direction = int(layoutDirection());
    look.buttons = int(QApplication::mouseButtons());
    const QList<QAction*> all = actions();
    look.items.reserve(all.size());
    for (const QAction* a : all) {
        const unsigned flags = unsigned(a->isVisible()) | unsigned(a->isEnabled()) << 1 |
                               unsigned(a->isCheckable()) << 2 | unsigned(a->isChecked()) << 3 |
                               unsigned(a->isSeparator()) << 4 | unsigned(a->menu() != nullptr) << 5 |
                               unsigned(a->isIconVisibleInMenu()) << 6 |
                               unsigned(a->font().resolveMask() != 0) << 7;
        look.items.push_back({a, a->text(), a->icon().cacheKey(), flags});
    }
    return look;
}

void KeptMenu::paintEvent(QPaintEvent* event) {
    const bool translucent = testAttribute(Qt::WA_TranslucentBackground);
    // Only painting into the window's backing store leaves a picture to keep
    // (a grab paints into a picture of its own).
    QBackingStore* store = backingStore();
    const bool keepable = !translucent && store && redirected(nullptr) == store->paintDevice();
    Look look;
    if (keepable) {
        look = CurrentLook();
        // A menu taller than the screen scrolls, and its scroll position is
        // not part of the look: it is always painted.
        const bool whole = event->rect() == rect() && sizeHint() == size();
        if (whole && m_painted == look) {
            ++m_keptPaints;
            return;
        }
    }
    if (!translucent) {
        // The background Qt paints for a window that is not opaque.
        QPainter p(this);
        p.fillRect(event->rect(), palette().brush(backgroundRole()));
    }
    QMenu::paintEvent(event);
    if (keepable) m_painted = std::move(look);
}
