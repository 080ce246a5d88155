#include "menuview/MenuColumns.h"

#include "menuview/MenuItemLook.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>
#include <algorithm>

MenuColumnItem::MenuColumnItem(MenuItem& item, QIcon icon, MenuColumns& owner)
    : QWidget(&owner), m_item(item), m_icon(std::move(icon)), m_owner(owner) {
    setObjectName(item.Name);
    setEnabled(item.Enabled);
    setMouseTracking(true); // the highlight follows the mouse without a button down
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool MenuColumnItem::IsHighlighted() const {
    return m_owner.Highlighted() == this;
}

QStyleOptionMenuItem MenuColumnItem::StyleOption() const {
    QStyleOptionMenuItem opt;
    opt.initFrom(this);
    // initFrom also sets states such as focus or mouse-over; the state is rebuilt from nothing so
    // that the highlight alone decides whether the item looks selected.
    opt.state = QStyle::State_None;
    if (window()->isActiveWindow()) opt.state |= QStyle::State_Active;
    if (isEnabled())
        opt.state |= QStyle::State_Enabled;
    else
        opt.palette.setCurrentColorGroup(QPalette::Disabled);
    if (IsHighlighted()) opt.state |= QStyle::State_Selected;
    opt.font = font();
    opt.fontMetrics = fontMetrics();
    opt.menuHasCheckableItems = m_owner.HasCheckableItems();
    if (!m_item.IsCheckable()) {
        opt.checkType = QStyleOptionMenuItem::NotCheckable;
    } else {
        opt.checkType =
            m_item.IsRadio() ? QStyleOptionMenuItem::Exclusive : QStyleOptionMenuItem::NonExclusive;
        opt.checked = m_item.Checked();
    }
    opt.menuItemType = IsSeparator() ? QStyleOptionMenuItem::Separator : QStyleOptionMenuItem::Normal;
    if (!IsSeparator()) {
        opt.icon = m_icon;
        opt.text = MenuItemText(m_item);
    }
    // Room for shortcuts is counted for each column by itself, whereas the icon width is common to
    // all columns.
    opt.reservedShortcutWidth = m_owner.ShortcutWidth(m_owner.ColumnOf(this));
    opt.maxIconWidth = m_owner.IconWidth();
    // The menu's rectangle in this item's co-ordinates: for an item at 120, 40 in the menu it
    // starts at -120, -40.
    opt.menuRect = QRect(mapFrom(&m_owner.Menu(), QPoint(0, 0)), m_owner.Menu().size());
    return opt;
}

QSize MenuColumnItem::ContentSize() const {
    // What QMenu measures for an action, before the style's margins.
    if (IsSeparator()) return QSize(2, 2);
    const QFontMetrics fm = fontMetrics();
    // Only the caption is measured; sizeHint and PlaceItems add the width of the column's
    // shortcuts.
    QSize sz(fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, m_item.Caption).width(),
             fm.height());
    if (!m_icon.isNull())
        sz.setHeight(
            std::max(sz.height(), style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &m_owner.Menu())));
    return sz;
}

void MenuColumnItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The style draws a plain item's text and icon straight onto what is
    // under it.
    m_owner.PaintMenuBackground(p, *this);
    const QStyleOptionMenuItem opt = StyleOption();
    style()->drawControl(QStyle::CE_MenuItem, &opt, &p, &m_owner.Menu());
}

void MenuColumnItem::mouseMoveEvent(QMouseEvent* e) {
    m_owner.Highlight(IsSelectable() ? this : nullptr);
    e->accept();
}

void MenuColumnItem::leaveEvent(QEvent*) {
    // The keyboard may have moved the highlight to another item meanwhile; the mouse leaving this
    // one must not clear that.
    if (IsHighlighted()) m_owner.Highlight(nullptr);
}

void MenuColumnItem::mousePressEvent(QMouseEvent* e) {
    e->accept();
}

// The item that took the press also gets the release when the pointer has left it, hence the test
// against its rectangle: letting go elsewhere chooses nothing.
void MenuColumnItem::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    // Like QMenu, the release chooses, wherever the button went down.
    if (rect().contains(e->position().toPoint())) m_owner.Choose(this);
}

