#pragma once

#include "model/MenuItem.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <memory>
#include <unordered_map>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidgetAction;
class MenuColumns;

// Shows a menu tree in a QMenu that is kept from one opening to the next.
// Its submenus and actions are made the first time the menu is about to show;
// each later time the view brings them up to date with the tree: checked and
// enabled states, captions, shortcuts' texts and pictures. A submenu whose
// shown items changed (an item shown or hidden, one added to the tree) has
// its own actions made again; the rest stay as they are. Choosing an action
// clicks its item. A submenu with a Break item shows its items in columns
// (see MenuColumns). A screen removed closes the menu, and its submenus are
// made anew at the next opening (a kept one could still name that screen).
class MenuView : public QObject {
    Q_OBJECT
  public:
    // Shows root in menu, and in submenus made as children of menu. The view
    // is a child of menu and goes with it.
    MenuView(MenuItem& root, const QList<QIcon>& images, QMenu& menu);
    ~MenuView() override;

    // The view of root that owner keeps, made at the first call with a menu
    // of its own: a window without a parent, as a menu made for one opening.
    static MenuView& Kept(QObject& owner, MenuItem& root, const QList<QIcon>& images);

    MenuItem& Root() const { return m_root; }
    QMenu& Menu() const { return *m_menu; }

    // Brings the menu up to date with the tree; runs by itself each time the
    // menu is about to show.
    void Update();

    // Shows the menu at globalPos until it closes (QMenu::exec), laid out
    // for the screen there when it is a kept one (see KeptMenu).
    void Exec(QPoint globalPos);

  private:
    struct Node;
    MenuView(MenuItem& root, const QList<QIcon>& images, QObject& owner);
    void Watch();
    void KeepWindow(QMenu& menu);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Sync(Node& node);
    bool ShownItemsChanged(const Node& node) const;
    void Clear(Node& node);
    void Fill(Node& node);
    void DropSubmenus();
    Node& SubmenuNode(MenuItem& item, QMenu& parent);

    MenuItem& m_root;
    const QList<QIcon>& m_images;
    std::unique_ptr<QMenu> m_ownMenu; // when no one else owns the menu
    QMenu* m_menu;
    std::unordered_map<const MenuItem*, std::unique_ptr<Node>> m_nodes; // by submenu item, root included
    // A screen was removed since the submenus were made.
    bool m_screenRemoved = false;
};

// Makes menu show the tree (see MenuView) and brings it up to date.
void BuildQMenu(MenuItem& root, QMenu& menu, const QList<QIcon>& images);
