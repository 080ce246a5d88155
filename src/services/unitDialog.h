#pragma once

#include "services/DialogLayout.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QPushButton>
#include <QRect>
#include <QStringList>

class QFrame;
class QLabel;
class QTimer;

// Standard icon of a message dialog, the Icon parameter.
inline constexpr quint8 DialogIconNone = 0;
inline constexpr quint8 DialogIconInformation = 1;
inline constexpr quint8 DialogIconQuestion = 2;
inline constexpr quint8 DialogIconWarning = 3;
inline constexpr quint8 DialogIconError = 4;

// Shows the modal message dialog and returns the 1-based number of the answer
// button that closed it, or 0 when it was closed without an answer (Escape,
// the close box). Buttons are listed top to bottom; at least one is needed
// (an empty list returns 0 at once). Every text is the caller's: the dialog
// looks up none. Short form: system menu on, no help button. The dialog
// stands centred over Owner (the ruler window's rectangle); without one,
// over the primary screen.
int ShowMessageDialog(const QString& Caption, const QString& Message, const QStringList& Buttons, quint8 Icon,
                      const QRect& Owner = QRect());

// Everything the message dialog is built from. HelpReference is
// "<help file>::<page>#<anchor>" (see HelpReferenceUrl); HelpButton 0 means
// none, n makes the n-th button a help button that opens the reference,
// leaves the dialog open and never answers. Without SystemMenu the window has
// no close box and Escape does nothing.
struct MessageDialogParams {
    QString Caption;
    QString Message;
    QStringList Buttons;
    QString HelpReference;
    int HelpButton = 0;
    bool SystemMenu = true;
    quint8 Icon = DialogIconNone;
    QRect Owner; // the dialog is centred over it; empty: the primary screen
};

// Full form of ShowMessageDialog.
int ShowMessageDialogEx(const MessageDialogParams& params);

// The program's message with one OK button (text 100) under the product's
// name: a failure's reason (DialogIconError), a warning, a notice.
void ShowProductMessage(const QString& Message, quint8 Icon, const QRect& Owner);

class TfrmDialog;

// One answer (or help) button of the message dialog.
class TbtnAnswer : public QPushButton {
    Q_OBJECT
  public:
    TbtnAnswer(const QString& caption, TfrmDialog* dialog);

    bool EscapeCloses = false; // btnAnswerKeyPress is installed (system menu)

    void btnAnswerKeyPress(QKeyEvent* e);
    void btnHelpClick();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    TfrmDialog* m_dialog;
};

// The message dialog, built entirely from its parameters. ShowMessageDialogEx
// runs it with exec(); tests may show it without blocking.
class TfrmDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmDialog(const MessageDialogParams& params);

    const DialogLayout& Layout() const { return m_layout; }
    const QList<TbtnAnswer*>& Buttons() const { return m_buttons; }
    QString HelpReference() const { return m_helpReference; }
    bool SystemMenu() const { return m_systemMenu; }
    QLabel* MessageLabel() const { return m_label; }
    QLabel* IconImage() const { return m_image; } // nullptr without icon
    QTimer* RefTop() const { return m_refTop; }

    // The answer the dialog was closed with: 1..n, or 0.
    int Answer() const { return DialogResultFromModal(result()); }

    void RefTopTimer();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    DialogLayout m_layout;
    QString m_helpReference;
    bool m_systemMenu;
    QFrame* m_bevel = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_label = nullptr;
    QList<TbtnAnswer*> m_buttons;
    QTimer* m_refTop = nullptr;
};

// The font of the ruler window and of every message dialog.
QFont DialogFont();
