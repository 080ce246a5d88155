#include "render/WindowScale.h"

#include "platform/Desktop.h"
#include "platform/UiScale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QProxyStyle>
#include <QRect>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {
void scaleTree(QWidget* window, double s);

// A shown window's own geometry follows the window system's reports; its
// platform window knows what was asked for last.
QRect requestedGeometry(const QWidget* window) {
    return window->windowHandle() ? window->windowHandle()->geometry() : window->geometry();
}
const char* const ScaleKey = "scalimoUiScale";
const char* const BaseGeometryKey = "scalimoBaseGeometry";
const char* const AppliedGeometryKey = "scalimoAppliedGeometry";
const char* const BaseFontKey = "scalimoBaseFont";
const char* const AppliedFontKey = "scalimoAppliedFont";
const char* const IconKey = "scalimoIcon";
const char* const IconSizeKey = "scalimoIconSize";

double g_menuScale = 1.0;
QFont g_menuBase;
bool g_menuBaseSet = false;

QRect scaledRect(const QRect& r, double s) {
    return QRect(ScalePx(r.x(), s), ScalePx(r.y(), s), ScalePx(r.width(), s), ScalePx(r.height(), s));
}

// The value the code set last, or the one kept when the widget still shows
// what was applied here.
template <typename T> T baseValue(QWidget* w, const T& current, const char* baseKey, const char* appliedKey) {
    const QVariant applied = w->property(appliedKey);
    if (applied.isValid() && applied.value<T>() == current) return w->property(baseKey).value<T>();
    w->setProperty(baseKey, QVariant::fromValue(current));
    return current;
}

void scaleFont(QWidget* w, double s) {
    const QWidget* parent = w->isWindow() ? nullptr : w->parentWidget();
    const QFont current = w->font();
    const QVariant applied = w->property(AppliedFontKey);
    // A font that only follows its parent's grows with it.
    if (parent && !applied.isValid() && (!w->testAttribute(Qt::WA_SetFont) || current == parent->font()))
        return;
    const QFont base = baseValue<QFont>(w, current, BaseFontKey, AppliedFontKey);
    w->setFont(ScaledFont(base, s));
    w->setProperty(AppliedFontKey, QVariant::fromValue(w->font()));
}

// Text is not exactly s times as wide and tall at s times the size (the
// letters are fitted to whole pixels): a caption that was fitted at 1x and
// no longer fits its place is drawn a pixel or two smaller, never larger
// than its place, so it neither loses its end nor runs into its neighbour.
void fitCaption(QWidget* w, double s) {
    if (s == 1.0 || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))) return;
    if (auto* l = qobject_cast<QLabel*>(w); l && (l->wordWrap() || !l->pixmap().isNull())) return;
    QFont f = w->font();
    if (f.pixelSize() <= 0) return;
    const int smallest = f.pixelSize() - std::max(1, ScalePx(2, s));
    auto fits = [&] {
        const QSize hint = w->sizeHint();
        return hint.width() <= w->width() && hint.height() <= w->height();
    };
    if (fits()) return;
    if (!w->property(BaseFontKey).isValid()) {
        // It followed its parent's font so far: its 1x font is the parent's.
        QFont base = f;
        base.setPixelSize(qRound(f.pixelSize() / s));
        w->setProperty(BaseFontKey, QVariant::fromValue(base));
    }
    while (!fits() && f.pixelSize() > smallest) {
        f.setPixelSize(f.pixelSize() - 1);
        w->setFont(f);
    }
    w->setProperty(AppliedFontKey, QVariant::fromValue(w->font()));
}

// A label given its icon with SetScaledIcon: the picture for scale s.
void scaleIcon(QWidget* w, double s) {
    auto* l = qobject_cast<QLabel*>(w);
    if (!l || !l->property(IconKey).isValid()) return;
    const QIcon icon = l->property(IconKey).value<QIcon>();
    const QSize size = ScaledWindowSize(l->property(IconSizeKey).toSize(), s);
    QPixmap picture = icon.pixmap(size);
    // An icon without a picture that large gives its largest one: smoothed
    // up to the size rather than left small in the middle of its place.
    if (!picture.isNull() && picture.size() != size)
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    l->setPixmap(picture);
}

