/*
 * Builds and runs the dialog that edits the custom scale, resolution, size, transparency and
 * colour pair. Showing it copies the model's values into the controls; edits then live in the
 * field texts and in EditHighlight and EditShadow until OK writes them to the model and has the
 * host apply them, while Cancel just hides the dialog. One table ties each numeric edit to its
 * limits and its target, and the checks on leaving a field and on OK run through it. The event
 * filter turns presses of the spin buttons into steps that the Scroll timer repeats, and a moved
 * colour bar redraws the preview.
 */
#include "customize/CustomizeUnit.h"
#include "platform/UiScale.h"
#include "render/WindowScale.h"

#include "lang/Languages.h"
#include "platform/Desktop.h"
#include "services/Help.h"
#include "services/unitDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QValidator>
#include <variant>

namespace {

// Limits what the user types to a number of characters, as the fields' own
// limit does, but keeps a longer text that the program put there (a stored
// value written by hand into the settings file): Qt's maximum length would
// cut it, and OK would then store a different value than the one shown before.
// Shortening an over-long text is always allowed.
class TypedLength : public QValidator {
  public:
    TypedLength(QLineEdit* edit, int max) : QValidator(edit), m_max(max) {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { m_last = t; });
    }
    // A candidate is Invalid only when it is over the limit and also longer than the text before
    // it. With a limit of 5 and a last text of 7 characters, 6 or 7 characters are accepted and 8
    // are not.
    State validate(QString& input, int&) const override {
        return input.size() > m_max && input.size() > m_last.size() ? Invalid : Acceptable;
    }

  private:
    int m_max;
    // The text before the edit being validated: textChanged comes after the validation, and it
    // comes for texts set by the program too.
    QString m_last;
};

QLabel* label(QWidget* parent, int x, int y) {
    auto* l = new QLabel(parent);
    l->move(x, y);
    return l;
}

QLineEdit* edit(QWidget* parent, int x, int y, int w, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setGeometry(x, y, w, 21);
    e->setValidator(new TypedLength(e, maxLength));
    return e;
}

QToolButton* flatButton(QWidget* parent, QRect r, Qt::ArrowType arrow) {
    auto* b = new QToolButton(parent);
    b->setGeometry(r);
    b->setArrowType(arrow);
    b->setAutoRaise(true);
    // Pressing it leaves the focus (and a half-typed value) in the edit.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QScrollBar* colorBar(QWidget* parent, int y) {
    auto* s = new QScrollBar(Qt::Horizontal, parent);
    s->setGeometry(16, y, 281, 17);
    s->setRange(0, 255);
    s->setSingleStep(1);
    s->setPageStep(16);
    return s;
}

// The labels are placed by hand and lie in no layout, so without the new size a longer text would
// be cut off.
void setCaption(QLabel* l, const QString& text) {
    l->setText(text);
    l->adjustSize();
}

// The numeric fields, in the order they are checked: the edit, its limits
// and the value OK stores from it. Leaving a field, Enter and OK go through
// this one table. Of the two size fields only the chosen one counts.
struct IntTarget {
    IntField limits;
    int CustomValues::*value;
};
// The value points into TScaleUnit and not into CustomValues, so store has to go through
// CustomUnit to reach it.
struct FloatTarget {
    FloatField limits;
    double TScaleUnit::*value;
};
enum class Use { Always, SizeInPercent, SizeInPixels };
// The edit is a pointer to a member, so one constant table can be applied to the dialog's own
// edits with this->*.
struct NumberField {
    QLineEdit* TfrmCustomize::*edit;
    std::variant<FloatTarget, IntTarget> target;
    Use use = Use::Always;
};

