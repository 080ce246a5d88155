#include "services/unitDialog.h"

#include "services/Help.h"

#include "lang/Languages.h"
#include "model/Product.h"

#include "platform/Desktop.h"
#include "render/TBitmap32.h"
#include "render/WindowScale.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

// Value of the platform's cancel answer: ends the modal loop without an answer.
constexpr int CancelModalValue = 2;
constexpr int RefTopInterval = 100; // ms

QStyle::StandardPixmap IconPixmap(quint8 icon) {
    switch (icon) {
    case DialogIconInformation:
        return QStyle::SP_MessageBoxInformation;
    case DialogIconQuestion:
        return QStyle::SP_MessageBoxQuestion;
    case DialogIconWarning:
        return QStyle::SP_MessageBoxWarning;
    default:
        return QStyle::SP_MessageBoxCritical;
    }
}

bool HasIcon(quint8 icon) {
    return icon >= DialogIconInformation && icon <= DialogIconError;
}

// The dialog stands centred over its owner (the ruler window); without one,
// over the primary screen.
QRect OwnerRect(const QRect& owner) {
    if (owner.isValid()) return owner;
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    return {};
}

} // namespace

QFont DialogFont() {
    return LanguageFont(BitmapFont(QStringLiteral("Tahoma"), 11, false));
}

TbtnAnswer::TbtnAnswer(const QString& caption, TfrmDialog* dialog)
    : QPushButton(caption, dialog), m_dialog(dialog) {
    // Enter presses the focused button itself; no button is the default.
    setAutoDefault(false);
    setDefault(false);
}

void TbtnAnswer::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        click();
        return;
    }
    if (EscapeCloses) {
        btnAnswerKeyPress(e);
        if (e->isAccepted()) return;
    }
    QPushButton::keyPressEvent(e);
}

void TbtnAnswer::btnAnswerKeyPress(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        m_dialog->done(CancelModalValue);
    } else {
        e->ignore();
    }
}

void TbtnAnswer::btnHelpClick() {
    // A missing page gives an error box over this one, which stays open.
    const Result<void> opened = OpenHelpPage(HelpReferenceUrl(m_dialog->HelpReference()));
    if (!opened) ShowProductMessage(opened.error(), DialogIconError, m_dialog->geometry());
}

TfrmDialog::TfrmDialog(const MessageDialogParams& p) : QDialog(nullptr), m_systemMenu(p.SystemMenu) {
    if (p.HelpButton != 0) m_helpReference = p.HelpReference;

    Qt::WindowFlags flags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;
    if (p.SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(DialogFont());
    setWindowTitle(QLatin1Char(' ') + p.Caption);

    const QFontMetrics fm(font());
    const QString text = NormalizeLineBreaks(p.Message);
    const QSize textSize = text.isEmpty()
                               ? QSize(0, 0)
                               : fm.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text)
                                     .size();
    QList<QSize> captions;
    for (const QString& c : p.Buttons)
        captions << QSize(fm.horizontalAdvance(c), fm.height());
    const bool hasIcon = HasIcon(p.Icon);
    m_layout = ComputeDialogLayout(textSize, captions, hasIcon);

    m_bevel = new QFrame(this);
    m_bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_bevel->setLineWidth(1);
    m_bevel->setGeometry(m_layout.Bevel);

    if (hasIcon) {
        m_image = new QLabel(this);
        m_image->setGeometry(m_layout.Icon);
        // Drawn again at the size it is shown at when the box is scaled.
        SetScaledIcon(m_image, style()->standardIcon(IconPixmap(p.Icon), nullptr, this),
                      m_layout.Icon.size());
    }

    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setText(text);
    m_label->setGeometry(m_layout.Label);

    for (int i = 0; i < p.Buttons.size(); ++i) {
        auto* b = new TbtnAnswer(p.Buttons[i], this);
        b->setGeometry(m_layout.Buttons[i]);
        if (i + 1 == p.HelpButton)
            connect(b, &QPushButton::clicked, b, &TbtnAnswer::btnHelpClick);
        else
            connect(b, &QPushButton::clicked, this, [this, i] { done(AnswerModalBase + i + 1); });
        b->EscapeCloses = p.SystemMenu;
        if (!m_buttons.isEmpty()) setTabOrder(m_buttons.last(), b);
        m_buttons << b;
    }
    if (!m_buttons.isEmpty()) m_buttons.first()->setFocus();

    setFixedSize(m_layout.Client);
    // At the size it grows to from its top-left corner when shown.
    move(CenteredOver(OwnerRect(p.Owner), SizeShownOver(OwnerRect(p.Owner), m_layout.Client)));

    m_refTop = new QTimer(this);
    m_refTop->setObjectName(QStringLiteral("TRefTop"));
    m_refTop->setInterval(RefTopInterval);
    connect(m_refTop, &QTimer::timeout, this, &TfrmDialog::RefTopTimer);
    m_refTop->start();
}

void TfrmDialog::RefTopTimer() {
    // Only the innermost open dialog keeps itself on top: a dialog under a
    // second one would otherwise fight it for the top place every tick.
    if (isVisible() && QApplication::activeModalWidget() == this) desktop().raiseTopmost(this);
}

void TfrmDialog::keyPressEvent(QKeyEvent* e) {
    // Escape is the buttons' business (system menu only); QDialog would reject.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmDialog::closeEvent(QCloseEvent* e) {
    // Without a system menu there is no close box and closing is refused.
    if (!m_systemMenu) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e); // rejects: no answer
}

int ShowMessageDialogEx(const MessageDialogParams& params) {
    if (params.Buttons.isEmpty()) return 0; // nothing could close the dialog
    registerFonts();                        // the dialog's font is Tahoma
    TfrmDialog dialog(params);
    dialog.exec();
    return dialog.Answer();
}

int ShowMessageDialog(const QString& Caption, const QString& Message, const QStringList& Buttons, quint8 Icon,
                      const QRect& Owner) {
    return ShowMessageDialogEx({Caption, Message, Buttons, QString(), 0, true, Icon, Owner});
}

void ShowProductMessage(const QString& Message, quint8 Icon, const QRect& Owner) {
    ShowMessageDialog(QString::fromLatin1(ProductName), Message, {LangText(100)}, Icon, Owner);
}