void scaleGeometry(QWidget* w, double s) {
    const QVariant applied = w->property(AppliedGeometryKey);
    if (applied.isValid() && applied.toRect() != w->geometry() && applied.toRect().topLeft() == w->pos()) {
        // Resized in place while shown at the scale (a label fitted to its
        // new text with adjustSize): a size at the scale already.
        const QRect kept = w->property(BaseGeometryKey).toRect();
        w->setProperty(BaseGeometryKey,
                       QRect(kept.topLeft(), QSize(qRound(w->width() / s), qRound(w->height() / s))));
        w->setProperty(AppliedGeometryKey, w->geometry());
        fitCaption(w, s);
        scaleIcon(w, s);
        return;
    }
    const QRect base = baseValue<QRect>(w, w->geometry(), BaseGeometryKey, AppliedGeometryKey);
    const QRect target = scaledRect(base, s);
    const bool fixed = w->minimumSize() == w->maximumSize() && !w->minimumSize().isEmpty();
    if (fixed) w->setFixedSize(target.size());
    w->setGeometry(target);
    w->setProperty(AppliedGeometryKey, w->geometry());
    fitCaption(w, s);
    scaleIcon(w, s);
}

bool g_delivering = false;

// Back to the 1x values where the widgets still show what was applied.
void restoreBase(QWidget* window) {
    auto restore = [](QWidget* w, bool geometry) {
        const QVariant font = w->property(AppliedFontKey);
        if (font.isValid() && font.value<QFont>() == w->font() && w->property(BaseFontKey).isValid()) {
            w->setFont(w->property(BaseFontKey).value<QFont>());
            // Shown as applied: what the code sets before the next scaling
            // differs from it, and only that is a new 1x font.
            w->setProperty(AppliedFontKey, QVariant::fromValue(w->font()));
        }
        if (!geometry) return;
        const QVariant rect = w->property(AppliedGeometryKey);
        if (rect.isValid() && rect.toRect() == w->geometry()) {
            const QRect base = w->property(BaseGeometryKey).toRect();
            if (w->minimumSize() == w->maximumSize() && !w->minimumSize().isEmpty())
                w->setFixedSize(base.size());
            w->setGeometry(base);
            // At 1x again: what it has at the next scaling, kept or set anew
            // by the window's code (adjustSize of a label), is its 1x
            // geometry, not a size at the scale.
            w->setProperty(AppliedGeometryKey, QVariant());
        }
        scaleIcon(w, 1.0);
    };
    restore(window, false);
    for (QWidget* child : window->findChildren<QWidget*>())
        if (!child->isWindow()) restore(child, true);
}

bool scaledKind(const QWidget* w) {
    if (!w->isWindow()) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::ToolTip;
}

class WindowScaling : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (g_delivering || !o->isWidgetType()) return false;
        const QEvent::Type t = e->type();
        if (t != QEvent::Show && t != QEvent::WindowActivate && t != QEvent::ActivationChange) return false;
        if (t == QEvent::Show && e->spontaneous()) return false; // the window system's report of it
        auto* w = static_cast<QWidget*>(o);
        if (!scaledKind(w)) return false;
        const bool scaled = w->property(ScaleKey).isValid();
        // The window's own handler lays out and sets its fonts at 1x (a
        // dialog does so at each activation, and places itself when shown):
        // it runs on the 1x values, and the outcome is scaled before
        // anything is painted, at the scale of the monitor it was put on.
        // The style answers at 1x meanwhile too (an adjustSize there is a
        // 1x size).
        const double was = WidgetUiScale(w);
        if (scaled) {
            restoreBase(w);
            w->setProperty(ScaleKey, 1.0);
        }
        g_delivering = true;
        QCoreApplication::sendEvent(o, e);
        g_delivering = false;
        const double s = t == QEvent::Show ? desktop().uiScale(requestedGeometry(w).center()) : was;
        if (s == 1.0 && !scaled) return true; // never scaled: every pixel as laid out
        scaleTree(w, s);
        return true;
    }
};