// Both size rows write CustomSize, so a loop that stores must ask inUse first. With 50 percent
// chosen, the pixel row would otherwise read its blank text as the default 800 and overwrite the
// 50.
const NumberField NumberFields[] = {
    {&TfrmCustomize::edUMR1, FloatTarget{CustomLimits::UnitMeterRatio, &TScaleUnit::UTMNumerator}},
    {&TfrmCustomize::edUMR2, FloatTarget{CustomLimits::UnitMeterRatio, &TScaleUnit::UTMDenominator}},
    {&TfrmCustomize::edMag1, FloatTarget{CustomLimits::Magnification, &TScaleUnit::MagNumerator}},
    {&TfrmCustomize::edMag2, FloatTarget{CustomLimits::Magnification, &TScaleUnit::MagDenominator}},
    {&TfrmCustomize::edResolution, IntTarget{CustomLimits::Resolution, &CustomValues::CustomResolution}},
    {&TfrmCustomize::edSizePercent, IntTarget{CustomLimits::SizePercent, &CustomValues::CustomSize},
     Use::SizeInPercent},
    {&TfrmCustomize::edSizePixel, IntTarget{CustomLimits::SizePixel, &CustomValues::CustomSize},
     Use::SizeInPixels},
    {&TfrmCustomize::edTrans, IntTarget{CustomLimits::Transparency, &CustomValues::CustomTransparency}},
};

// For a size row the two comparisons must agree: the percent row with sizeInPixels true gives
// false == true, so it is skipped.
bool inUse(const NumberField& f, bool sizeInPixels) {
    return f.use == Use::Always || (f.use == Use::SizeInPixels) == sizeInPixels;
}

int intValue(const QLineEdit* e, IntField f) {
    return FixStrToInt(e->text(), f.Min, f.Max, f.Default);
}
double floatValue(const QLineEdit* e, FloatField f) {
    return FixStrToFloat(e->text(), f.Min, f.Max, f.Default);
}

// Leaving a field: its text becomes its normalised value.
void normalise(QLineEdit* e, const NumberField& f) {
    // Bad text becomes the default and a number out of range becomes the nearer limit: a blank
    // resolution turns into 150, a transparency of 95 into 80.
    if (const auto* t = std::get_if<IntTarget>(&f.target))
        e->setText(QString::number(intValue(e, t->limits)));
    else
        e->setText(FloatFieldText(floatValue(e, std::get<FloatTarget>(f.target).limits)));
}

// Reads the text again with the same limits as normalise, so what is stored is the value that the
// normalised field shows.
void store(const QLineEdit* e, const NumberField& f, CustomValues& c) {
    if (const auto* t = std::get_if<IntTarget>(&f.target))
        c.*t->value = intValue(e, t->limits);
    else {
        const FloatTarget& ft = std::get<FloatTarget>(f.target);
        c.CustomUnit.*ft.value = floatValue(e, ft.limits);
    }
}

} // namespace

