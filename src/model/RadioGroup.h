#pragma once

#include "model/IniFile.h"
#include "model/MenuItem.h"

#include <QKeySequence>
#include <QString>
#include <vector>

// One radio group of the menu as a table: each row is an item, the text that
// stands for it in the settings file and the value it means (a dpi, an
// alpha, a zoom factor ...). The same table creates the items, reads and
// writes the setting and answers "which value is chosen", so a new choice is
// one new row.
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

// A group of items stored as one key of the settings file.
class SettingGroup {
  public:
    virtual ~SettingGroup() = default;
    virtual void Read(const IniFile& ini) const = 0;
    virtual void Write(IniFile& ini) const = 0;
};

template <typename T> class RadioGroup : public SettingGroup {
  public:
    // The setting: section, key, the text used when the key is missing, and
    // the row (by index) that any text outside the set selects.
    RadioGroup(QString section, QString key, QString defaultText, int fallbackRow)
        : m_section(std::move(section)), m_key(std::move(key)), m_default(std::move(defaultText)),
          m_fallback(fallbackRow) {}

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

    // The text is compared exactly; anything else checks the fallback row.
    void Read(const IniFile& ini) const override {
        const QString text = ini.ReadString(m_section, m_key, m_default);
        for (const RadioRow<T>& r : m_rows)
            if (r.text == text) {
                r.item->SetChecked(true);
                return;
            }
        m_rows[size_t(m_fallback)].item->SetChecked(true);
    }
    // The checked row's text; the fallback's when none is checked.
    void Write(IniFile& ini) const override {
        const RadioRow<T>* r = Checked();
        ini.WriteString(m_section, m_key, (r ? *r : m_rows[size_t(m_fallback)]).text);
    }

  private:
    QString m_section, m_key, m_default;
    int m_fallback;
    std::vector<RadioRow<T>> m_rows;
};
