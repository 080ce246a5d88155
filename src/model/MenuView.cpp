#include "model/MenuView.h"

#include <QActionGroup>
#include <QMenu>

void BuildQMenu(MenuItem& root, QMenu& menu, const QList<QIcon>& images) {
    menu.clear();
    QActionGroup* radios = nullptr; // shows radio marks; the tree keeps the state
    for (int i = 0; i < root.Count(); ++i) {
        MenuItem* item = root.Items(i);
        if (!item->Visible) continue;
        if (item->Kind == ItemKind::Separator) {
            menu.addSeparator();
            continue;
        }
        QIcon icon = !item->Bitmap.isNull()                                        ? item->Bitmap
                     : (item->ImageIndex >= 0 && item->ImageIndex < images.size()) ? images[item->ImageIndex]
                                                                                   : QIcon();
        // The shortcut is shown after a tab only: dispatch is our own.
        QString text = item->Caption;
        if (!item->ShortCut.isEmpty())
            text += QLatin1Char('\t') + item->ShortCut.toString(QKeySequence::NativeText);
        if (item->Kind == ItemKind::Submenu) {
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
            if (!radios) radios = new QActionGroup(&menu);
            radios->addAction(a);
        }
        QObject::connect(a, &QAction::triggered, &menu, [item] { item->Click(); });
    }
}
