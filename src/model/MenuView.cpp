/*
 * Turns the item tree into a QMenu, built afresh on each call and recursing for submenus. A level
 * goes either whole into one column widget or, item by item, into actions and separators. The
 * actions only copy text, picture and states; triggering one leads back to its tree item through
 * Click.
 */
#include "model/MenuView.h"

#include "model/MenuStyle.h"

#include "model/MenuColumns.h"

#include <QActionGroup>
#include <QMenu>
#include <QWidgetAction>

QIcon MenuItemIcon(const MenuItem& item, const QList<QIcon>& images) {
    if (!item.Bitmap.isNull()) return item.Bitmap;
    // An index of -1 or past the end of the list gives an empty icon.
    if (item.ImageIndex >= 0 && item.ImageIndex < images.size()) return images[item.ImageIndex];
    return QIcon();
}

QString MenuItemText(const MenuItem& item) {
    QString text = item.Caption;
    if (!item.ShortCut.isEmpty())
        text += QLatin1Char('\t') + item.ShortCut.toString(QKeySequence::NativeText);
    return text;
}

void BuildQMenu(MenuItem& root, QMenu& menu, const QList<QIcon>& images) {
    menu.clear();
    // Keeps the style's cached pictures reusable from one menu to the next.
    menu.setStyle(MenuStyle());
    if (MenuColumns::Wanted(root)) {
        auto* columns = new QWidgetAction(&menu);
        columns->setDefaultWidget(new MenuColumns(root, images, menu));
        menu.addAction(columns);
        return;
    }
    QActionGroup* radios = nullptr; // shows radio marks; the tree keeps the state
    for (int i = 0; i < root.Count(); ++i) {
        MenuItem* item = root.Items(i);
        if (!item->Shown()) continue;
        if (item->Kind == ItemKind::Separator) {
            menu.addSeparator();
            continue;
        }
        const QIcon icon = MenuItemIcon(*item, images);
        if (item->Kind == ItemKind::Submenu) {
            QMenu* sub = menu.addMenu(icon, item->Caption);
            sub->setEnabled(item->Enabled);
            sub->setObjectName(item->Name);
            BuildQMenu(*item, *sub, images);
            continue;
        }
        QAction* a = menu.addAction(icon, MenuItemText(*item));
        a->setObjectName(item->Name);
        a->setEnabled(item->Enabled);
        a->setCheckable(item->IsCheckable());
        a->setChecked(item->Checked());
        if (item->IsRadio()) {
            // One group serves all radio items of this level, even across separators, just as
            // SetChecked treats all radio siblings as one group.
            if (!radios) radios = new QActionGroup(&menu);
            radios->addAction(a);
        }
        // The raw item pointer is kept, so the item must outlive the action. setChecked above does
        // not emit triggered, so building the menu clicks nothing.
        QObject::connect(a, &QAction::triggered, &menu, [item] { item->Click(); });
    }
}