TfrmCustomize::TfrmCustomize(RulerModel& model, RulerHost& host, QWidget* parent)
    : ModelessDialog(model.state.Monitors.ActiveMonitorArea, parent), m_model(model), m_host(host) {
    setObjectName(QStringLiteral("frmCustomize"));
    setFixedSize(665, 289);

    gbScale = new QGroupBox(this);
    gbScale->setGeometry(16, 16, 265, 129);
    labelName = label(gbScale, 16, 23);
    edName = edit(gbScale, 136, 20, 113, CustomMaxLength::Name);
    labelAbb = label(gbScale, 16, 47);
    edAbb = edit(gbScale, 136, 44, 49, CustomMaxLength::Abbreviation);
    labelUMR = label(gbScale, 16, 71);
    labelMag = label(gbScale, 16, 95);
    // The ratio buttons lie under the edits: an editable (wide) term covers
    // its own button.
    SpeedButton1 = flatButton(gbScale, {167, 68, 18, 21}, Qt::LeftArrow);
    SpeedButton2 = flatButton(gbScale, {231, 68, 18, 21}, Qt::LeftArrow);
    SpeedButton3 = flatButton(gbScale, {167, 92, 18, 21}, Qt::LeftArrow);
    SpeedButton4 = flatButton(gbScale, {231, 92, 18, 21}, Qt::LeftArrow);
    // Made after the buttons and so stacked above them. From x 136 a width of 49 reaches 185 and
    // hides the button at 167 to 185, while the fixed width of 31 ends at 167, just where the
    // button starts.
    edUMR1 = edit(gbScale, 136, 68, EditableTermWidth, CustomMaxLength::UnitMeterRatio);
    edUMR2 = edit(gbScale, 200, 68, EditableTermWidth, CustomMaxLength::UnitMeterRatio);
    edMag1 = edit(gbScale, 136, 92, EditableTermWidth, CustomMaxLength::Magnification);
    edMag2 = edit(gbScale, 200, 92, EditableTermWidth, CustomMaxLength::Magnification);
    for (QLabel** colon : {&Label13, &Label14}) {
        *colon = new QLabel(QStringLiteral(":"), gbScale);
        (*colon)->setAlignment(Qt::AlignCenter); // bold, see SetCaptions
    }
    Label13->setGeometry(184, 71, 17, 13);
    Label14->setGeometry(184, 95, 17, 13);

    labelResolution = label(this, 32, 163);
    edResolution = edit(this, 152, 160, 73, CustomMaxLength::Resolution);
    labelDPI = label(this, 248, 163);
    labelSize = label(this, 32, 195);
    edSizePercent = edit(this, 152, 192, 73, CustomMaxLength::SizePercent);
    rbSizePercent = new QRadioButton(this);
    rbSizePercent->move(248, 192);
    edSizePixel = edit(this, 152, 216, 73, CustomMaxLength::SizePixel);
    rbSizePixel = new QRadioButton(this);
    rbSizePixel->move(248, 216);
    labelTrans = label(this, 32, 251);
    edTrans = edit(this, 152, 248, 73, CustomMaxLength::Transparency);
    LabelPercent = label(this, 248, 251);

    // Puts two buttons of 10 pixels with a gap of 1 beside the edit, which together match its
    // height of 21: for an edit at y 160 they start at 160 and 171.
    const auto spinPair = [this](QLineEdit* e, QToolButton** up, QToolButton** down, int upDirection) {
        *up = flatButton(this, {226, e->y(), 15, 10}, Qt::UpArrow);
        *down = flatButton(this, {226, e->y() + 11, 15, 10}, Qt::DownArrow);
        (*up)->setAutoRaise(false);
        (*down)->setAutoRaise(false);
        // The down button gets upDirection + 1, so SpinButton must keep each Down value right
        // after its Up value: resolution gives 1 and 2. The event filter reads the number back
        // from the property.
        for (int i = 0; i < 2; ++i) {
            QToolButton* b = i == 0 ? *up : *down;
            // The button's own press and release signals stop while the
            // pointer is off the held button; the repeat goes on until the
            // mouse button is let go, wherever the pointer is then.
            b->setProperty("spinDirection", upDirection + i);
            b->installEventFilter(this);
        }
    };
    spinPair(edResolution, &sbResolutionUp, &sbResolutionDown, SpinResolutionUp);
    spinPair(edSizePercent, &sbSizePercentUp, &sbSizePercentDown, SpinSizePercentUp);
    spinPair(edSizePixel, &sbSizePixelUp, &sbSizePixelDown, SpinSizePixelUp);
    spinPair(edTrans, &sbTransUp, &sbTransDown, SpinTransUp);

    gbColor = new QGroupBox(this);
    gbColor->setGeometry(296, 16, 353, 217);
    // Radio buttons with the same parent exclude each other. The colour pair sits in gbColor and
    // the size pair in the dialog itself, so a choice in one pair leaves the other alone.
    rbHighlight = new QRadioButton(gbColor);
    rbHighlight->setGeometry(16, 20, 153, 21);
    rbShadow = new QRadioButton(gbColor);
    rbShadow->setGeometry(184, 20, 153, 21);
    // Checked before toggled is connected: rbHighlightClick would use the colour bars, which are
    // made only below.
    rbHighlight->setChecked(true);
    sbRed = colorBar(gbColor, 48);
    sbGreen = colorBar(gbColor, 72);
    sbBlue = colorBar(gbColor, 96);
    labelR = label(gbColor, 304, 50);
    labelG = label(gbColor, 304, 74);
    labelB = label(gbColor, 304, 98);
    imgColor = new Image32(gbColor);
    imgColor->setGeometry(16, 136, PreviewWidth, PreviewHeight);
    imgColor->Bitmap.SetSize(PreviewWidth, PreviewHeight);
    PreviewLayer = imgColor->AddLayer();
    PreviewLayer->Bitmap.SetSize(PreviewWidth, PreviewHeight);
    PreviewLayer->Bitmap.OuterColor = 0;
    PreviewLayer->Bitmap.SetFont(PreviewFont());
    PreviewLayer->Location = QRectF(0, 0, PreviewWidth, PreviewHeight);
    PreviewLayer->MasterAlpha = 255;

    btnOK = new QPushButton(this);
    btnOK->setGeometry(296, 248, 113, 25);
    btnOK->setDefault(true);
    btnHelp = new QPushButton(this);
    btnHelp->setGeometry(416, 248, 113, 25);
    // Help and Cancel would otherwise take over the role of the default button from OK when they
    // get the focus.
    btnHelp->setAutoDefault(false);
    btnCancel = new QPushButton(this);
    btnCancel->setGeometry(536, 248, 113, 25);
    btnCancel->setAutoDefault(false);

    Scroll.setObjectName(QStringLiteral("Scroll"));
    connect(&Scroll, &QTimer::timeout, this, &TfrmCustomize::ScrollTimer);

    // For the FocusOut events that normalise a numeric field. The name and the abbreviation are
    // not in the table and stay as typed.
    for (const NumberField& f : NumberFields)
        (this->*f.edit)->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmCustomize::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfrmCustomize::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfrmCustomize::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfrmCustomize::SpeedButton4Click);
    // toggled comes from the button that goes off as well as from the one that goes on; the test
    // of the flag leaves one call for each change.
    for (QRadioButton* rb : {rbSizePercent, rbSizePixel})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) rbSizeTypeClick();
        });
    connect(rbHighlight, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rbHighlightClick();
    });
    connect(rbShadow, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rbShadowClick();
    });
    connect(sbRed, &QScrollBar::valueChanged, this, &TfrmCustomize::sbRedChange);
    connect(sbGreen, &QScrollBar::valueChanged, this, &TfrmCustomize::sbGreenChange);
    connect(sbBlue, &QScrollBar::valueChanged, this, &TfrmCustomize::sbBlueChange);
    connect(btnOK, &QPushButton::clicked, this, &TfrmCustomize::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCustomize::btnCancelClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmCustomize::btnHelpClick);

    // Comes last because it sets texts and fonts on the controls and the preview layer made above.
    SetCaptions();
}

