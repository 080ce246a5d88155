/*
 * Keeps a tree of menu items in which a parent owns its children and each child points back to it.
 * A shortcut is first looked up in the whole tree, and the item found is clicked only if it and
 * its ancestors are enabled. A click settles the automatic check state before it calls the
 * handler, so the handler sees the new state.
 */
#include "model/MenuItem.h"

#include <algorithm>

bool MenuItem::IsCheckable() const {
    switch (Kind) {
    case ItemKind::ToggleAuto:
    case ItemKind::ToggleHandler:
    case ItemKind::RadioAuto:
    case ItemKind::RadioHandler:
    case ItemKind::Pair:
        return true;
    default:
        return false;
    }
}

void MenuItem::SetChecked(bool on) {
    m_checked = on;
    // Siblings are changed through m_checked directly, so unchecking them runs no handler.
    // Switching a radio item off leaves its siblings as they are.
    if (on && IsRadio() && m_parent)
        for (auto& sibling : m_parent->m_items)
            if (sibling.get() != this && sibling->IsRadio()) sibling->m_checked = false;
}

void MenuItem::Click() {
    if (Kind == ItemKind::ToggleAuto)
        SetChecked(!m_checked);
    else if (Kind == ItemKind::RadioAuto)
        SetChecked(true);
    if (OnClick) OnClick(this);
}

MenuItem* MenuItem::Add(std::unique_ptr<MenuItem> item) {
    item->m_parent = this;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

MenuItem* MenuItem::Insert(int index, std::unique_ptr<MenuItem> item) {
    item->m_parent = this;
    // With 3 children, index 9 becomes 3 and appends, while -1 becomes 0.
    index = std::clamp(index, 0, int(m_items.size()));
    return m_items.insert(m_items.begin() + index, std::move(item))->get();
}

MenuItem* MenuItem::Add(const QString& name, ItemKind kind) {
    return Add(std::make_unique<MenuItem>(name, kind));
}

int MenuItem::IndexOf(const MenuItem* item) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item) return int(i);
    return -1;
}

MenuItem* MenuItem::Find(const QString& name) {
    if (Name == name) return this;
    for (auto& c : m_items)
        if (MenuItem* f = c->Find(name)) return f;
    return nullptr;
}

MenuItem* MenuItem::FindShortCut(const QKeySequence& key) {
    for (auto& c : m_items) {
        if (!c->ShortCut.isEmpty() && c->ShortCut == key) return c.get();
        if (MenuItem* f = c->FindShortCut(key)) return f;
    }
    return nullptr;
}

bool MenuItem::EffectivelyEnabled() const {
    for (const MenuItem* i = this; i; i = i->m_parent)
        if (!i->Enabled) return false;
    return true;
}

bool DispatchShortCut(MenuItem& root, const QKeySequence& key) {
    MenuItem* item = root.FindShortCut(key);
    if (!item) return false;
    // Only the first match counts: when it is disabled, a later item with the same key is not
    // tried.
    if (item->EffectivelyEnabled()) item->Click();
    return true;
}