class ScaledStyle : public QProxyStyle {
  public:
    explicit ScaledStyle(QStyle* base) : QProxyStyle(base) {}
    int pixelMetric(PixelMetric m, const QStyleOption* option, const QWidget* widget) const override {
        const int v = QProxyStyle::pixelMetric(m, option, widget);
        const double s = WidgetUiScale(widget);
        return s == 1.0 ? v : ScalePx(v, s);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        const QSize v = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const double s = WidgetUiScale(widget);
        if (s == 1.0 || !v.isValid()) return v;
        // A check box's and a radio button's room beside the text is the
        // indicator and the spacing, pixel metrics asked of this style and
        // grown already.
        if (type == CT_CheckBox || type == CT_RadioButton) return v;
        // The contents are drawn at the scale already; the style's margins
        // around them grow.
        return QSize(contents.width() + ScalePx(v.width() - contents.width(), s),
                     contents.height() + ScalePx(v.height() - contents.height(), s));
    }
};
} // namespace

void SetScaledIcon(QLabel* label, const QIcon& icon, QSize size) {
    label->setProperty(IconKey, QVariant::fromValue(icon));
    label->setProperty(IconSizeKey, size);
    scaleIcon(label, WidgetUiScale(label));
}

QFont ScaledFont(const QFont& font, double s) {
    QFont f = font;
    if (s == 1.0) return f;
    if (font.pixelSize() > 0)
        f.setPixelSize(ScalePx(font.pixelSize(), s));
    else if (font.pointSizeF() > 0)
        f.setPointSizeF(font.pointSizeF() * s);
    return f;
}

double WidgetUiScale(const QWidget* w) {
    if (!w) return 1.0;
    const QWidget* win = w->window();
    const QVariant v = win->property(ScaleKey);
    if (v.isValid()) return v.toDouble();
    if (qobject_cast<const QMenu*>(win)) return g_menuScale;
    return 1.0;
}

void ScaleWindowTree(QWidget* window, double s) {
    scaleTree(window, s);
}

QSize ScaledWindowSize(QSize base, double s) {
    if (s == 1.0) return base;
    return QSize(ScalePx(base.width(), s), ScalePx(base.height(), s));
}

QSize SizeShownOver(const QRect& area, QSize base) {
    return ScaledWindowSize(base, desktop().uiScale(area.center()));
}

namespace {
void scaleTree(QWidget* window, double s) {
    const QVariant before = window->property(ScaleKey);
    if (s == 1.0 && !before.isValid()) return; // never scaled: every pixel as laid out
    window->setProperty(ScaleKey, s);
    scaleFont(window, s);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isWindow()) continue;
        scaleFont(child, s);
        scaleGeometry(child, s);
    }
    const QSize base =
        baseValue<QRect>(window, QRect(QPoint(), window->size()), BaseGeometryKey, AppliedGeometryKey).size();
    const QSize target = ScaledWindowSize(base, s);
    const bool fixed = window->minimumSize() == window->maximumSize() && !window->minimumSize().isEmpty();
    if (fixed)
        window->setFixedSize(target);
    else
        window->resize(target);
    window->setProperty(AppliedGeometryKey, QRect(QPoint(), window->size()));
}
} // namespace

void InstallWindowScaling() {
    static WindowScaling* filter = nullptr;
    if (filter) return;
    filter = new WindowScaling(qApp);
    qApp->installEventFilter(filter);
    QApplication::setStyle(NewScaledStyle());
}

QStyle* NewScaledStyle() {
    // The name of the style Qt chose, taken before this one replaces it
    // (a proxy style has no name of its own).
    static const QString baseName = QApplication::style()->name();
    return new ScaledStyle(QStyleFactory::create(baseName));
}

void SetMenuBaseFont(const QFont& font) {
    g_menuBase = font;
    g_menuBaseSet = true;
    QApplication::setFont(ScaledFont(g_menuBase, g_menuScale), "QMenu");
}

void SetMenuUiScale(double s) {
    if (s == g_menuScale) return;
    if (!g_menuBaseSet) {
        g_menuBase = QApplication::font("QMenu");
        g_menuBaseSet = true;
    }
    g_menuScale = s;
    if (g_menuBaseSet) QApplication::setFont(ScaledFont(g_menuBase, g_menuScale), "QMenu");
}

double MenuUiScale() {
    return g_menuScale;
}