// Runs at construction, at each showing and at each activation, so that a change of language
// reaches a dialog that already exists.
void TfrmCustomize::SetCaptions() {
    // The fonts follow the language (see LanguageFont).
    setFont(DialogFont());
    // Copied after setFont, so that the bold colons follow the new dialog font and not the one
    // before.
    QFont bold = font();
    bold.setBold(true);
    Label13->setFont(bold);
    Label14->setFont(bold);
    // This alone changes nothing on the screen: the caption takes the new font at the next
    // DrawPreview, which FormShow and FormActivate call afterwards.
    PreviewLayer->Bitmap.SetFont(PreviewFont());
    setWindowTitle(LangText(87));
    gbScale->setTitle(QLatin1Char(' ') + LangText(139) + QLatin1Char(' '));
    setCaption(labelName, LangText(140));
    setCaption(labelAbb, LangText(141));
    setCaption(labelUMR, LangText(142));
    setCaption(labelMag, LangText(143));
    setCaption(labelResolution, LangText(67));
    setCaption(labelDPI, LangText(56));
    setCaption(labelSize, LangText(144));
    rbSizePercent->setText(QStringLiteral("%"));
    rbSizePixel->setText(LangText(59));
    rbSizePercent->adjustSize();
    rbSizePixel->adjustSize();
    setCaption(labelTrans, LangText(77));
    setCaption(LabelPercent, QStringLiteral("%"));
    gbColor->setTitle(QLatin1Char(' ') + LangText(79) + QLatin1Char(' '));
    rbHighlight->setText(LangText(147));
    rbShadow->setText(LangText(148));
    btnOK->setText(LangText(100));
    btnHelp->setText(LangText(84));
    btnCancel->setText(LangText(101));
}

void TfrmCustomize::Shown() {
    FormShow();
}

void TfrmCustomize::Activated() {
    FormActivate();
}

