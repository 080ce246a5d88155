// The language commands of the ruler's menu.
#include "app/RulerUnit.h"
#include "services/WebLinks.h"

void TfrmRuler::menuAnyLangClick(MenuItem* sender) {
    if (m_menu.SelectLanguage(sender)) SetLanguage();
}

void TfrmRuler::menuAdvancedClick(MenuItem*) {
    m_menu.menuAdvanced->SetChecked(!m_menu.menuAdvanced->Checked());
    SetLanguage();
}

void TfrmRuler::menuMoreClick(MenuItem*) {
    OpenProductPage(QStringLiteral("/download-languages.htm"));
}

void TfrmRuler::SetLanguage() {
    m_model.ApplyCaptions();
    // The ruler's menu is brought up to date when it opens; the tray's may
    // be read at any moment (see SetTrayMenu).
    UpdateTrayMenu();
}
