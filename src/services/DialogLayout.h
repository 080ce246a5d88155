#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

// Geometry of a message dialog, all in client-area pixels. It follows from
// the measured texts alone, so it is computed without any widget.
struct DialogLayout {
    QRect Bevel;                 // lowered frame around icon and message
    QRect Icon;                  // empty when the dialog has no icon
    QRect Label;                 // message label
    bool LabelStretched = false; // label height raised above the text's own height
    int ButtonWidth = 0;
    int ButtonHeight = 0;
    int ColumnHeight = 0; // the whole button column, gaps included
    QList<QRect> Buttons; // top to bottom
    QSize Client;
};

// labelText: the message's own size in the dialog font (widest line, all
// lines); captions: each button caption's text width and height.
DialogLayout ComputeDialogLayout(QSize labelText, const QList<QSize>& captions, bool hasIcon);

// Lines of a message are separated by CR LF or a lone CR; a lone LF breaks a
// line as well. Returns the text with every break as LF.
QString NormalizeLineBreaks(const QString& message);

// Modal values: an answer button closes the dialog with 100 + its 1-based
// number; anything else (Escape, the close box) means no answer.
inline constexpr int AnswerModalBase = 100;
inline constexpr int DialogResultFromModal(int modalValue) {
    return modalValue > AnswerModalBase ? modalValue - AnswerModalBase : 0;
}

// A help reference names the help file and a topic: "<file>::<page>#<anchor>".
// The pages live as HTML in the folder "help" beside that file; a reference
// without a topic opens "index.htm". An empty reference gives an empty URL.
QUrl HelpReferenceUrl(const QString& reference);

// Top-left corner that centres a window of the given size over a rectangle.
QPoint CenteredOver(const QRect& owner, QSize size);
