/*
 * Lets the user view and edit the table of up to four monitors, either filled from the desktop or
 * entered by hand. Activation loads the table from the model into the widgets, and edits stay
 * there until Apply writes them back and tells the host. Which boxes and fields are usable is
 * worked out on a MonitorControls value: Controls reads it from the widgets, the rules of
 * MonitorFields change it, and ApplyControls puts it back. AnyEditBoxExit corrects the texts and
 * has to run before they are stored.
 */
#include "monitors/MultiMonSetupUnit.h"

#include "lang/Languages.h"
#include "platform/Desktop.h"
#include "services/Help.h"
#include "services/unitDialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace {
// Matches the member order of TMonitorArea, because btnApplyClick fills that struct by position
// from an array read in this order.
constexpr MonitorField FieldOrder[] = {MonitorField::Left, MonitorField::Top, MonitorField::Width,
                                       MonitorField::Height};
// The order in which AnyEditBoxExit checks a monitor's fields.
constexpr MonitorField CheckOrder[] = {MonitorField::Left, MonitorField::Width, MonitorField::Top,
                                       MonitorField::Height};

// Buttons in a QDialog are auto-default unless told otherwise, and the focused one would then take
// the Enter key. With that off, Enter goes to OK, the one button made default.
QPushButton* button(QWidget* parent, int x, int y) {
    auto* b = new QPushButton(parent);
    b->setGeometry(x, y, 89, 25);
    b->setAutoDefault(false);
    return b;
}
} // namespace

// The handlers use the model and the host long after construction, so both must outlive the
// dialog.
TfrmMultiMonSetup::TfrmMultiMonSetup(RulerModel& model, RulerHost& host, QWidget* parent)
    : ModelessDialog(model.state.Monitors.ActiveMonitorArea, parent), m_model(model), m_host(host) {
    setObjectName(QStringLiteral("frmMultiMonSetup"));
    setFixedSize(297, 377);

    const QPoint groupAt[] = {{8, 8}, {152, 8}, {8, 152}, {152, 152}};
    for (int i = 0; i < 4; ++i) {
        QGroupBox* g = gbMon[size_t(i)] = new QGroupBox(this);
        g->setGeometry(QRect(groupAt[i], QSize(137, 137)));
        // Takes the pointers by reference so that it fills the member arrays directly. Positions
        // are relative to the group box.
        const auto row = [g](QLabel*& l, QLineEdit*& e, int y) {
            l = new QLabel(g);
            l->move(8, y + 3);
            e = new QLineEdit(g);
            e->setGeometry(80, y, 49, 21);
        };
        const size_t k = size_t(i);
        row(labelL[k], edL[k], 36);
        row(labelT[k], edT[k], 60);
        row(labelW[k], edW[k], 84);
        row(labelH[k], edH[k], 108);
        // textChanged also fires for setText, so filling a field from code enables Apply just as
        // typing does.
        for (QLineEdit* e : {edL[k], edT[k], edW[k], edH[k]}) {
            connect(e, &QLineEdit::textChanged, this, &TfrmMultiMonSetup::AnyChange);
            e->installEventFilter(this);
        }
        // Monitor 1 gets no box, which is why other methods test cbEnable before using it. The
        // handler receives the monitor's number, not its index: i = 1 reports monitor 2.
        if (i > 0) {
            QCheckBox* cb = cbEnable[k] = new QCheckBox(g);
            cb->setGeometry(6, 18, 87, 17);
            cb->setLayoutDirection(Qt::RightToLeft); // the text left of the box
            connect(cb, &QCheckBox::toggled, this, [this, i] { cbEnableClick(i + 1); });
        }
    }

    rbAutoDetect = new QRadioButton(this);
    rbAutoDetect->setGeometry(8, 298, 185, 17);
    rbCustomSettings = new QRadioButton(this);
    rbCustomSettings->setGeometry(8, 320, 185, 17);
    // A change of choice toggles both buttons, one off and one on; the test lets just the newly
    // chosen one act.
    connect(rbAutoDetect, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rbAutoDetectClick();
    });
    connect(rbCustomSettings, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rbCustomSettingsClick();
    });

    btnHelp = button(this, 200, 304);
    btnApply = button(this, 8, 344);
    btnOK = button(this, 104, 344);
    btnOK->setDefault(true);
    btnCancel = button(this, 200, 344);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmMultiMonSetup::btnHelpClick);
    connect(btnApply, &QPushButton::clicked, this, &TfrmMultiMonSetup::btnApplyClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmMultiMonSetup::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmMultiMonSetup::btnCancelClick);

    // Needs every widget created above.
    SetCaptions();
}

