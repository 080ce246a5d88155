#pragma once

#include "model/MenuItem.h"

#include <QKeySequence>
#include <QString>
#include <vector>

// One radio group of the menu as a table: each row is an item, the text that
// stands for it in the settings file and the value it means (a dpi, an
// alpha, a zoom factor ...). The same table creates the items, gives and
// takes the setting's text and answers "which value is chosen", so a new
// choice is one new row. Where the text is stored is the settings table's
// business (Settings.cpp).
template <typename T> struct RadioRow {
    MenuItem* item;
    QString text; // in the settings file
    T value;
};

// How to create one row.
template <typename T> struct RadioDef {
    const char* name;
    int textId; // -1: the caption is composed or fixed
    const char* text;
    T value;
    QKeySequence shortCut = {};
    const char* caption = nullptr; // fixed caption
};

template <typename T> class RadioGroup {
  public:
    // fallback: the value of the row that any text outside the set selects.
    explicit RadioGroup(T fallback) : m_fallback(fallback) {}

    // Adds the rows' items to parent, in order.
    void Create(MenuItem* parent, ItemKind kind, const std::vector<RadioDef<T>>& defs) {
        for (const RadioDef<T>& d : defs) {
            MenuItem* item = parent->Add(QString::fromLatin1(d.name), kind);
            item->TextId = d.textId;
            item->ShortCut = d.shortCut;
            if (d.caption) item->Caption = QString::fromUtf8(d.caption);
            m_rows.push_back({item, QString::fromLatin1(d.text), d.value});
        }
    }

    const std::vector<RadioRow<T>>& Rows() const { return m_rows; }
    MenuItem* Item(int row) const { return m_rows[size_t(row)].item; }
    int Count() const { return int(m_rows.size()); }

    // The first checked row, or nullptr.
    const RadioRow<T>* Checked() const {
        for (const RadioRow<T>& r : m_rows)
            if (r.item->Checked()) return &r;
        return nullptr;
    }
    // The checked row's value, or none when no row is checked.
    T Value(T none) const {
        const RadioRow<T>* r = Checked();
        return r ? r->value : none;
    }
    const RadioRow<T>* RowOf(const MenuItem* item) const {
        for (const RadioRow<T>& r : m_rows)
            if (r.item == item) return &r;
        return nullptr;
    }
    const RadioRow<T>* RowWithValue(const T& value) const {
        for (const RadioRow<T>& r : m_rows)
            if (r.value == value) return &r;
        return nullptr;
    }

    // Checks the row of a stored text. The text is compared exactly; anything
    // else checks the fallback row.
    void Select(const QString& text) const {
        for (const RadioRow<T>& r : m_rows)
            if (r.text == text) {
                r.item->SetChecked(true);
                return;
            }
        RowWithValue(m_fallback)->item->SetChecked(true);
    }
    // The text to store: the checked row's; the fallback's when none is checked.
    QString Text() const {
        const RadioRow<T>* r = Checked();
        return (r ? r : RowWithValue(m_fallback))->text;
    }

  private:
    T m_fallback;
    std::vector<RadioRow<T>> m_rows;
};
