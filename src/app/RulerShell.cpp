// The ruler's dealings with the desktop: autostart, help, web and mail
// links, Vistrel, the version check and the about box. The work is done by
// the services; these handlers bind them to the menu.
#include "app/RulerUnit.h"
#include "lang/Languages.h"
#include "model/Product.h"
#include "model/WebSites.h"
#include "services/AboutUnit.h"
#include "services/Autostart.h"
#include "services/Help.h"
#include "services/Vistrel.h"
#include "services/WebLinks.h"
#include "services/unitDialog.h"

void TfrmRuler::BindShellHandlers() {
    const auto bind = [this](MenuItem* item, void (TfrmRuler::*handler)(MenuItem*)) {
        item->OnClick = [this, handler](MenuItem* sender) { (this->*handler)(sender); };
    };
    RulerMenu& m = m_menu;
    bind(m.menuAutostart, &TfrmRuler::menuAutostartClick);
    bind(m.menuHelp, &TfrmRuler::menuHelpClick);
    bind(m.menuSiteOnline, &TfrmRuler::menuSiteOnlineClick);
    bind(m.menuSiteMirror, &TfrmRuler::menuSiteMirrorClick);
    bind(m.menuFennickOnline, &TfrmRuler::menuFennickOnlineClick);
    bind(m.menuQuestion, &TfrmRuler::menuQuestionClick);
    bind(m.menuComments, &TfrmRuler::menuCommentsClick);
    bind(m.menuBug, &TfrmRuler::menuBugClick);
    bind(m.menuMagnifier, &TfrmRuler::menuMagnifierClick);
    bind(m.menuCheckNow, &TfrmRuler::menuCheckNowClick);
    bind(m.menuAbout, &TfrmRuler::menuAboutClick);
    connect(&OnlineCheckTimer, &QTimer::timeout, this, &TfrmRuler::OnlineCheckTimerTimer);
}

void TfrmRuler::menuAutostartClick(MenuItem*) {
    MenuItem* item = m_menu.menuAutostart;
    // The item shows whether the entry is there, also after a failure.
    const AutostartResult r = ApplyAutostart(!item->Checked(), m_exePath);
    item->SetChecked(r.entryExists);
    if (!r.applied) ShowProductMessage(r.applied.error(), DialogIconError, RulerRect());
}

void TfrmRuler::OpenHelp(const QString& topic) {
    const Result<void> opened = OpenHelpTopic(HelpFileName(m_exePath), topic);
    if (!opened) ShowProductMessage(opened.error(), DialogIconError, RulerRect());
}

void TfrmRuler::menuHelpClick(MenuItem*) {
    OpenHelp(QString());
}

void TfrmRuler::menuSiteOnlineClick(MenuItem*) {
    OpenSite(ProductSite());
}
void TfrmRuler::menuSiteMirrorClick(MenuItem*) {
    OpenSite(ProductMirrorSite());
}
void TfrmRuler::menuFennickOnlineClick(MenuItem*) {
    OpenSite(MakerSite());
}

void TfrmRuler::menuQuestionClick(MenuItem*) {
    OpenSupportMail(SupportMail::Question);
}
void TfrmRuler::menuCommentsClick(MenuItem*) {
    OpenSupportMail(SupportMail::Comments);
}
void TfrmRuler::menuBugClick(MenuItem*) {
    OpenSupportMail(SupportMail::Bug);
}

void TfrmRuler::menuMagnifierClick(MenuItem*) {
    LaunchVistrel(MagnifierPath, RulerRect());
}

void TfrmRuler::menuAboutClick(MenuItem*) {
    CreateAboutBox();
    m_about->Open();
}

void TfrmRuler::CreateAboutBox() {
    if (m_about) return;
    // Made when first needed: laying out its texts and picture would hold
    // up the ruler's first frame.
    m_about = std::make_unique<TfrmAbout>(m_model, *this);
}

void TfrmRuler::menuCheckNowClick(MenuItem*) {
    StartOnlineCheck(true);
}

void TfrmRuler::StartOnlineCheck(bool manual) {
    // One check at a time: "Check Now" stays disabled until the result of
    // the running one has been told.
    if (OnlineCheckRunning() || m_shutDown) return;
    OnlineCheckManual = manual;
    m_onlineCheckResult->Take();
    m_menu.menuCheckNow->Enabled = false;
    OnlineCheckTimer.start();
    m_onlineCheck = TOnlineCheck::Start(VersionFileUrl(), m_onlineCheckResult);
}

void TfrmRuler::OnlineCheckTimerTimer() {
    const QString result = m_onlineCheckResult->Take();
    if (result.isEmpty()) return;
    OnlineCheckTimer.stop();
    ReportOnlineCheck(result, OnlineCheckManual, RulerRect());
    m_menu.menuCheckNow->Enabled = true;
}

void TfrmRuler::StopOnlineCheck() {
    if (m_onlineCheck) m_onlineCheck->Stop();
    m_onlineCheck.clear();
}