// Handles the spin buttons and the leaving of fields, but passes every event on to the base class,
// so the buttons still look pressed and the edits still see their focus change.
bool TfrmCustomize::eventFilter(QObject* watched, QEvent* e) {
    const QVariant spin = watched->property("spinDirection");
    // The second press of a quick double click arrives as MouseButtonDblClick and not as a press;
    // without it every other fast click on a spin button would step nothing.
    if (spin.isValid() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                           e->type() == QEvent::MouseButtonDblClick)) {
        // A release is taken even from a disabled button, so that a running repeat can end, while
        // a press counts only on an enabled one.
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            if (e->type() == QEvent::MouseButtonRelease)
                sbAnyMouseUp();
            else if (static_cast<QWidget*>(watched)->isEnabled())
                sbAnyMouseDown(spin.toInt());
        }
    }
    // A field is left when the focus goes to another control of the dialog;
    // the dialog losing activation (a click on the ruler) leaves it as typed.
    if (e->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
        // A popup such as the edit's context menu does not count as leaving the field either, so a
        // half-typed text survives the opening of the menu.
        for (const NumberField& f : NumberFields)
            if (watched == this->*f.edit) normalise(this->*f.edit, f);
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmCustomize::FormShow() {
    // The language may have changed since the last showing; activation sets
    // the captions again.
    SetCaptions();
    // Everything is read from the model again, which drops whatever an earlier showing left in the
    // controls without OK.
    const CustomValues& c = m_model.state.Custom;
    const TScaleUnit& u = c.CustomUnit;
    edName->setText(u.UnitName);
    edAbb->setText(u.UnitAbbr);
    const QString umr1 = FloatFieldText(u.UTMNumerator), umr2 = FloatFieldText(u.UTMDenominator);
    const QString mag1 = FloatFieldText(u.MagNumerator), mag2 = FloatFieldText(u.MagDenominator);
    // A stored 1 : 10 makes the right term editable, since its text is not "1"; 1 : 1 falls back
    // to the preferred side, left here and right for the magnification.
    SetRatio(edUMR1, edUMR2, {umr1, umr2, EditableTerm(umr1, umr2, RatioSide::Left)});
    SetRatio(edMag1, edMag2, {mag1, mag2, EditableTerm(mag1, mag2, RatioSide::Right)});
    edResolution->setText(QString::number(c.CustomResolution));
    edTrans->setText(QString::number(c.CustomTransparency));
    (c.CustomSizeInPixels ? rbSizePixel : rbSizePercent)->setChecked(true);
    // Called directly as well, because setChecked emits nothing when the button was already
    // checked, and the size fields would then keep the texts of the last showing.
    rbSizeTypeClick();

    // Working copies: the bars change only these two, and the scheme in the model is written by OK
    // alone.
    const TColorScheme& custom = m_model.state.ColorSchemes[CustomColorScheme];
    EditHighlight = custom.Highlight;
    EditShadow = custom.Shadow;
    // The choice between highlight and shadow is kept from the last showing, so the bars must load
    // the colour that belongs to it.
    if (rbShadow->isChecked())
        rbShadowClick();
    else
        rbHighlightClick();
    // Bars that kept their place ran no handler, yet the other colour of the pair or the language
    // may have changed.
    DrawPreview();
}

void TfrmCustomize::FormActivate() {
    SetCaptions();
    // A tick that still comes after this finds no edit for SpinNone and steps nothing.
    SpinDirection = SpinNone;
    DrawPreview();
}

void TfrmCustomize::hideEvent(QHideEvent* e) {
    // A spin button held while the dialog goes away gets no release.
    Scroll.stop();
    SpinDirection = SpinNone;
    QDialog::hideEvent(e);
}

void TfrmCustomize::SetFieldEnabled(QLineEdit* e, bool enabled) {
    e->setEnabled(enabled);
    // Window colour when it takes input, button face when it does not.
    QPalette pal = QApplication::palette(e);
    // Starts from the application's palette and not from the edit's own, whose Base may already be
    // the button colour; a field enabled again thus gets the real window colour back. With no
    // colour group named, the colour holds for the disabled state too.
    pal.setColor(QPalette::Base, pal.color(QPalette::Active, enabled ? QPalette::Base : QPalette::Button));
    e->setPalette(pal);
}

void TfrmCustomize::SetTermEditable(QLineEdit* e, bool editable) {
    SetFieldEnabled(e, editable);
    // In place, at the scale the dialog is shown at (see WindowScale.h).
    e->resize(ScalePx(editable ? EditableTermWidth : FixedTermWidth, WidgetUiScale(e)), e->height());
}

// Exactly one of the two terms ends up editable. The texts are shown as given, without a check of
// their limits.
void TfrmCustomize::SetRatio(QLineEdit* left, QLineEdit* right, const RatioTerms& terms) {
    left->setText(terms.left);
    right->setText(terms.right);
    SetTermEditable(left, terms.editable == RatioSide::Left);
    SetTermEditable(right, terms.editable == RatioSide::Right);
}

// The button can be seen only while its own term is fixed, so the other side is passed as the
// editable one. From 1 : 25 a click here gives 1 : 1 with the left term editable, and the 25 is
// gone.
void TfrmCustomize::SpeedButton1Click() {
    SetRatio(edUMR1, edUMR2,
             RatioButtonClick({edUMR1->text(), edUMR2->text(), RatioSide::Right}, RatioSide::Left));
}
void TfrmCustomize::SpeedButton2Click() {
    SetRatio(edUMR1, edUMR2,
             RatioButtonClick({edUMR1->text(), edUMR2->text(), RatioSide::Left}, RatioSide::Right));
}
void TfrmCustomize::SpeedButton3Click() {
    SetRatio(edMag1, edMag2,
             RatioButtonClick({edMag1->text(), edMag2->text(), RatioSide::Right}, RatioSide::Left));
}
void TfrmCustomize::SpeedButton4Click() {
    SetRatio(edMag1, edMag2,
             RatioButtonClick({edMag1->text(), edMag2->text(), RatioSide::Left}, RatioSide::Right));
}

void TfrmCustomize::rbSizeTypeClick() {
    // The stored size each time, not what the other field holds now.
    const int stored = m_model.state.Custom.CustomSize;
    // The two ranges do not overlap, so the stored size fits one field at most. With 85 stored,
    // choosing pixels shows the default 800, and going back to percent shows 85 again; a size
    // typed but not confirmed with OK is lost.
    const bool pixels = rbSizePixel->isChecked();
    edSizePercent->setText(pixels ? QString() : QString::number(SizeFieldValue(stored, false)));
    edSizePixel->setText(pixels ? QString::number(SizeFieldValue(stored, true)) : QString());
    SetFieldEnabled(edSizePercent, !pixels);
    sbSizePercentUp->setEnabled(!pixels);
    sbSizePercentDown->setEnabled(!pixels);
    SetFieldEnabled(edSizePixel, pixels);
    sbSizePixelUp->setEnabled(pixels);
    sbSizePixelDown->setEnabled(pixels);
}

// Must name the same field as SpinTargetOf does for each direction, or an edit would be stepped
// within another field's limits.
QLineEdit* TfrmCustomize::SpinEdit(int direction) const {
    switch (direction) {
    case SpinResolutionUp:
    case SpinResolutionDown:
        return edResolution;
    case SpinSizePercentUp:
    case SpinSizePercentDown:
        return edSizePercent;
    case SpinSizePixelUp:
    case SpinSizePixelDown:
        return edSizePixel;
    case SpinTransUp:
    case SpinTransDown:
        return edTrans;
    default:
        return nullptr;
    }
}

namespace {
// Does nothing without an edit or a target, and leaves the text alone when SpinStep gives no
// value. Transparency goes from 79 to 80 and then stays; a blank one counts as 60, so one step up
// shows 61.
void spinOnce(QLineEdit* e, int direction) {
    const std::optional<SpinTarget> t = SpinTargetOf(direction);
    if (!e || !t) return;
    if (const std::optional<int> v = SpinStep(e->text(), t->field, t->delta)) e->setText(QString::number(*v));
}
} // namespace

void TfrmCustomize::sbAnyMouseDown(int direction) {
    SpinDirection = direction;
    spinOnce(SpinEdit(direction), direction);
    // Set at each press, because ScrollTimer leaves the short repeat interval behind; a second
    // hold would otherwise race off without the first pause.
    Scroll.setInterval(SpinFirstDelay);
    Scroll.start();
}

void TfrmCustomize::ScrollTimer() {
    // Ends the long first delay: a new interval restarts the running timer, so the next tick
    // already comes at the repeat rate.
    Scroll.setInterval(SpinRepeatInterval);
    spinOnce(SpinEdit(SpinDirection), SpinDirection);
}

void TfrmCustomize::sbAnyMouseUp() {
    Scroll.stop();
    SpinDirection = SpinNone;
}

// Returns a reference, so that ColorBarChange writes straight into the working copy the radio
// buttons select.
TColor32& TfrmCustomize::EditedColor() {
    return rbShadow->isChecked() ? EditShadow : EditHighlight;
}

void TfrmCustomize::ShowColor(TColor32 color) {
    // A bar that moves runs its change handler; the labels are set here as
    // well, for the bars that keep their place.
    sbRed->setValue(RedComponent(color));
    sbGreen->setValue(GreenComponent(color));
    sbBlue->setValue(BlueComponent(color));
    labelR->setText(ChannelLabel(ColorChannel::Red, sbRed->value()));
    labelG->setText(ChannelLabel(ColorChannel::Green, sbGreen->value()));
    labelB->setText(ChannelLabel(ColorChannel::Blue, sbBlue->value()));
    for (QLabel* l : {labelR, labelG, labelB})
        l->adjustSize();
}

void TfrmCustomize::rbHighlightClick() {
    ShowColor(EditHighlight);
}

void TfrmCustomize::rbShadowClick() {
    ShowColor(EditShadow);
}

// Replaces one channel and keeps the other two: with 10, 20, 30 a green bar moved to 200 gives 10,
// 200, 30.
void TfrmCustomize::ColorBarChange(QScrollBar* bar, QLabel* l, ColorChannel channel) {
    TColor32& c = EditedColor();
    c = WithChannel(c, channel, bar->value());
    setCaption(l, ChannelLabel(channel, bar->value()));
    DrawPreview();
}

void TfrmCustomize::sbRedChange() {
    ColorBarChange(sbRed, labelR, ColorChannel::Red);
}
void TfrmCustomize::sbGreenChange() {
    ColorBarChange(sbGreen, labelG, ColorChannel::Green);
}
void TfrmCustomize::sbBlueChange() {
    ColorBarChange(sbBlue, labelB, ColorChannel::Blue);
}

// The leading :: reaches the free function; the bare name would find this method. Both colours are
// passed whichever is being edited, and update is needed to bring the new bitmaps to the screen.
void TfrmCustomize::DrawPreview() {
    ::DrawPreview(imgColor->Bitmap, PreviewLayer->Bitmap, EditHighlight, EditShadow, LangText(146));
    imgColor->update();
}

// The unused size field is left out, since its blank text would turn into a default beside the
// chosen size.
void TfrmCustomize::NormaliseFields() {
    // Enter presses OK while the focus is still in a field; its value has
    // not been checked yet.
    for (const NumberField& f : NumberFields)
        if (inUse(f, rbSizePixel->isChecked())) normalise(this->*f.edit, f);
}

void TfrmCustomize::btnOKClick() {
    // Must come before the storing, so that the fields show the values that go into the model.
    NormaliseFields();
    CustomValues& c = m_model.state.Custom;
    // Name and abbreviation are taken as typed, even when they are empty.
    c.CustomUnit.UnitName = edName->text();
    c.CustomUnit.UnitAbbr = edAbb->text();
    // Set before the loop, which uses it to pick the size field that may write CustomSize.
    c.CustomSizeInPixels = rbSizePixel->isChecked();
    for (const NumberField& f : NumberFields)
        if (inUse(f, c.CustomSizeInPixels)) store(this->*f.edit, f, c);
    m_model.state.ColorSchemes[CustomColorScheme] = {EditHighlight, EditShadow};
    // The host is called only when the values, the size type and the colours are all in the model.
    m_host.ApplyCustomSettings();
    hide();
}

// Nothing has to be undone: the model was not touched, and the next FormShow fills the controls
// from it again.
void TfrmCustomize::btnCancelClick() {
    hide();
}

void TfrmCustomize::Cancelled() {
    btnCancelClick();
}

void TfrmCustomize::btnHelpClick() {
    // From the help folder the program found; a missing page is reported.
    m_host.OpenHelp(QString::fromLatin1(HelpTopicCustom));
}
