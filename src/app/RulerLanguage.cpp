// The language commands of the ruler's menu.
#include "app/RulerUnit.h"
#include "lang/Languages.h"
#include "platform/UiScale.h"
#include "render/WindowScale.h"
#include "services/WebLinks.h"

#include <QApplication>

void TfrmRuler::menuAnyLangClick(MenuItem* sender) {
    if (!m_menu.SelectLanguage(sender)) return;
    // The unit's abbreviation is a text of the language: the information
    // line and the magnifiers' read-outs show the new one at once.
    Refresh(RefreshPart::ResParams | RefreshPart::Language | RefreshPart::ZoomTexts);
    if (HintTimer.isActive()) HintTimerTimer();
}

void TfrmRuler::menuAdvancedClick(MenuItem*) {
    m_menu.menuAdvanced->SetChecked(!m_menu.menuAdvanced->Checked());
    Refresh(RefreshPart::Language);
}

void TfrmRuler::menuMoreClick(MenuItem*) {
    OpenProductPage(QStringLiteral("/download-languages.htm"));
}

namespace {
// The menus' and the information line's fonts with the families of the
// language in use (see LanguageFont). The dialogs take theirs when they
// set their captions.
void ApplyLanguageFonts(BitmapLayer* infoLayer, double scale) {
    static QString applied = EnglishCode.toString();
    const QString code = CurrentLanguageCode();
    if (code == applied) return; // nothing to change: no font change for every widget
    applied = code;
    static const QFont base = QApplication::font(), menus = QApplication::font("QMenu");
    QApplication::setFont(LanguageFont(base));
    SetMenuBaseFont(LanguageFont(menus)); // at the menus' scale
    if (infoLayer) infoLayer->Bitmap.SetFont(InfoLineFont(scale));
}
} // namespace

QFont InfoLineFont(double s) {
    return LanguageFont(RulerNumberFont(s));
}

void TfrmRuler::SetLanguage() {
    ApplyLanguageFonts(InfoLayer, m_uiScale);
    m_model.ApplyCaptions();
    // The ruler's menu is brought up to date when it opens; the tray's may
    // be read at any moment (see SetTrayMenu).
    UpdateTrayMenu();
}
