#include "menuview/MenuStyle.h"

#include "render/WindowScale.h"

#include <QApplication>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

class TMenuStyle : public QProxyStyle {
  public:
    TMenuStyle() : QProxyStyle(NewScaledStyle()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // The option is copied as its own type so that every member of the
        // copy is copied and released properly; kinds of option that menus
        // do not use here are handed on unchanged.
        if (const QPalette* kept = option ? KeptPalette(option->palette) : nullptr) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
                return DrawWith(element, *item, *kept, painter, widget);
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
                return DrawWith(element, *button, *kept, painter, widget);
            if (option->type == QStyleOption::SO_Default)
                return DrawWith(element, *option, *kept, painter, widget);
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

  private:
    // Palettes of distinct colours, the most recently added first. A few
    // are in use at a time (plain, highlighted entry, disabled); the limit
    // only lets old ones go after the colours change.
    static constexpr qsizetype MaxKept = 8;
    mutable QList<QPalette> m_kept;

    // The remembered palette with the same colours as this one, or null
    // when this one is itself remembered or its colours are new (it is
    // then remembered).
    const QPalette* KeptPalette(const QPalette& palette) const {
        for (const QPalette& kept : m_kept) {
            if (kept.isCopyOf(palette)) return nullptr;
            if (kept == palette) return &kept;
        }
        m_kept.prepend(palette);
        if (m_kept.size() > MaxKept) m_kept.removeLast();
        return nullptr;
    }

    template <class Option>
    void DrawWith(PrimitiveElement element, const Option& option, const QPalette& kept, QPainter* painter,
                  const QWidget* widget) const {
        Option copy(option);
        copy.palette = kept;
        // The colour group in use is not part of the colours compared.
        copy.palette.setCurrentColorGroup(option.palette.currentColorGroup());
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
    }
};

} // namespace

QStyle* MenuStyle() {
    // One for the whole program; it goes with the application object.
    static QPointer<TMenuStyle> style;
    if (!style) {
        style = new TMenuStyle;
        style->setParent(qApp);
    }
    return style;
}
