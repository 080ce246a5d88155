#pragma once

#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QScreen>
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
// as its backing store clears what it repaints. Widgets in the menu (see
// MenuColumns) are not part of that picture: they paint all of themselves.
//
// QMenu measures and places its items for one screen and does so again only
// when they change, and QMenu::exec leaves the window on the screen it was
// on: a menu kept from a tall screen would show cut off on a short one, and
// back on the tall one lose its last entries. Each opening therefore puts the
// window on the screen it opens on and has the items measured again when
// that screen is not the one they were measured for: the one at the point
// given to ExecAt, for a submenu its parent menu's. Where the screen a
// submenu lands on cannot be known before Qt places it (more than one
// screen), the submenu is measured at each opening.
class KeptMenu : public QMenu {
  public:
    explicit KeptMenu(QWidget* parent = nullptr);

    // How many whole-menu paints kept the picture instead.
    int KeptPaints() const { return m_keptPaints; }

    // QMenu::exec at pos, laid out for the screen there.
    void ExecAt(QPoint pos);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Puts the window on screen, and has the items measured again unless
    // they were measured for it as it is now. placedThere: the menu shows
    // on that screen (not merely near it).
    void LayOutFor(QScreen* screen, bool placedThere);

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
    // The screen and its usable area that the items were last measured for
    // (null: not known).
    QPointer<QScreen> m_layoutScreen;
    QRect m_layoutArea;
};
