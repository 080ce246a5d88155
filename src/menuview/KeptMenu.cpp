#include "menuview/KeptMenu.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>

KeptMenu::KeptMenu(QWidget* parent) : QMenu(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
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
