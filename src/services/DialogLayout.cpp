#include "services/DialogLayout.h"

#include <QFileInfo>
#include <algorithm>

namespace {
constexpr int BevelMargin = 8; // bevel from the window's top-left corner
constexpr int Inset = 24;      // icon and text from the window's top-left corner
constexpr int IconSize = 32;
constexpr int TextLeftWithIcon = 72;
constexpr int MinButtonHeight = 25;
constexpr int MinButtonWidth = 65;
constexpr int CaptionPadX = 32;
constexpr int CaptionPadY = 12;
constexpr int ButtonGap = 8;
constexpr int BevelPad = 16; // bevel around icon and text
} // namespace

DialogLayout ComputeDialogLayout(QSize labelText, const QList<QSize>& captions, bool hasIcon) {
    DialogLayout l;
    const int n = int(captions.size());

    l.ButtonHeight = MinButtonHeight;
    l.ButtonWidth = MinButtonWidth;
    for (const QSize& c : captions) {
        l.ButtonHeight = std::max(l.ButtonHeight, c.height() + CaptionPadY);
        l.ButtonWidth = std::max(l.ButtonWidth, c.width() + CaptionPadX);
    }
    l.ColumnHeight = n > 0 ? n * (l.ButtonHeight + ButtonGap) - ButtonGap : 0;

    if (hasIcon) l.Icon = QRect(Inset, Inset, IconSize, IconSize);

    // The label keeps its text's size unless it is lower than the icon or the
    // button column; then it is stretched and the text stays centred in it.
    int labelHeight = labelText.height();
    if (labelHeight + 2 * BevelPad < l.ColumnHeight || labelHeight < IconSize) {
        labelHeight = std::max(l.ColumnHeight - 2 * BevelPad, IconSize);
        l.LabelStretched = true;
    }
    l.Label = QRect(hasIcon ? TextLeftWithIcon : Inset, Inset, labelText.width(), labelHeight);

    // The bevel leaves 16 pixels around icon and text.
    const int bevelWidth = l.Label.left() + l.Label.width() + BevelMargin;
    const int bevelHeight = l.Label.height() + 2 * BevelPad;
    l.Bevel = QRect(BevelMargin, BevelMargin, bevelWidth, bevelHeight);

    l.Client = QSize(bevelWidth + l.ButtonWidth + 3 * BevelMargin, bevelHeight + 2 * BevelMargin);

    // The column stands right of the bevel, 8 pixels from the right edge, its
    // last button 8 pixels above the bottom edge.
    for (int i = 0; i < n; ++i)
        l.Buttons << QRect(bevelWidth + 2 * BevelMargin,
                           l.Client.height() - (n - i) * (l.ButtonHeight + ButtonGap), l.ButtonWidth,
                           l.ButtonHeight);
    return l;
}

QString NormalizeLineBreaks(const QString& message) {
    QString s = message;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QUrl HelpReferenceUrl(const QString& reference) {
    if (reference.isEmpty()) return {};
    const qsizetype sep = reference.indexOf(QLatin1String("::"));
    const QString file = sep < 0 ? reference : reference.left(sep);
    QString topic = sep < 0 ? QString() : reference.mid(sep + 2);
    while (topic.startsWith(QLatin1Char('/')) || topic.startsWith(QLatin1Char('\\')))
        topic.remove(0, 1);

    QString anchor;
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        anchor = topic.mid(hash + 1);
        topic.truncate(hash);
    }
    if (topic.isEmpty()) topic = QStringLiteral("index.htm");

    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absolutePath() + QStringLiteral("/help/") + topic);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    return url;
}

QPoint CenteredOver(const QRect& owner, QSize size) {
    return QPoint(owner.left() + (owner.width() - size.width()) / 2,
                  owner.top() + (owner.height() - size.height()) / 2);
}
