// Captions of the ruler's menus in the current language, the Language
// submenu, and the rule that hides the advanced items.
#include "app/MenuIcons.h"
#include "app/RulerUnit.h"
#include "lang/Languages.h"
#include "platform/Desktop.h"
#include "services/WebSites.h"

#include <QPixmap>
#include <QUrl>

// Item i of LanguageItems stands for language i of the loaded list, and menuAnyLangClick relies on
// that match to turn a clicked item back into a code. The languages must therefore be loaded
// before this runs, and their order must not change afterwards.
void TfrmRuler::BuildLanguageMenu() {
    menuLangSeparator->Visible = LanguageCount() > 0;
    // Taken once, before anything is inserted: with N9 at index 2, three languages land at 2, 3
    // and 4 in list order and N9 moves down to 5.
    const int insertAt = menuLanguage->IndexOf(N9);
    for (int i = 0; i < LanguageCount(); ++i) {
        auto item = std::make_unique<TMenuItem>(QStringLiteral("menuLang%1").arg(LanguageCodeAt(i)),
                                                TItemKind::RadioHandler);
        item->Caption = LanguageNameAt(i);
        const QImage flag = LanguageFlagAt(i);
        // A language without a flag still adds an empty icon, so that the last index, taken next,
        // belongs to this item and not to the icon before it.
        ilMenuIcons << (flag.isNull() ? QIcon() : QIcon(QPixmap::fromImage(flag)));
        item->ImageIndex = int(ilMenuIcons.size()) - 1;
        item->OnClick = [this](TMenuItem* sender) { menuAnyLangClick(sender); };
        // Languages go between the separator and "Download More Languages".
        LanguageItems.push_back(menuLanguage->Insert(insertAt + i, std::move(item)));
    }
}

void TfrmRuler::menuAnyLangClick(TMenuItem* sender) {
    if (sender == menuEN) {
        menuEN->SetChecked(true);
        LanguageCode = EnglishCode.toString();
        menuLanguage->ImageIndex = menuEN->ImageIndex;
    } else {
        const int i = int(LanguageItems.indexOf(sender));
        // An item that is not in the list changes nothing, and the captions are not rebuilt.
        if (i < 0) return;
        sender->SetChecked(true);
        LanguageCode = LanguageCodeAt(i);
        menuLanguage->ImageIndex = sender->ImageIndex;
    }
    // Runs after LanguageCode is set, because LangText picks the language by comparing codes with
    // it.
    SetLanguage();
}

void TfrmRuler::menuAdvancedClick(TMenuItem*) {
    menuAdvanced->SetChecked(!menuAdvanced->Checked());
    // The new check mark takes effect here: SetLanguage also sets which advanced items are
    // visible.
    SetLanguage();
}

void TfrmRuler::menuMoreClick(TMenuItem*) {
    desktop().openUrl(QUrl(ProductSite + QStringLiteral("/download-languages.htm")));
}

namespace {
void setCaptions(TMenuItem& item) {
    // An item with a negative TextId keeps its caption, but its subitems are still visited.
    if (item.TextId >= 0) item.Caption = LangText(item.TextId);
    for (int i = 0; i < item.Count(); ++i) setCaptions(*item.Items(i));
}
} // namespace

void TfrmRuler::SetLanguage() {
    // Every item with a text id, then the captions composed from values.
    setCaptions(RightMenu);
    menuAxisLocked->Caption = LangText(menuRotate->Checked() ? 34 : 35);
    TMenuItem* monitors[] = {menuMonitor1, menuMonitor2, menuMonitor3, menuMonitor4};
    for (int i = 0; i < 4; ++i) monitors[i]->Caption = LangText(90) + QStringLiteral(" \"%1\"").arg(i + 1);
    const QString custom = LangText(128) + QStringLiteral(": ");
    menuCustomUnits->Caption = custom + CustomUnit.UnitName + QStringLiteral(" [") + CustomUnit.UnitAbbr + "]";
    menuCustomResolution->Caption = custom + QString::number(CustomResolution) + " " + LangText(56);
    // A CustomSize of 50 ends in "50 %", or in 50 and text 59 when the size is in pixels.
    menuCustomSize->Caption =
        custom + QString::number(CustomSize) + " " + (CustomSizeInPixels ? LangText(59) : QStringLiteral("%"));
    menuCustomTransparency->Caption = custom + QString::number(CustomTransparency) + QStringLiteral(" %");

    setCaptions(TrayMenu);

    // Only visibility changes; the hidden items keep their check marks and values.
    const bool advanced = menuAdvanced->Checked();
    for (TMenuItem* item : {menuStickToMouse, menuDoubleClick, menuMultiMon, menuCustomUnits, menuCustomResolution,
                            menuPosition, menuNoOffset, menuPrecise, menuShowInfo, MenuEmbossed, menuHideLogo,
                            menuCustomize, menuAutostart, menuSaveSettingsOnExit})
        item->Visible = advanced;
}
