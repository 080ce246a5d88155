#pragma once

#include "model/MenuItem.h"

#include <QIcon>
#include <QList>
#include <QWidget>
#include <vector>

class QFrame;
class QKeyEvent;
class QMenu;
class QPainter;
class QStyleOptionMenuItem;
class MenuColumns;

// One item of a column menu, drawn by the style like a QMenu item: icon,
// caption, shortcut after a tab and check mark. Its objectName is the name of
// its item. A disabled item is a disabled widget, so it takes no click. It
// paints every pixel of itself, the menu's background first: the menu may
// not paint under it (a kept menu may send its last picture again).
class MenuColumnItem : public QWidget {
    Q_OBJECT
  public:
    MenuColumnItem(MenuItem& item, QIcon icon, MenuColumns& owner);

    MenuItem& Item() const { return m_item; }
    bool IsSeparator() const { return m_item.Kind == ItemKind::Separator; }
    // Can carry the highlight and be chosen.
    bool IsSelectable() const { return !IsSeparator() && isEnabled(); }
    bool IsHighlighted() const;
    // The option the style draws this item from; shortcut columns and icon
    // room are those of its column.
    QStyleOptionMenuItem StyleOption() const;
    QSize ContentSize() const; // the size before the style adds its margins

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    MenuItem& m_item;
    QIcon m_icon;
    MenuColumns& m_owner;
};

// The items of a submenu in side-by-side columns, separated by vertical bars:
// an item with Break starts a new column. QMenu knows no column break, so the
// submenu holds this one widget (in a QWidgetAction) and it acts as the menu:
// the highlight follows the mouse and the arrow keys, and choosing an item
// closes the whole popup chain before the item runs, as a QAction does. Like
// its items, it paints all of itself (the menu's background where no item
// is), so whatever the menu's window held before never shows through.
class MenuColumns : public QWidget {
    Q_OBJECT
  public:
    MenuColumns(MenuItem& root, const QList<QIcon>& images, QMenu& menu);

    // The visible items of root ask for more than one column and all of them
    // can stand in one (a nested submenu cannot).
    static bool Wanted(const MenuItem& root);

    QMenu& Menu() const { return m_menu; }
    int ColumnCount() const { return int(m_columns.size()); }
    const std::vector<MenuColumnItem*>& Column(int i) const { return m_columns[size_t(i)]; }
    int ColumnOf(const MenuColumnItem* item) const;
    const std::vector<QFrame*>& Bars() const { return m_bars; }
    MenuColumnItem* Highlighted() const { return m_highlighted; }

    // Shared by the items of a column when drawing.
    int ShortcutWidth(int column) const;
    int IconWidth() const { return m_iconWidth; }
    bool HasCheckableItems() const { return m_hasCheckable; }

    // Takes the enabled states of the items from the tree again (the check
    // marks are read from it when drawn).
    void UpdateStates();

    void Highlight(MenuColumnItem* item); // null removes the highlight
    // Closes the popup chain, then clicks the item if it is selectable.
    void Choose(MenuColumnItem* item);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Paints into p, a painter on part (this or one of its items), what the
    // menu paints under a widget of its own: its background, the panel and
    // the empty area (see QMenu::paintEvent and KeptMenu).
    void PaintMenuBackground(QPainter& p, const QWidget& part) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void hideEvent(QHideEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    bool KeyPress(QKeyEvent* e);
    // The selectable item of a column nearest to row, searching down first
    // (or up first when up is set); null when the column has none.
    MenuColumnItem* Nearest(int column, int row, bool up) const;
    // Next selectable item of the column from row in the direction step,
    // going round at the ends.
    MenuColumnItem* Step(int column, int row, int step) const;
    int BarWidth() const;
    void PlaceItems();

    QMenu& m_menu;
    std::vector<std::vector<MenuColumnItem*>> m_columns;
    std::vector<QFrame*> m_bars; // between the columns
    MenuColumnItem* m_highlighted = nullptr;
    int m_iconWidth = 0;
    bool m_hasCheckable = false;
};