MenuColumns::MenuColumns(MenuItem& root, const QList<QIcon>& images, QMenu& menu)
    : QWidget(&menu), m_menu(menu) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    bool breakHere = false; // a hidden item passes its break on to the next shown one
    for (int i = 0; i < root.Count(); ++i) {
        MenuItem* item = root.Items(i);
        breakHere = breakHere || item->Break;
        if (!item->Shown()) continue;
        if (m_columns.empty() || (breakHere && !m_columns.back().empty())) m_columns.emplace_back();
        breakHere = false;
        QIcon icon = MenuItemIcon(*item, images);
        if (!icon.isNull() && item->Kind != ItemKind::Separator)
            m_iconWidth = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu) + 4;
        m_hasCheckable = m_hasCheckable || item->IsCheckable();
        m_columns.back().push_back(new MenuColumnItem(*item, std::move(icon), *this));
    }
    for (size_t c = 1; c < m_columns.size(); ++c) {
        auto* bar = new QFrame(this);
        bar->setFrameShape(QFrame::VLine);
        bar->setFrameShadow(QFrame::Sunken);
        m_bars.push_back(bar);
    }
    // The keys reach the submenu itself (no child of a popup takes the focus).
    menu.installEventFilter(this);
    // QMenu makes its first action current when the submenu is opened by the
    // keyboard; the first item then takes the highlight, as in a plain menu.
    connect(&menu, &QMenu::hovered, this, [this](QAction* a) {
        auto* wa = qobject_cast<QWidgetAction*>(a);
        if (wa && wa->defaultWidget() == this && !m_highlighted) Highlight(Nearest(0, 0, false));
    });
}

// Follows the constructor's rule for breaks and has to stay in step with it: true only if a second
// column would arise. A shown submenu rules columns out, since the items here can be clicked but
// not opened.
bool MenuColumns::Wanted(const MenuItem& root) {
    bool seen = false, breakHere = false, breaks = false;
    for (int i = 0; i < root.Count(); ++i) {
        const MenuItem* item = root.Items(i);
        breakHere = breakHere || item->Break;
        if (!item->Shown()) continue;
        if (item->Kind == ItemKind::Submenu) return false;
        breaks = breaks || (breakHere && seen);
        seen = true;
        breakHere = false;
    }
    return breaks;
}

// Gives -1 for a null or unknown item, which ShortcutWidth turns into 0 and KeyPress gets when
// nothing is highlighted.
int MenuColumns::ColumnOf(const MenuColumnItem* item) const {
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (std::find(m_columns[c].begin(), m_columns[c].end(), item) != m_columns[c].end()) return int(c);
    return -1;
}

int MenuColumns::ShortcutWidth(int column) const {
    if (column < 0) return 0;
    const QFontMetrics fm = fontMetrics();
    int width = 0;
    for (const MenuColumnItem* i : m_columns[size_t(column)])
        if (!i->Item().ShortCut.isEmpty())
            width =
                std::max(width, fm.horizontalAdvance(i->Item().ShortCut.toString(QKeySequence::NativeText)));
    return width;
}

int MenuColumns::BarWidth() const {
    return style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, &m_menu);
}

namespace {
// Measures with the same option that paintEvent draws with, so that the room reserved matches what
// the style puts there.
QSize itemSize(const MenuColumnItem* item, const QMenu& menu) {
    const QStyleOptionMenuItem opt = item->StyleOption();
    return item->style()->sizeFromContents(QStyle::CT_MenuItem, &opt, item->ContentSize(), &menu);
}
} // namespace

// Columns of 100 and 80 with shortcuts of 30 and 20 and a bar of 6 give 130 + 100 + 6 = 236; the
// height is that of the tallest column.
QSize MenuColumns::sizeHint() const {
    int width = BarWidth() * int(m_bars.size()), height = 0;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        int w = 0, h = 0;
        for (const MenuColumnItem* i : m_columns[c]) {
            const QSize s = itemSize(i, m_menu);
            w = std::max(w, s.width());
            h += s.height();
        }
        width += w + ShortcutWidth(int(c));
        height = std::max(height, h);
    }
    return QSize(width, height);
}

