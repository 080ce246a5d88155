// The language commands of the ruler's menu.
#include "app/RulerUnit.h"
#include "model/WebSites.h"
#include "platform/Desktop.h"

#include <QUrl>

void TfrmRuler::menuAnyLangClick(MenuItem* sender) {
    if (m_menu.SelectLanguage(sender)) SetLanguage();
}

void TfrmRuler::menuAdvancedClick(MenuItem*) {
    m_menu.menuAdvanced->SetChecked(!m_menu.menuAdvanced->Checked());
    SetLanguage();
}

void TfrmRuler::menuMoreClick(MenuItem*) {
    desktop().openUrl(QUrl(ProductSite + QStringLiteral("/download-languages.htm")));
}

void TfrmRuler::SetLanguage() {
    m_model.ApplyCaptions();
}
