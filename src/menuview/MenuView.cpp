#include "menuview/MenuView.h"

#include "menuview/KeptMenu.h"
#include "menuview/MenuColumns.h"
#include "menuview/MenuItemLook.h"
#include "menuview/MenuStyle.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QWidgetAction>

// One QMenu of the view and the items it shows.
struct MenuView::Node {
    Node(MenuItem* i, QMenu* m) : item(i), menu(m) {}
    MenuItem* item; // the submenu item, or the root
    QMenu* menu;
    // A shown item, as it was when the menu was filled.
    struct Entry {
        Entry(MenuItem* i, bool brk) : item(i), kind(i->Kind), columnBreak(brk) {}
        MenuItem* item;
        ItemKind kind;
        bool columnBreak; // with the breaks of the hidden items before it
        QAction* action = nullptr;
        Node* submenu = nullptr;
        QString text; // in columns: the text and the picture drawn
        qint64 icon = 0;
    };
    std::vector<Entry> shown;
    bool filled = false;
    QActionGroup* radios = nullptr; // shows radio marks; the tree keeps the state
    QWidgetAction* columnsAction = nullptr;
    MenuColumns* columns = nullptr;
};

MenuView::MenuView(MenuItem& root, const QList<QIcon>& images, QMenu& menu)
    : QObject(&menu), m_root(root), m_images(images), m_menu(&menu) {
    Watch();
}

MenuView::MenuView(MenuItem& root, const QList<QIcon>& images, QObject& owner)
    : QObject(&owner), m_root(root), m_images(images), m_ownMenu(std::make_unique<KeptMenu>()),
      m_menu(m_ownMenu.get()) {
    Watch();
}

MenuView::~MenuView() = default;

void MenuView::Watch() {
    // Keeps the style's cached pictures reusable from one menu to the next.
    m_menu->setStyle(MenuStyle());
    KeepWindow(*m_menu);
    m_nodes.emplace(&m_root, std::make_unique<Node>(&m_root, m_menu));
    connect(m_menu, &QMenu::aboutToShow, this, &MenuView::Update);
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] {
        m_screenRemoved = true;
        // An open menu closes: its submenus are made anew at the next opening.
        for (const auto& [item, node] : m_nodes)
            if (node->menu != m_menu && node->menu->isVisible()) node->menu->hide();
        if (m_menu->isVisible()) m_menu->hide();
    });
}

void MenuView::KeepWindow(QMenu& menu) {
    menu.installEventFilter(this);
}

