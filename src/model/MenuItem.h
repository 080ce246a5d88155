#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// How an item reacts to a click (see MenuItem::Click).
enum class ItemKind {
    Command,       // no state
    ToggleAuto,    // the menu flips the check before the handler runs
    ToggleHandler, // the handler flips the check itself
    RadioAuto,     // the menu checks it (and unchecks its group) before the handler runs
    RadioHandler,  // the handler checks it
    Pair,          // plain check item kept exclusive with a partner by the handlers
    Submenu,
    Separator,
};

// Entries of the image list that items refer to (see
// MenuItem::ImageIndex).
constexpr int EnglishFlagImage = 9;
constexpr int MagnifierImage = 13;
constexpr int BuiltInMenuImages = 14;

// One item of a popup menu. The menu tree is our own model: options are the
// checked states of its items, and shortcuts are dispatched from it (Qt would
// disable the shortcuts of hidden actions). The menus on screen only show it
// (see menuview/MenuView).
class MenuItem {
  public:
    MenuItem(QString name, ItemKind kind) : Name(std::move(name)), Kind(kind) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QString Name;
    ItemKind Kind;
    QString Caption;
    QKeySequence ShortCut;
    bool Enabled = true;
    bool Visible = true;
    // Asked each time a menu is shown, when set: an item that answers false
    // is left out like a hidden one (its shortcut still works). For what is
    // costly to find out and only matters once the menu is seen.
    std::function<bool()> Offered;
    bool Break = false; // starts a new column of its submenu
    // The picture from the menu's image list: first its BuiltInMenuImages
    // built-in pictures, then the extra ones the menu's view is given
    // (RulerMenu::LanguageIcons).
    int ImageIndex = -1;
    int TextId = -1; // caption id in the text table; -1 for fixed or composed captions
    QIcon Bitmap;    // generated picture; takes precedence over ImageIndex
    std::function<void(MenuItem*)> OnClick;

    bool Checked() const { return m_checked; }
    // Radio items uncheck the other radio items of their submenu.
    void SetChecked(bool on);

    // Visible, and offered when the menu is shown.
    bool Shown() const { return Visible && (!Offered || Offered()); }

    bool IsRadio() const { return Kind == ItemKind::RadioAuto || Kind == ItemKind::RadioHandler; }
    bool IsCheckable() const;

    // A click by mouse or shortcut: automatic check change, then the handler.
    void Click();

    MenuItem* Parent() const { return m_parent; }
    int Count() const { return int(m_items.size()); }
    MenuItem* Items(int i) const { return m_items[size_t(i)].get(); }
    MenuItem* Add(std::unique_ptr<MenuItem> item);
    MenuItem* Add(const QString& name, ItemKind kind);
    MenuItem* Insert(int index, std::unique_ptr<MenuItem> item);
    int IndexOf(const MenuItem* item) const;

    // Depth-first search by name, in menu order.
    MenuItem* Find(const QString& name);
    // The first item in menu order that carries the key.
    MenuItem* FindShortCut(const QKeySequence& key);
    // Enabled here and in every parent.
    bool EffectivelyEnabled() const;

  private:
    bool m_checked = false;
    MenuItem* m_parent = nullptr;
    std::vector<std::unique_ptr<MenuItem>> m_items;
};

// Handles a key pressed in a window that owns the menu. Returns true when an
// item of the tree carries the key (the key is then used up, whether or not
// the item could run).
bool DispatchShortCut(MenuItem& root, const QKeySequence& key);
