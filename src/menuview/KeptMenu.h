#pragma once

#include <QMenu>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class QAction;

// A QMenu that is hidden and shown again many times (see MenuView). Each
// showing makes Qt paint the whole menu again into its window's backing
// store, although the store still holds the picture of the last paint. When
// nothing the picture depends on has changed since then (the items' texts,
// pictures and states, the highlighted item, the size, the colours, the
// font and the style), that picture is kept and sent as it is; any
// difference, and any painting that is not into the backing store (a grab),
// paints as usual. Qt would fill the background before the menu is asked to
// paint, wiping the kept picture: the menu fills it itself when it paints. A
// menu with a translucent background (some styles make them) always paints,
// as its backing store clears what it repaints.
class KeptMenu : public QMenu {
  public:
    explicit KeptMenu(QWidget* parent = nullptr);

    // How many whole-menu paints kept the picture instead.
    int KeptPaints() const { return m_keptPaints; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct ItemLook {
        const QAction* action;
        QString text;
        qint64 icon;
        unsigned flags;
        bool operator==(const ItemLook&) const = default;
    };
    struct Look {
        QSize size;
        qreal ratio = 0;
        const QAction* active = nullptr;
        bool inactiveColours = false;
        qint64 palette = 0;
        QString font;
        const void* style = nullptr;
        int direction = 0;
        int buttons = 0;
        std::vector<ItemLook> items;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;

    std::optional<Look> m_painted; // as it was at the last paint into the backing store
    int m_keptPaints = 0;
};