bool MenuView::eventFilter(QObject* watched, QEvent* event) {
    // A menu closes (Escape, a choice, a click elsewhere) through its
    // window's close, and a closed window gives up its native window and
    // backing store; the next opening would make both again. Hiding it
    // instead keeps them for the next time: the menu's own hide handling
    // (leaving exec, aboutToHide, the popup stack) runs all the same.
    if (event->type() == QEvent::Close) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            menu->hide();
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

MenuView& MenuView::Kept(QObject& owner, MenuItem& root, const QList<QIcon>& images) {
    for (MenuView* view : owner.findChildren<MenuView*>(Qt::FindDirectChildrenOnly))
        if (&view->m_root == &root) return *view;
    return *new MenuView(root, images, owner);
}

void MenuView::Update() {
    if (m_screenRemoved) DropSubmenus();
    Sync(*m_nodes.at(&m_root));
}

void MenuView::Exec(QPoint globalPos) {
    if (auto* kept = dynamic_cast<KeptMenu*>(m_menu))
        kept->ExecAt(globalPos);
    else
        m_menu->exec(globalPos);
}

void MenuView::DropSubmenus() {
    // Qt remembers the screen a popup was first placed on as a plain
    // pointer, which nothing clears when that screen goes away; a kept
    // submenu placed again later may reach the removed screen through it.
    // Submenus made after the change know only the screens there are now.
    m_screenRemoved = false;
    Node& root = *m_nodes.at(&m_root);
    Clear(root);
    for (auto it = m_nodes.begin(); it != m_nodes.end();) {
        if (it->second.get() == &root) {
            ++it;
            continue;
        }
        it->second->menu->deleteLater(); // its actions and its own submenus with it
        it = m_nodes.erase(it);
    }
}

namespace {
// Each setter tells the menu that its action changed, and the menu then
// measures its items again: only what differs is set.
void setIcon(QAction& a, const QIcon& icon) {
    if (a.icon().cacheKey() != icon.cacheKey()) a.setIcon(icon);
}
} // namespace

void MenuView::Sync(Node& node) {
    if (!node.filled || ShownItemsChanged(node)) Fill(node);
    if (node.columns) {
        node.columns->UpdateStates();
        return;
    }
    for (Node::Entry& e : node.shown) {
        const MenuItem& item = *e.item;
        if (e.submenu) {
            QMenu& sub = *e.submenu->menu;
            if (sub.title() != item.Caption) sub.setTitle(item.Caption);
            setIcon(*sub.menuAction(), MenuItemIcon(item, m_images));
            if (sub.isEnabled() != item.Enabled) sub.setEnabled(item.Enabled);
            Sync(*e.submenu);
        } else if (e.action && item.Kind != ItemKind::Separator) {
            QAction& a = *e.action;
            const QString text = MenuItemText(item);
            if (a.text() != text) a.setText(text);
            setIcon(a, MenuItemIcon(item, m_images));
            if (a.isEnabled() != item.Enabled) a.setEnabled(item.Enabled);
            if (a.isCheckable() != item.IsCheckable()) a.setCheckable(item.IsCheckable());
            if (a.isChecked() != item.Checked()) a.setChecked(item.Checked());
        }
    }
}

bool MenuView::ShownItemsChanged(const Node& node) const {
    const MenuItem& parent = *node.item;
    size_t n = 0;
    bool breakHere = false;
    for (int i = 0; i < parent.Count(); ++i) {
        const MenuItem* item = parent.Items(i);
        breakHere = breakHere || item->Break;
        if (!item->Shown()) continue;
        if (n == node.shown.size()) return true;
        const Node::Entry& e = node.shown[n++];
        if (e.item != item || e.kind != item->Kind || e.columnBreak != breakHere) return true;
        // The columns measure their items when made.
        if (node.columns &&
            (e.text != MenuItemText(*item) || e.icon != MenuItemIcon(*item, m_images).cacheKey()))
            return true;
        breakHere = false;
    }
    return n != node.shown.size();
}

void MenuView::Clear(Node& node) {
    QMenu& menu = *node.menu;
    // Submenus stay for the next time they are shown; actions are deleted
    // later, as this may run while one of them is still being handled (a
    // command that waits in a dialog of its own).
    for (const Node::Entry& e : node.shown) {
        if (e.submenu) {
            menu.removeAction(e.submenu->menu->menuAction());
        } else if (e.action) {
            if (node.radios) node.radios->removeAction(e.action);
            menu.removeAction(e.action);
            e.action->deleteLater();
        }
    }
    if (node.columnsAction) {
        menu.removeAction(node.columnsAction);
        node.columnsAction->deleteLater(); // and its columns with it
        node.columnsAction = nullptr;
        node.columns = nullptr;
    }
    node.shown.clear();
    node.filled = false;
}

void MenuView::Fill(Node& node) {
    QMenu& menu = *node.menu;
    Clear(node); // out with what it showed

    MenuItem& parent = *node.item;
    bool breakHere = false;
    for (int i = 0; i < parent.Count(); ++i) {
        MenuItem* item = parent.Items(i);
        breakHere = breakHere || item->Break;
        if (!item->Shown()) continue;
        node.shown.emplace_back(item, breakHere);
        breakHere = false;
    }
    node.filled = true;

    if (MenuColumns::Wanted(parent)) {
        node.columns = new MenuColumns(parent, m_images, menu);
        node.columnsAction = new QWidgetAction(&menu);
        node.columnsAction->setDefaultWidget(node.columns);
        menu.addAction(node.columnsAction);
        for (Node::Entry& e : node.shown) {
            e.text = MenuItemText(*e.item);
            e.icon = MenuItemIcon(*e.item, m_images).cacheKey();
        }
        return;
    }
    for (Node::Entry& e : node.shown) {
        MenuItem* item = e.item;
        if (item->Kind == ItemKind::Separator) {
            e.action = menu.addSeparator();
        } else if (item->Kind == ItemKind::Submenu) {
            e.submenu = &SubmenuNode(*item, menu);
            menu.addAction(e.submenu->menu->menuAction());
        } else {
            QAction* a = menu.addAction(QString());
            a->setObjectName(item->Name);
            if (item->IsRadio()) {
                if (!node.radios) node.radios = new QActionGroup(&menu);
                node.radios->addAction(a);
            }
            connect(a, &QAction::triggered, this, [item] { item->Click(); });
            e.action = a;
        }
    }
}

MenuView::Node& MenuView::SubmenuNode(MenuItem& item, QMenu& parent) {
    std::unique_ptr<Node>& node = m_nodes[&item];
    if (!node) {
        auto* menu = new KeptMenu(&parent);
        menu->setObjectName(item.Name);
        menu->setStyle(MenuStyle());
        KeepWindow(*menu);
        node = std::make_unique<Node>(&item, menu);
    }
    return *node;
}

void BuildQMenu(MenuItem& root, QMenu& menu, const QList<QIcon>& images) {
    MenuView* view = menu.findChild<MenuView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!view || &view->Root() != &root) {
        // A menu shows one tree: what it showed before goes.
        delete view;
        menu.clear();
        qDeleteAll(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
        view = new MenuView(root, images, menu);
    }
    view->Update();
}