// n counts from 1 to 4 and is not checked here; monitor 3 is index 2.
QLineEdit* TfrmMultiMonSetup::Edit(int n, MonitorField f) const {
    const size_t k = size_t(n - 1);
    switch (f) {
    case MonitorField::Left:
        return edL[k];
    case MonitorField::Top:
        return edT[k];
    case MonitorField::Width:
        return edW[k];
    default:
        return edH[k];
    }
}

void TfrmMultiMonSetup::SetCaptions() {
    // Set before the texts, since adjustSize below measures the labels with the current font.
    setFont(DialogFont()); // it follows the language (see LanguageFont)
    setWindowTitle(QLatin1Char(' ') + LangText(92));
    for (size_t k = 0; k < 4; ++k) {
        gbMon[k]->setTitle(QStringLiteral(" %1 \"%2\" ").arg(LangText(93)).arg(k + 1));
        const std::pair<QLabel*, int> labels[] = {
            {labelL[k], 94}, {labelT[k], 95}, {labelW[k], 96}, {labelH[k], 97}};
        for (const auto& [l, id] : labels) {
            l->setText(LangText(id));
            l->adjustSize();
        }
        if (cbEnable[k]) cbEnable[k]->setText(LangText(98));
    }
    rbAutoDetect->setText(LangText(102));
    rbCustomSettings->setText(LangText(103));
    btnHelp->setText(LangText(84));
    btnApply->setText(LangText(99));
    btnOK->setText(LangText(100));
    btnCancel->setText(LangText(101));
}

void TfrmMultiMonSetup::hideEvent(QHideEvent* e) {
    // A spontaneous hide comes from the window system, for instance when the window is minimised,
    // and does not count as closing.
    if (!e->spontaneous()) FormClose();
    QDialog::hideEvent(e);
}

// Installed on the edits. Focus also leaves an edit when another window becomes active, so the
// texts are corrected then too. The event is passed on, so the edit still handles it.
bool TfrmMultiMonSetup::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut) AnyEditBoxExit();
    return QDialog::eventFilter(watched, e);
}

void TfrmMultiMonSetup::Shown() {
    // Showing loads the stored table even when the window system counts
    // the window as still active from its last showing and sends no
    // activation.
    FormActivate();
}

void TfrmMultiMonSetup::Activated() {
    FormActivate();
}

void TfrmMultiMonSetup::FormActivate() {
    m_host.SetWinOrders();
    ReadMonData();
    // The choice's handler runs even when the choice stays the same, so the
    // fields are always editable exactly as the choice says.
    QRadioButton* choice = m_model.state.Monitors.ManualCfg ? rbCustomSettings : rbAutoDetect;
    // setChecked on a button that is already checked emits no signal, so the handler is called
    // directly; otherwise toggled runs it.
    if (choice->isChecked())
        choice == rbCustomSettings ? rbCustomSettingsClick() : rbAutoDetectClick();
    else
        choice->setChecked(true);
    SetCaptions();
    // Has to come last: loading the fields and the choice's handler both enable Apply through
    // AnyChange.
    btnApply->setEnabled(false);
}

void TfrmMultiMonSetup::FormClose() {
    m_host.SetWinOrders();
}

void TfrmMultiMonSetup::SetMonitorFields(int n, const TMonitorArea& a) {
    Edit(n, MonitorField::Left)->setText(QString::number(a.Left));
    Edit(n, MonitorField::Top)->setText(QString::number(a.Top));
    Edit(n, MonitorField::Width)->setText(QString::number(a.Width));
    Edit(n, MonitorField::Height)->setText(QString::number(a.Height));
}

void TfrmMultiMonSetup::ReadMonData() {
    const MonitorTable& t = m_model.state.Monitors;
    for (int n = 1; n <= 4; ++n)
        SetMonitorFields(n, t.MonitorAreas[size_t(n - 1)]);
    for (int n = 2; n <= 4; ++n)
        cbEnable[size_t(n - 1)]->setChecked(t.MonitorCount >= n);
}

void TfrmMultiMonSetup::rbAutoDetectClick() {
    AnyChange();
    // The system's first four monitors in its order; a monitor the system
    // does not have is off, with zeros.
    const QVector<QRect> system = desktop().monitors();
    // Starts with all edits and boxes disabled, so just the checks need filling in. With two
    // monitors present, box 2 is checked and boxes 3 and 4 are cleared.
    MonitorControls detected;
    for (int n = 1; n <= 4; ++n) {
        const bool present = n <= system.size();
        const QRect r = present ? system[n - 1] : QRect();
        SetMonitorFields(n,
                         present ? TMonitorArea{r.left(), r.top(), r.width(), r.height()} : TMonitorArea{});
        if (n >= 2) detected.boxChecked[size_t(n - 1)] = present;
    }
    // Detected values cannot be edited. They are held to the same limits as
    // entered ones, so Apply never stores a size the ruler cannot use.
    ApplyControls(detected);
    // Called even though ApplyControls may have done it, because that validates only when a check
    // changed.
    AnyEditBoxExit();
}

