/*
 * Keeps a menu as a tree of owned items that holds the check states, and turns it into a QMenu for
 * showing. Mouse choices and shortcuts both end in the item's Click, which settles the check state
 * before calling the handler. The QMenu only copies the state at the time it is built, so later
 * changes to the tree appear after another build.
 */
#include "app/MenuItem.h"
#include "app/MenuStyle.h"

#include <QActionGroup>
#include <QMenu>
#include <algorithm>

bool TMenuItem::IsCheckable() const {
    switch (Kind) {
    case TItemKind::ToggleAuto:
    case TItemKind::ToggleHandler:
    case TItemKind::RadioAuto:
    case TItemKind::RadioHandler:
    case TItemKind::Pair:
        return true;
    default:
        return false;
    }
}

// Siblings are cleared through their field, not by a recursive call, and their handlers do not
// run. Unchecking a radio item leaves its group with none checked, and Pair items are not made
// exclusive here.
void TMenuItem::SetChecked(bool on) {
    m_checked = on;
    if (on && IsRadio() && m_parent)
        for (auto& sibling : m_parent->m_items)
            if (sibling.get() != this && sibling->IsRadio()) sibling->m_checked = false;
}

// Clicking a RadioAuto item that is already checked leaves it checked, but its handler still runs.
void TMenuItem::Click() {
    if (Kind == TItemKind::ToggleAuto)
        SetChecked(!m_checked);
    else if (Kind == TItemKind::RadioAuto)
        SetChecked(true);
    if (OnClick) OnClick(this);
}

// The returned pointer stays valid when the vector grows, because the items themselves live on the
// heap.
TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
    item->m_parent = this;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

TMenuItem* TMenuItem::Insert(int index, std::unique_ptr<TMenuItem> item) {
    item->m_parent = this;
    // Out-of-range positions are pulled in: a negative index inserts at the front, one past the
    // end appends.
    index = std::clamp(index, 0, int(m_items.size()));
    return m_items.insert(m_items.begin() + index, std::move(item))->get();
}

TMenuItem* TMenuItem::Add(const QString& name, TItemKind kind) {
    return Add(std::make_unique<TMenuItem>(name, kind));
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item) return int(i);
    return -1;
}

TMenuItem* TMenuItem::Find(const QString& name) {
    if (Name == name) return this;
    for (auto& c : m_items)
        if (TMenuItem* f = c->Find(name)) return f;
    return nullptr;
}

// Looks only below this item, never at its own key; a child's key is tested before those of its
// descendants.
TMenuItem* TMenuItem::FindShortCut(const QKeySequence& key) {
    for (auto& c : m_items) {
        if (!c->ShortCut.isEmpty() && c->ShortCut == key) return c.get();
        if (TMenuItem* f = c->FindShortCut(key)) return f;
    }
    return nullptr;
}

// Visible plays no part, so the shortcut of a hidden item still works.
bool TMenuItem::EffectivelyEnabled() const {
    for (const TMenuItem* i = this; i; i = i->m_parent)
        if (!i->Enabled) return false;
    return true;
}

bool DispatchShortCut(TMenuItem& root, const QKeySequence& key) {
    TMenuItem* item = root.FindShortCut(key);
    if (!item) return false;
    if (item->EffectivelyEnabled()) item->Click();
    return true;
}

void BuildQMenu(TMenuItem& root, QMenu& menu, const QList<QIcon>& images) {
    // Needed when the same QMenu is filled again, otherwise the old entries would stay in front of
    // the new ones.
    menu.clear();
    // Keeps the style's cached pictures reusable from one menu to the next.
    menu.setStyle(MenuStyle());
    QActionGroup* radios = nullptr; // shows radio marks; the tree keeps the state
    for (int i = 0; i < root.Count(); ++i) {
        TMenuItem* item = root.Items(i);
        if (!item->Visible) continue;
        if (item->Kind == TItemKind::Separator) {
            menu.addSeparator();
            continue;
        }
        // An ImageIndex outside the list, such as the default -1, gives an empty icon.
        QIcon icon = !item->Bitmap.isNull()                                        ? item->Bitmap
                     : (item->ImageIndex >= 0 && item->ImageIndex < images.size()) ? images[item->ImageIndex]
                                                                                   : QIcon();
        // The shortcut is shown after a tab only: dispatch is our own.
        QString text = item->Caption;
        if (!item->ShortCut.isEmpty())
            text += QLatin1Char('\t') + item->ShortCut.toString(QKeySequence::NativeText);
        if (item->Kind == TItemKind::Submenu) {
            QMenu* sub = menu.addMenu(icon, item->Caption);
            sub->setEnabled(item->Enabled);
            sub->setObjectName(item->Name);
            BuildQMenu(*item, *sub, images);
            continue;
        }
        QAction* a = menu.addAction(icon, text);
        a->setObjectName(item->Name);
        a->setEnabled(item->Enabled);
        a->setCheckable(item->IsCheckable());
        a->setChecked(item->Checked());
        if (item->IsRadio()) {
            // One group per menu level, made at the first visible radio item; this matches
            // SetChecked, which is exclusive among the children of one parent.
            if (!radios) radios = new QActionGroup(&menu);
            radios->addAction(a);
        }
        // The action holds a bare pointer to the item, so the item must outlive the action. By the
        // time this runs Qt has changed the action's own mark, while the tree changes only through
        // Click.
        QObject::connect(a, &QAction::triggered, &menu, [item] { item->Click(); });
    }
}