void MenuColumns::PlaceItems() {
    const int count = ColumnCount();
    // Also keeps the division by count below from dividing by zero.
    if (!count) return;
    std::vector<int> widths(size_t(count), 0);
    int used = BarWidth() * int(m_bars.size());
    for (int c = 0; c < count; ++c) {
        for (const MenuColumnItem* i : Column(c))
            widths[size_t(c)] = std::max(widths[size_t(c)], itemSize(i, m_menu).width());
        widths[size_t(c)] += ShortcutWidth(c);
        used += widths[size_t(c)];
    }
    // Room that QMenu gives beyond the size hint goes to the columns evenly.
    const int extra = std::max(0, width() - used);
    int x = 0;
    for (int c = 0; c < count; ++c) {
        // The last column takes the remainder. With widths 130 and 100, a bar of 6 and 241 pixels
        // in all, extra is 5: the columns become 132 and 103.
        const int w = widths[size_t(c)] + extra / count + (c == count - 1 ? extra % count : 0);
        int y = 0;
        for (MenuColumnItem* i : Column(c)) {
            const int h = itemSize(i, m_menu).height();
            // x counts from the leading edge; visualRect mirrors the rectangle in right-to-left
            // layouts. Each item gets the column's full width, so the whole row reacts to the
            // mouse.
            i->setGeometry(QStyle::visualRect(layoutDirection(), rect(), QRect(x, y, w, h)));
            y += h;
        }
        x += w;
        if (c < count - 1) {
            m_bars[size_t(c)]->setGeometry(
                QStyle::visualRect(layoutDirection(), rect(), QRect(x, 0, BarWidth(), height())));
            x += BarWidth();
        }
    }
}

void MenuColumns::resizeEvent(QResizeEvent*) {
    PlaceItems();
}

bool MenuColumns::event(QEvent* e) {
    // Only while it sits in its menu: a menu that goes releases its widget
    // action's widget (no parent then, and a font of its own) half destroyed.
    if ((e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) && parentWidget()) {
        updateGeometry();
        PlaceItems();
    }
    return QWidget::event(e);
}

void MenuColumns::hideEvent(QHideEvent*) {
    Highlight(nullptr); // and the item that had it paints again
}

void MenuColumns::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintMenuBackground(p, *this);
}

void MenuColumns::PaintMenuBackground(QPainter& p, const QWidget& part) const {
    // In the menu's coordinates, clipped to the part: the same calls with the
    // same options as the menu's own paint give the same pixels.
    const QRect area(part.mapTo(&m_menu, QPoint(0, 0)), part.size());
    p.save();
    p.translate(-area.topLeft());
    p.setClipRect(area, Qt::IntersectClip);
    p.fillRect(area, m_menu.palette().brush(m_menu.backgroundRole()));
    QStyleOptionMenuItem opt;
    opt.initFrom(&m_menu);
    opt.state = QStyle::State_None;
    opt.checkType = QStyleOptionMenuItem::NotCheckable;
    opt.maxIconWidth = 0;
    opt.reservedShortcutWidth = 0;
    QStyle* style = m_menu.style();
    style->drawPrimitive(QStyle::PE_PanelMenu, &opt, &p, &m_menu);
    opt.menuItemType = QStyleOptionMenuItem::EmptyArea;
    opt.menuRect = opt.rect;
    style->drawControl(QStyle::CE_MenuEmptyArea, &opt, &p, &m_menu);
    p.restore();
}

// Between and below the items, and over disabled ones: no highlight, and the
// events stop here so that QMenu does not take them for its own action.
void MenuColumns::mouseMoveEvent(QMouseEvent* e) {
    Highlight(nullptr);
    e->accept();
}
void MenuColumns::mousePressEvent(QMouseEvent* e) {
    e->accept();
}
void MenuColumns::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}

// Each widget has its own enabled flag, which is brought into line here; the check mark and the
// text are read from the item at each paint.
void MenuColumns::UpdateStates() {
    for (const std::vector<MenuColumnItem*>& column : m_columns)
        for (MenuColumnItem* item : column)
            if (item->isEnabled() != item->Item().Enabled) item->setEnabled(item->Item().Enabled);
}

void MenuColumns::Highlight(MenuColumnItem* item) {
    if (item == m_highlighted) return;
    // update() only schedules the paint, so the old item is drawn after m_highlighted has changed
    // and no longer looks selected.
    if (m_highlighted) m_highlighted->update();
    m_highlighted = item;
    if (item) item->update();
}

