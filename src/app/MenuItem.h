#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

// How an item reacts to a click (see TMenuItem::Click).
enum class TItemKind {
    Command,       // no state
    ToggleAuto,    // the menu flips the check before the handler runs
    ToggleHandler, // the handler flips the check itself
    RadioAuto,     // the menu checks it (and unchecks its group) before the handler runs
    RadioHandler,  // the handler checks it
    Pair,          // plain check item kept exclusive with a partner by the handlers
    Submenu,
    Separator,
};

// One item of a popup menu. The menu tree is our own model: options are the
// checked states of its items, and shortcuts are dispatched from it (Qt would
// disable the shortcuts of hidden actions). A QMenu is built from it only
// for showing.
class TMenuItem {
public:
    TMenuItem(QString name, TItemKind kind) : Name(std::move(name)), Kind(kind) {}
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    QString Name;
    TItemKind Kind;
    QString Caption;
    QKeySequence ShortCut;
    bool Enabled = true;
    bool Visible = true;
    bool Break = false; // starts a new column of its submenu
    int ImageIndex = -1;
    int TextId = -1; // caption id in the text table; -1 for fixed or composed captions
    QIcon Bitmap; // generated picture; takes precedence over ImageIndex
    std::function<void(TMenuItem*)> OnClick;

    bool Checked() const { return m_checked; }
    // Radio items uncheck the other radio items of their submenu.
    void SetChecked(bool on);

    bool IsRadio() const { return Kind == TItemKind::RadioAuto || Kind == TItemKind::RadioHandler; }
    bool IsCheckable() const;

    // A click by mouse or shortcut: automatic check change, then the handler.
    void Click();

    TMenuItem* Parent() const { return m_parent; }
    int Count() const { return int(m_items.size()); }
    TMenuItem* Items(int i) const { return m_items[size_t(i)].get(); }
    TMenuItem* Add(std::unique_ptr<TMenuItem> item);
    TMenuItem* Add(const QString& name, TItemKind kind);
    TMenuItem* Insert(int index, std::unique_ptr<TMenuItem> item);
    int IndexOf(const TMenuItem* item) const;

    // Depth-first search by name, in menu order.
    TMenuItem* Find(const QString& name);
    // The first item in menu order that carries the key.
    TMenuItem* FindShortCut(const QKeySequence& key);
    // Enabled here and in every parent.
    bool EffectivelyEnabled() const;

private:
    bool m_checked = false;
    TMenuItem* m_parent = nullptr;
    std::vector<std::unique_ptr<TMenuItem>> m_items;
};

// Handles a key pressed in a window that owns the menu. Returns true when an
// item of the tree carries the key (the key is then used up, whether or not
// the item could run).
bool DispatchShortCut(TMenuItem& root, const QKeySequence& key);

// Fills a QMenu from the tree for showing; choosing an action clicks its item.
void BuildQMenu(TMenuItem& root, QMenu& menu, const QList<QIcon>& images);
