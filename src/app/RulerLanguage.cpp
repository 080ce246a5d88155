// The language commands of the ruler's menu.
#include "app/RulerUnit.h"
#include "services/WebLinks.h"

void TfrmRuler::menuAnyLangClick(MenuItem* sender) {
    if (!m_menu.SelectLanguage(sender)) return;
    // The unit's abbreviation is a text of the language: the information
    // line and the magnifiers' read-outs show the new one at once.
    SetResParams();
    SetLanguage();
    DrawZoomTexts();
    if (HintTimer.isActive()) HintTimerTimer();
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
}