void MenuColumns::Choose(MenuColumnItem* item) {
    // Null is allowed: Return without a highlight ends up here and does nothing.
    if (!item || !item->IsSelectable()) return;
    MenuItem& chosen = item->Item();
    // The chain is this menu and the menus it was added to, innermost first:
    // hiding the outermost one ends its exec().
    for (QMenu* m = &m_menu; m; m = qobject_cast<QMenu*>(m->parentWidget()))
        m->hide();
    // Clicked last, so that whatever the item opens does not compete with popups still holding the
    // mouse and the keys.
    chosen.Click();
}

// Searches outwards from row, trying the side named by `up` first: from row 2 of five going down
// the order is 2, 3, 1, 4, 0. A row beyond a shorter column is clamped to its last one. Null means
// that nothing in the column can be selected.
MenuColumnItem* MenuColumns::Nearest(int column, int row, bool up) const {
    if (column < 0 || column >= ColumnCount()) return nullptr;
    const auto& items = Column(column);
    const int n = int(items.size());
    row = std::clamp(row, 0, n - 1);
    for (int d = 0; d < n; ++d)
        for (int r : {up ? row - d : row + d, up ? row + d : row - d})
            if (r >= 0 && r < n && items[size_t(r)]->IsSelectable()) return items[size_t(r)];
    return nullptr;
}

// Wraps around within the column. Adding n corrects C++'s negative remainder: row 0, step -1 and
// four items give (-1 + 4) % 4 = 3. The loop runs up to n inclusive, so a sole selectable item
// finds itself again.
MenuColumnItem* MenuColumns::Step(int column, int row, int step) const {
    const auto& items = Column(column);
    const int n = int(items.size());
    for (int i = 1; i <= n; ++i) {
        MenuColumnItem* item = items[size_t(((row + step * i) % n + n) % n)];
        if (item->IsSelectable()) return item;
    }
    return nullptr;
}

bool MenuColumns::KeyPress(QKeyEvent* e) {
    int key = e->key(); // Left and Right as seen: the columns run the other way right to left
    if (isRightToLeft() && (key == Qt::Key_Left || key == Qt::Key_Right))
        key = key == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    const int column = ColumnOf(m_highlighted);
    // Column() may be asked only with a highlight, as column is -1 otherwise.
    const int row = m_highlighted
                        ? int(std::find(Column(column).begin(), Column(column).end(), m_highlighted) -
                              Column(column).begin())
                        : 0;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        // Without a highlight, Up enters the first column from its bottom and Down from its top.
        Highlight(m_highlighted ? Step(column, row, -1) : Nearest(0, int(Column(0).size()) - 1, true));
        return true;
    case Qt::Key_Down:
    case Qt::Key_Tab:
        Highlight(m_highlighted ? Step(column, row, 1) : Nearest(0, 0, false));
        return true;
    case Qt::Key_Left:
        // From the first column QMenu closes the submenu, as it does from any item.
        for (int c = column - 1; m_highlighted && c >= 0; --c)
            if (MenuColumnItem* item = Nearest(c, row, false)) {
                Highlight(item);
                return true;
            }
        return false;
    case Qt::Key_Right:
        if (!m_highlighted) {
            Highlight(Nearest(0, 0, false));
            return true;
        }
        // Columns with nothing selectable are passed over, and the highlight lands as near to the
        // same row as possible.
        for (int c = column + 1; c < ColumnCount(); ++c)
            if (MenuColumnItem* item = Nearest(c, row, false)) {
                Highlight(item);
                break;
            }
        return true; // the last column has nothing to its right
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Choose(m_highlighted);
        // Taken even when nothing was chosen, so that QMenu does not act on its own current
        // action.
        return true;
    default:
        return false; // Escape and the rest: QMenu's own handling
    }
}

bool MenuColumns::eventFilter(QObject* watched, QEvent* e) {
    // KeyPress changes the highlight and may choose an item, so it is tested last; true keeps the
    // key from QMenu.
    if (watched == &m_menu && e->type() == QEvent::KeyPress && isVisible() &&
        KeyPress(static_cast<QKeyEvent*>(e)))
        return true;
    return QWidget::eventFilter(watched, e);
}