void TfrmMultiMonSetup::rbCustomSettingsClick() {
    AnyChange();
    // The count is the one stored in the model, not the one the boxes show, which detection may
    // have changed. The stored areas are not reloaded here.
    ApplyControls(ManualControls(m_model.state.Monitors.MonitorCount, Controls()));
}

// The left edit stands for its whole row of four, as ApplyControls enables them together. Index 0
// keeps the struct's defaults for its box.
MonitorControls TfrmMultiMonSetup::Controls() const {
    MonitorControls c;
    for (size_t k = 0; k < 4; ++k) {
        c.editsEnabled[k] = edL[k]->isEnabled();
        if (cbEnable[k]) {
            c.boxChecked[k] = cbEnable[k]->isChecked();
            c.boxEnabled[k] = cbEnable[k]->isEnabled();
        }
    }
    return c;
}

void TfrmMultiMonSetup::ApplyControls(const MonitorControls& c) {
    const MonitorControls before = Controls();
    // setChecked emits toggled, and without this flag cbEnableClick would start another round on
    // half-applied controls.
    m_applyingControls = true;
    for (size_t k = 0; k < 4; ++k) {
        for (QLineEdit* e : {edL[k], edT[k], edW[k], edH[k]})
            e->setEnabled(c.editsEnabled[k]);
        if (cbEnable[k]) {
            cbEnable[k]->setChecked(c.boxChecked[k]);
            cbEnable[k]->setEnabled(c.boxEnabled[k]);
        }
    }
    m_applyingControls = false;
    // A box that changed its check validates the fields, as its click does.
    if (before.boxChecked != c.boxChecked) AnyEditBoxExit();
}

void TfrmMultiMonSetup::EnableMonitor(int n, bool on) {
    AnyChange();
    // The clicked box already has its new state here. The leading :: below reaches the rule
    // function that this method's name hides. Switching monitor 2 off while 3 and 4 are on clears
    // those as well.
    MonitorControls c = Controls();
    ::EnableMonitor(c, n, on);
    ApplyControls(c);
}

void TfrmMultiMonSetup::cbEnableClick(int n) {
    if (m_applyingControls) return;
    EnableMonitor(n, cbEnable[size_t(n - 1)]->isChecked());
    // The clicked box had changed before ApplyControls compared the checks, so switching on a
    // monitor may show it no difference and leave the fields unchecked.
    AnyEditBoxExit();
}

void TfrmMultiMonSetup::AnyChange() {
    btnApply->setEnabled(true);
}

// Goes over all four monitors, not just the field that was left. Fields of a monitor not in use
// become "0"; "abc" as the left position of one in use becomes "0" too.
void TfrmMultiMonSetup::AnyEditBoxExit() {
    const auto put = [](QLineEdit* e, const QString& text) {
        // setText moves the cursor to the end and drops the undo history, so a text that is
        // already right is left alone.
        if (e->text() != text) e->setText(text); // runs AnyChange
    };
    for (int n = 1; n <= 4; ++n) {
        const bool inUse = n == 1 || cbEnable[size_t(n - 1)]->isChecked();
        for (MonitorField f : CheckOrder) {
            QLineEdit* e = Edit(n, f);
            put(e, inUse ? FixMonitorField(f, e->text()) : QStringLiteral("0"));
        }
    }
}

void TfrmMultiMonSetup::btnApplyClick() {
    // A value confirmed with Enter has not left its field yet.
    AnyEditBoxExit();
    // Follows the correction above, which may enable the button again.
    btnApply->setEnabled(false);
    MonitorTable& t = m_model.state.Monitors;
    t.ManualCfg = rbCustomSettings->isChecked();
    t.MonitorCount = MonitorCountOf(Controls());
    for (int n = 1; n <= 4; ++n) {
        int v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = MonitorFieldValue(Edit(n, FieldOrder[i])->text());
        t.MonitorAreas[size_t(n - 1)] = {v[0], v[1], v[2], v[3]};
    }
    // Called once the whole table is in the model, so the host never sees it half written.
    m_host.ApplyMonitorTable();
}

void TfrmMultiMonSetup::btnOKClick() {
    // Applies even when the Apply button is disabled.
    btnApplyClick();
    hide();
}

void TfrmMultiMonSetup::btnCancelClick() {
    hide(); // what was applied before stays applied
}

void TfrmMultiMonSetup::Cancelled() {
    btnCancelClick();
}

void TfrmMultiMonSetup::btnHelpClick() {
    // From the help folder the program found; a missing page is reported.
    m_host.OpenHelp(QString::fromLatin1(HelpTopicMonitors));
}
