// The custom settings dialog and the monitors configuration dialog (with the
// warning before it) on a ruler window and a scripted desktop.
#include "customize/CustomizeUnit.h"
#include "menuview/MenuView.h"
#include "monitors/MultiMonSetupUnit.h"
#include "platform/UiScale.h"
#include "render/WindowScale.h"
#include "services/AboutUnit.h"
#include "services/unitDialog.h"
#include "support/RulerFixture.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <optional>

namespace {

// Runs `answer` on the message dialog once the modal loop of the next call
// has shown it; the answer must close it, or the call never returns.
void whenShown(std::function<void(TfrmDialog*)> answer) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* dlg = qobject_cast<TfrmDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible()) return;
        timer->deleteLater();
        timer->stop();
        answer(dlg);
    });
    timer->start(10);
}

QImage iconImage(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

// Gives an edit the focus, types the text over its content, then moves the
// focus on to `next` so that the edit is left.
void typeInto(QLineEdit* e, const QString& text, QWidget* next) {
    e->setFocus();
    QTRY_VERIFY(e->hasFocus());
    e->selectAll();
    QTest::keyClicks(e, text);
    next->setFocus();
    QTRY_VERIFY(!e->hasFocus());
}

// An empty help page in the fixture's help folder.
void writeHelpPage(RulerFixture& f, const QString& name) {
    QDir(f.dir.path()).mkpath("help");
    QFile page(f.dir.filePath("help/" + name));
    QVERIFY(page.open(QIODevice::WriteOnly));
}

TfrmCustomize& openCustomize(RulerFixture& f) {
    QTest::keyClick(f.ruler.get(), Qt::Key_C, Qt::ControlModifier);
    TfrmCustomize& d = *f.ruler->frmCustomize;
    if (!QTest::qWaitForWindowActive(&d)) qWarning("the custom settings dialog did not become active");
    return d;
}

TfrmMultiMonSetup& openMonitors(RulerFixture& f) {
    TfrmMultiMonSetup& d = *f.ruler->frmMultiMonSetup;
    d.show();
    d.activateWindow();
    if (!QTest::qWaitForWindowActive(&d)) qWarning("the monitors dialog did not become active");
    return d;
}

// Pixels between a drawn caption and anything else: the edge of its box,
// another control, another caption.
constexpr int CaptionClearance = 3;

struct CheckAccess : QCheckBox {
    using QCheckBox::initStyleOption;
};
struct RadioAccess : QRadioButton {
    using QRadioButton::initStyleOption;
};
struct PushAccess : QPushButton {
    using QPushButton::initStyleOption;
};
struct GroupAccess : QGroupBox {
    using QGroupBox::initStyleOption;
};

// Where a widget draws its caption, in its own co-ordinates, and the area it
// draws it in, measured with the widget's own font; nothing for a widget
// without a caption.
struct DrawnCaption {
    QString text;
    QRect area;  // where the widget puts the text
    QRect taken; // what the text takes, laid out as the widget lays it out
};
std::optional<DrawnCaption> drawnCaption(QWidget* w) {
    const QFontMetrics fm(w->font());
    const auto laidOut = [&](const QString& text, const QRect& area, int flags) {
        return DrawnCaption{text, area, fm.boundingRect(area, flags, text)};
    };
    const auto buttonText = [&](const QStyleOptionButton& opt, QStyle::SubElement e, Qt::Alignment align) {
        const QRect area = w->style()->subElementRect(e, &opt, w);
        return laidOut(opt.text, area,
                       int(QStyle::visualAlignment(w->layoutDirection(), align)) | Qt::TextShowMnemonic);
    };
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty()) return std::nullopt;
        const int flags = int(QStyle::visualAlignment(l->layoutDirection(), l->alignment())) |
                          (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
        return laidOut(l->text(), l->contentsRect(), flags);
    }
    if (auto* b = qobject_cast<QCheckBox*>(w)) {
        if (b->text().isEmpty()) return std::nullopt;
        QStyleOptionButton opt;
        (b->*(&CheckAccess::initStyleOption))(&opt);
        return buttonText(opt, QStyle::SE_CheckBoxContents, Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (auto* b = qobject_cast<QRadioButton*>(w)) {
        if (b->text().isEmpty()) return std::nullopt;
        QStyleOptionButton opt;
        (b->*(&RadioAccess::initStyleOption))(&opt);
        return buttonText(opt, QStyle::SE_RadioButtonContents, Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text().isEmpty()) return std::nullopt;
        QStyleOptionButton opt;
        (b->*(&PushAccess::initStyleOption))(&opt);
        return buttonText(opt, QStyle::SE_PushButtonContents, Qt::AlignCenter);
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        // The style makes the title's room as large as the title.
        if (g->title().isEmpty()) return std::nullopt;
        QStyleOptionGroupBox opt;
        (g->*(&GroupAccess::initStyleOption))(&opt);
        const QRect area = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        return DrawnCaption{g->title(), area, area};
    }
    return std::nullopt;
}

// Pixels between two rectangles, the larger of the horizontal and the
// vertical distance; 0 or less where they touch or overlap.
int gap(const QRect& a, const QRect& b) {
    return std::max(
               {b.left() - a.right(), a.left() - b.right(), b.top() - a.bottom(), a.top() - b.bottom()}) -
           1;
}

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Every caption of the dialog that is cut (its text larger than the area the
// widget draws it in), that does not lie CaptionClearance inside each box
// around it, or that comes within CaptionClearance of another control, of
// another caption or of one of `others` (what is drawn on a background and is
// no widget, in dialog co-ordinates).
void captionFaults(QWidget& dialog, const QList<QRect>& others, QStringList& faults) {
    const QList<QWidget*> widgets = dialog.findChildren<QWidget*>();
    const auto inDialog = [&](const QWidget* w, const QRect& r) {
        return QRect(w->mapTo(&dialog, r.topLeft()), r.size());
    };
    // What each shown widget covers: a label its text (it draws no
    // background), any other widget its whole rectangle.
    QList<std::pair<const QWidget*, QRect>> covered;
    for (QWidget* o : widgets) {
        if (!o->isVisibleTo(&dialog)) continue;
        if (qobject_cast<QLabel*>(o)) {
            if (const auto c = drawnCaption(o)) covered << std::pair{o, inDialog(o, c->taken)};
        } else {
            covered << std::pair{o, inDialog(o, o->rect())};
        }
    }
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(&dialog)) continue;
        const std::optional<DrawnCaption> c = drawnCaption(w);
        if (!c) continue;
        const QString what = QStringLiteral("%1 \"%2\"").arg(nameOf(w), c->text.left(40));
        if (!c->area.contains(c->taken))
            faults << QStringLiteral("%1: %2 px of text in %3 px")
                          .arg(what)
                          .arg(c->taken.width())
                          .arg(c->area.width());
        const QRect drawn = inDialog(w, c->taken);
        const QRect near =
            drawn.adjusted(-CaptionClearance, -CaptionClearance, CaptionClearance, CaptionClearance);
        for (const QWidget* p = w->parentWidget(); p; p = p == &dialog ? nullptr : p->parentWidget())
            if (!inDialog(p, p->rect()).contains(near))
                faults << QStringLiteral("%1: at the edge of %2").arg(what, nameOf(p));
        for (const auto& [o, r] : covered)
            if (o != w && !o->isAncestorOf(w) && !w->isAncestorOf(o) && near.intersects(r))
                faults << QStringLiteral("%1: %2 px from %3").arg(what).arg(gap(drawn, r)).arg(nameOf(o));
        for (const QRect& r : others)
            if (near.intersects(r))
                faults << QStringLiteral("%1: %2 px from a drawing").arg(what).arg(gap(drawn, r));
    }
}
} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { registerFonts(); }
    void ctrlCShowsTheStoredValuesWithoutBlocking();
    void okWithCustomColor_data();
    void okWithCustomColor();
    void okChecksFieldsThatWereNotLeft();
    void cancelLeavesEveryStoredValue();
    void warningBeforeTheMonitorsDialog_data();
    void warningBeforeTheMonitorsDialog();
    void applyManualValuesMovesTheRulerAndStoresTheTable();
    void cancelAndReactivationDropUnappliedChanges();
    void spinRepeatsUntilTheMouseButtonIsReleased();
    void fieldsKeepTheirTextWhenTheDialogIsDeactivated();
    void detectedMonitorsAreHeldToTheLimits_data();
    void detectedMonitorsAreHeldToTheLimits();
    void everyLanguageFitsTheDialogs_data();
    void everyLanguageFitsTheDialogs();
    void cjkTextsTakeTheLanguagesFont_data();
    void cjkTextsTakeTheLanguagesFont();
};

void TestDialogs::ctrlCShowsTheStoredValuesWithoutBlocking() {
    RulerFixture f(false);
    f.start();
    TfrmCustomize& d = openCustomize(f);
    QVERIFY(d.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(d.windowTitle(), QString("Custom Settings"));
    QCOMPARE(d.size(), QSize(665, 289));
    QCOMPARE(d.btnOK->geometry(), QRect(296, 248, 113, 25));
    QCOMPARE(d.imgColor->geometry(), QRect(16, 136, 321, 60));
    // Putting the ruler back on top keeps the open dialog above it.
    f.fake.raised.clear();
    f.ruler->SetWinOrders();
    QCOMPARE(f.fake.raised, (QVector<QWidget*>{f.ruler.get(), &d}));

    QCOMPARE(d.edName->text(), QString("Kilometers"));
    QCOMPARE(d.edAbb->text(), QString("km"));
    // 1000 : 1, the left term editable; 1 : 100000, the right term editable.
    QCOMPARE(d.edUMR1->text(), QString("1000"));
    QCOMPARE(d.edUMR2->text(), QString("1"));
    QVERIFY(d.edUMR1->isEnabled() && !d.edUMR2->isEnabled());
    QCOMPARE(d.edUMR1->width(), 49);
    QCOMPARE(d.edUMR2->width(), 31);
    QCOMPARE(d.edMag2->text(), QString("100000"));
    QVERIFY(!d.edMag1->isEnabled() && d.edMag2->isEnabled());
    QCOMPARE(d.edResolution->text(), QString("150"));
    QCOMPARE(d.edTrans->text(), QString("60"));
    QVERIFY(d.rbSizePixel->isChecked());
    QCOMPARE(d.edSizePixel->text(), QString("640"));
    QCOMPARE(d.edSizePercent->text(), QString());
    QVERIFY(!d.edSizePercent->isEnabled() && !d.sbSizePercentUp->isEnabled());
    // The custom pair is white over black; the highlight is edited first.
    QVERIFY(d.rbHighlight->isChecked());
    QCOMPARE(d.labelR->text(), QString("R: 255"));

    // The size type with a stored size of 85 (percent): the pixel field shows 800.
    f.s.Custom.CustomSize = 85;
    d.rbSizePercent->click();
    QCOMPARE(d.edSizePercent->text(), QString("85"));
    d.rbSizePixel->click();
    QCOMPARE(d.edSizePixel->text(), QString("800"));
    QVERIFY(d.edSizePixel->isEnabled() && !d.edSizePercent->isEnabled());

    // The ratio button beside the fixed term: 1 : 1 with the right term editable.
    d.SpeedButton2->click();
    QCOMPARE(d.edUMR1->text(), QString("1"));
    QCOMPARE(d.edUMR2->text(), QString("1"));
    QVERIFY(!d.edUMR1->isEnabled() && d.edUMR2->isEnabled());

    // The ruler still takes its commands while the dialog is open.
    const bool rotated = f.m.menuRotate->Checked();
    QTest::keyClick(f.ruler.get(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.m.menuRotate->Checked(), !rotated);
    QVERIFY(d.isVisible());
}

void TestDialogs::okWithCustomColor_data() {
    QTest::addColumn<bool>("customSelected");
    QTest::newRow("custom scheme selected") << true;
    QTest::newRow("another scheme selected") << false;
}

void TestDialogs::okWithCustomColor() {
    QFETCH(bool, customSelected);
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    if (customSelected) f.m.ColorItems[CustomColorScheme]->Click();
    QCOMPARE(f.m.CurrentColorIndex(), customSelected ? CustomColorScheme : 0);
    const QImage rulerBefore = r.RulerImage->Composed();
    const QImage customIconBefore = iconImage(f.m.ColorItems[CustomColorScheme]->Bitmap);
    const QImage mainIconBefore = iconImage(f.m.menuColorSubmenu->Bitmap);
    const TColor32 shadowBefore = f.s.CurrentShadow;

    TfrmCustomize& d = openCustomize(f);
    d.rbShadow->click();
    const QImage previewBefore = d.imgColor->Composed();
    d.sbRed->setValue(18);
    QCOMPARE(d.labelR->text(), QString("R: 18"));
    QCOMPARE(d.EditShadow, TColor32(0xFF120000));
    QVERIFY(d.imgColor->Composed() != previewBefore); // the preview's edges change at once
    QCOMPARE(r.RulerImage->Composed(), rulerBefore);  // the ruler only after OK
    QCOMPARE(f.s.ColorSchemes[CustomColorScheme].Shadow, TColor32(0xFF000000));

    d.btnOK->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(f.s.ColorSchemes[CustomColorScheme].Shadow, TColor32(0xFF120000));
    QCOMPARE(f.s.CurrentShadow, customSelected ? TColor32(0xFF120000) : shadowBefore);
    QCOMPARE(r.RulerImage->Composed() != rulerBefore, customSelected);
    QCOMPARE(iconImage(f.m.menuColorSubmenu->Bitmap) != mainIconBefore, customSelected);
    // The custom scheme's own picture is drawn again either way.
    QVERIFY(iconImage(f.m.ColorItems[CustomColorScheme]->Bitmap) != customIconBefore);
}

void TestDialogs::okChecksFieldsThatWereNotLeft() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    TfrmCustomize& d = openCustomize(f);

    // Fields are checked when they are left.
    typeInto(d.edTrans, "95", d.edName);
    QCOMPARE(d.edTrans->text(), QString("80"));
    typeInto(d.edTrans, "abc", d.edName);
    QCOMPARE(d.edTrans->text(), QString("60"));
    typeInto(d.edResolution, "12", d.edName);
    QCOMPARE(d.edResolution->text(), QString("50"));

    // A spin button steps once when pressed and stops when released.
    QTest::mousePress(d.sbResolutionUp, Qt::LeftButton);
    QCOMPARE(d.edResolution->text(), QString("51"));
    QCOMPARE(d.SpinDirection, int(SpinResolutionUp));
    QVERIFY(d.Scroll.isActive());
    QTest::mouseRelease(d.sbResolutionUp, Qt::LeftButton);
    QVERIFY(!d.Scroll.isActive());
    QCOMPARE(d.SpinDirection, int(SpinNone));

    // Values typed and confirmed with Enter, the focus still in the field.
    d.edTrans->setFocus();
    QTRY_VERIFY(d.edTrans->hasFocus());
    d.edTrans->selectAll();
    QTest::keyClicks(d.edTrans, "0");
    d.edResolution->setFocus();
    QTRY_VERIFY(d.edResolution->hasFocus());
    d.edResolution->selectAll();
    QTest::keyClicks(d.edResolution, "3000");
    QTest::keyClick(d.edResolution, Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(f.s.Custom.CustomResolution, 2400);
    QCOMPARE(f.s.Custom.CustomTransparency, 0);
    // The CUSTOM captions show the new values at once.
    QVERIFY2(f.m.menuCustomResolution->Caption.contains("2400"),
             qPrintable(f.m.menuCustomResolution->Caption));
    QVERIFY2(f.m.menuCustomTransparency->Caption.contains(" 0 %"),
             qPrintable(f.m.menuCustomTransparency->Caption));

    // With the custom transparency chosen the window follows at once.
    f.m.menuCustomTransparency->Click();
    QCOMPARE(r.WindowAlpha(), 255);
}

void TestDialogs::cancelLeavesEveryStoredValue() {
    RulerFixture f(false);
    f.start();
    const CustomValues stored = f.s.Custom;
    const TColorScheme storedColors = f.s.ColorSchemes[CustomColorScheme];

    TfrmCustomize& d = openCustomize(f);
    d.edName->setText("Miles");
    d.edAbb->setText("mi");
    d.SpeedButton2->click();
    d.edUMR2->setText("1609");
    d.SpeedButton3->click();
    d.edMag1->setText("2");
    d.edResolution->setText("300");
    d.rbSizePercent->click();
    d.edSizePercent->setText("50");
    d.edTrans->setText("10");
    d.sbGreen->setValue(10);
    d.rbShadow->click();
    d.sbBlue->setValue(200);
    d.btnCancel->click();
    QVERIFY(!d.isVisible());

    const CustomValues& now = f.s.Custom;
    QCOMPARE(now.CustomUnit.UnitName, stored.CustomUnit.UnitName);
    QCOMPARE(now.CustomUnit.UnitAbbr, stored.CustomUnit.UnitAbbr);
    QCOMPARE(now.CustomUnit.UTMNumerator, stored.CustomUnit.UTMNumerator);
    QCOMPARE(now.CustomUnit.UTMDenominator, stored.CustomUnit.UTMDenominator);
    QCOMPARE(now.CustomUnit.MagNumerator, stored.CustomUnit.MagNumerator);
    QCOMPARE(now.CustomUnit.MagDenominator, stored.CustomUnit.MagDenominator);
    QCOMPARE(now.CustomResolution, stored.CustomResolution);
    QCOMPARE(now.CustomSize, stored.CustomSize);
    QCOMPARE(now.CustomSizeInPixels, stored.CustomSizeInPixels);
    QCOMPARE(now.CustomTransparency, stored.CustomTransparency);
    QCOMPARE(f.s.ColorSchemes[CustomColorScheme].Highlight, storedColors.Highlight);
    QCOMPARE(f.s.ColorSchemes[CustomColorScheme].Shadow, storedColors.Shadow);

    // Shown again, every field holds the stored value.
    openCustomize(f);
    QCOMPARE(d.edName->text(), QString("Kilometers"));
    QCOMPARE(d.edUMR1->text(), QString("1000"));
    QVERIFY(d.edUMR1->isEnabled());
    QCOMPARE(d.edMag2->text(), QString("100000"));
    QVERIFY(d.edMag2->isEnabled());
    QCOMPARE(d.edResolution->text(), QString("150"));
    QVERIFY(d.rbSizePixel->isChecked());
    QCOMPARE(d.edTrans->text(), QString("60"));
    QCOMPARE(d.EditShadow, storedColors.Shadow);
    QCOMPARE(d.sbBlue->value(), BlueComponent(storedColors.Shadow)); // the shadow is still the one edited

    // The help button opens the topic and leaves the dialog open.
    writeHelpPage(f, "2F_General.htm");
    d.btnHelp->click();
    QCOMPARE(f.fake.openedUrls.size(), 1);
    QCOMPARE(f.fake.openedUrls.first().fileName(), QString("2F_General.htm"));
    QCOMPARE(f.fake.openedUrls.first().fragment(), QString("Custom"));
    QVERIFY(d.isVisible());
}

void TestDialogs::warningBeforeTheMonitorsDialog_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("OK") << "OK" << true;
    QTest::newRow("Cancel") << "Cancel" << false;
    QTest::newRow("Help, then Cancel") << "Help" << false;
}

void TestDialogs::warningBeforeTheMonitorsDialog() {
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    RulerFixture f(false);
    f.start();
    writeHelpPage(f, "2B_Behavior.htm");
    QString title, message;
    int helpUrls = -1;
    whenShown([&](TfrmDialog* dlg) {
        title = dlg->windowTitle();
        message = dlg->MessageLabel()->text();
        for (TbtnAnswer* b : dlg->Buttons())
            if (b->text() == answer) b->click();
        if (answer == "Help") {
            helpUrls = int(f.fake.openedUrls.size());
            QVERIFY(dlg->isVisible()); // help leaves the warning open
            dlg->Buttons()[1]->click();
        }
    });
    f.m.menuManualConfig->Click();
    QCOMPARE(title, QString(" Scalimo"));
    QVERIFY(message.startsWith("Incorrect settings in Manual Monitors Configuration"));
    QVERIFY(message.contains("\n\nIt is important to fully understand this procedure."));
    QCOMPARE(f.ruler->frmMultiMonSetup->isVisible(), opens);
    if (answer == "Help") {
        QCOMPARE(helpUrls, 1);
        QCOMPARE(f.fake.openedUrls.first().fileName(), QString("2B_Behavior.htm"));
        QCOMPARE(f.fake.openedUrls.first().fragment(), QString("Multiple"));
    }
    if (opens) {
        QVERIFY(!QApplication::activeModalWidget()); // not modal
        QCOMPARE(f.ruler->frmMultiMonSetup->windowTitle(), QString(" Manual Monitors Configuration"));
    }
}

void TestDialogs::applyManualValuesMovesTheRulerAndStoresTheTable() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    TfrmMultiMonSetup& d = openMonitors(f);

    // Detected values, nothing editable, nothing to apply.
    QVERIFY(d.rbAutoDetect->isChecked());
    QCOMPARE(d.edW[0]->text(), QString("1920"));
    QCOMPARE(d.edH[0]->text(), QString("1080"));
    QCOMPARE(d.edW[1]->text(), QString("0"));
    QVERIFY(!d.edL[0]->isEnabled() && !d.cbEnable2->isEnabled() && !d.cbEnable2->isChecked());
    QVERIFY(!d.btnApply->isEnabled());

    d.rbCustomSettings->click();
    QVERIFY(d.edL[0]->isEnabled() && d.cbEnable2->isEnabled() && !d.edL[1]->isEnabled());
    QVERIFY(d.btnApply->isEnabled());
    d.cbEnable2->click();
    // Checking the box validated every field: monitor 2's zero size is raised.
    QCOMPARE(d.edW[1]->text(), QString("640"));
    QCOMPARE(d.edH[1]->text(), QString("480"));
    QVERIFY(d.edL[1]->isEnabled() && d.cbEnable3->isEnabled());

    typeInto(d.edL[0], "100", d.edT[0]);
    typeInto(d.edT[0], "abc", d.edW[0]);
    QCOMPARE(d.edT[0]->text(), QString("0"));
    typeInto(d.edT[0], "50", d.edW[0]);
    typeInto(d.edW[0], "800", d.edH[0]);
    typeInto(d.edH[0], "600", d.edL[1]);
    typeInto(d.edL[1], "1920", d.edW[1]);
    typeInto(d.edW[1], "5000", d.edH[1]);
    QCOMPARE(d.edW[1]->text(), QString("4096"));
    typeInto(d.edH[1], "1024", d.edL[0]);

    d.btnApply->click();
    QVERIFY(!d.btnApply->isEnabled());
    QVERIFY(d.isVisible());
    const MonitorTable& t = f.s.Monitors;
    QVERIFY(t.ManualCfg);
    QCOMPARE(t.MonitorCount, 2);
    QCOMPARE(t.MonitorAreas[0], (TMonitorArea{100, 50, 800, 600}));
    QCOMPARE(t.MonitorAreas[1], (TMonitorArea{1920, 0, 4096, 1024}));
    QCOMPARE(t.MonitorAreas[2], TMonitorArea{});
    // Monitor 1 applied again: the ruler (3/4 of 800) is centred on it.
    QCOMPARE(t.ActiveMonitorArea, t.MonitorAreas[0]);
    QCOMPARE(r.geometry(), QRect(200, 320, 600, 60));
    QVERIFY(f.m.menuMonitor2->Visible);

    // The chosen monitor: the ruler moves there.
    QTest::keyClick(&r, Qt::Key_2, Qt::ControlModifier);
    QVERIFY(f.m.menuMonitor2->Checked());
    QVERIFY(QRect(1920, 0, 4096, 1024).contains(r.geometry()));

    d.btnOK->click();
    QVERIFY(!d.isVisible());
    QVERIFY(!r.WriteSettings());
    const IniFile ini(f.iniPath());
    QCOMPARE(ini.ReadInteger("Monitors", "Count", 0), 2);
    QVERIFY(ini.ReadBool("Monitors", "ManualCfg", false));
    QCOMPARE(ini.ReadInteger("Monitors", "M1L", 0), 100);
    QCOMPARE(ini.ReadInteger("Monitors", "M2W", 0), 4096);
}

void TestDialogs::cancelAndReactivationDropUnappliedChanges() {
    RulerFixture f(false, {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    TfrmRuler& r = f.start();
    QTest::keyClick(&r, Qt::Key_2, Qt::ControlModifier);
    const MonitorTable before = f.s.Monitors;
    QCOMPARE(before.MonitorCount, 2);

    TfrmMultiMonSetup& d = openMonitors(f);
    QVERIFY(d.cbEnable2->isChecked() && !d.cbEnable3->isChecked());
    d.rbCustomSettings->click();
    d.cbEnable2->click(); // off: monitors 2 to 4 off and zero
    QCOMPARE(d.edW[1]->text(), QString("0"));
    QVERIFY(!d.edW[1]->isEnabled() && !d.cbEnable3->isEnabled());
    d.btnCancel->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(f.s.Monitors.MonitorCount, before.MonitorCount);
    QCOMPARE(f.s.Monitors.ManualCfg, before.ManualCfg);
    QCOMPARE(f.s.Monitors.MonitorAreas, before.MonitorAreas);
    QVERIFY(f.m.menuMonitor2->Checked());

    // Shown again: the stored table, detected values disabled, nothing to apply.
    openMonitors(f);
    QVERIFY(d.rbAutoDetect->isChecked());
    QVERIFY(d.cbEnable2->isChecked());
    QCOMPARE(d.edW[1]->text(), QString("1280"));
    QVERIFY(!d.edW[1]->isEnabled() && !d.edL[0]->isEnabled());
    QVERIFY(!d.btnApply->isEnabled());

    // Coming back from another window (the help viewer, the ruler) drops
    // what was not applied.
    d.rbCustomSettings->click();
    QVERIFY(d.btnApply->isEnabled());
    r.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r));
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QVERIFY(d.rbAutoDetect->isChecked());
    QVERIFY(!d.edL[0]->isEnabled());
    QVERIFY(!d.btnApply->isEnabled());

    // Apply with the second monitor switched off while it is the active one:
    // one monitor, and the ruler back on it.
    d.rbCustomSettings->click();
    d.cbEnable2->click();
    d.btnApply->click();
    QCOMPARE(f.s.Monitors.MonitorCount, 1);
    QVERIFY(f.m.menuMonitor1->Checked());
    QVERIFY(!f.m.menuMonitor2->Visible);
    QVERIFY(QRect(0, 0, 1920, 1080).contains(r.geometry()));
}

void TestDialogs::spinRepeatsUntilTheMouseButtonIsReleased() {
    RulerFixture f(false);
    f.start();
    TfrmCustomize& d = openCustomize(f);
    d.edTrans->setText("0");
    QTest::mousePress(d.sbTransUp, Qt::LeftButton);
    QCOMPARE(d.edTrans->text(), QString("1"));
    QVERIFY(d.Scroll.isActive());
    // The pointer leaves the held button: the repeat goes on, and coming
    // back neither steps nor starts the delay again.
    QMouseEvent away(QEvent::MouseMove, QPointF(-40, 60), d.sbTransUp->mapToGlobal(QPointF(-40, 60)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.sbTransUp, &away);
    QVERIFY(d.Scroll.isActive());
    QCOMPARE(d.SpinDirection, int(SpinTransUp));
    d.ScrollTimer();
    QMouseEvent back(QEvent::MouseMove, QPointF(5, 5), d.sbTransUp->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.sbTransUp, &back);
    QCOMPARE(d.edTrans->text(), QString("2"));
    QCOMPARE(d.Scroll.interval(), SpinRepeatInterval);
    // Released away from the button: the repeat ends.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-40, 60),
                        d.sbTransUp->mapToGlobal(QPointF(-40, 60)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(d.sbTransUp, &release);
    QVERIFY(!d.Scroll.isActive());
    QCOMPARE(d.SpinDirection, int(SpinNone));
}

void TestDialogs::fieldsKeepTheirTextWhenTheDialogIsDeactivated() {
    RulerFixture f(false);
    f.start();
    TfrmCustomize& d = openCustomize(f);
    d.edResolution->setText("12");
    // The dialog loses activation (a click on the ruler): nothing is left.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(d.edResolution, &deactivated);
    QCOMPARE(d.edResolution->text(), QString("12"));
    // The focus moves to another control of the dialog: the field is left.
    QFocusEvent tabbed(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(d.edResolution, &tabbed);
    QCOMPARE(d.edResolution->text(), QString("50"));
}

void TestDialogs::detectedMonitorsAreHeldToTheLimits_data() {
    QTest::addColumn<QVector<QRect>>("system");
    QTest::addColumn<QStringList>("widths");
    QTest::addColumn<QStringList>("heights");
    QTest::addColumn<QList<bool>>("checked");
    QTest::newRow("a monitor too small")
        << QVector<QRect>{QRect(0, 0, 320, 200)} << QStringList{"640", "0", "0", "0"}
        << QStringList{"480", "0", "0", "0"} << QList<bool>{false, false, false};
    QTest::newRow("two, one too large")
        << QVector<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 5120, 2880)}
        << QStringList{"1920", "4096", "0", "0"} << QStringList{"1080", "2880", "0", "0"}
        << QList<bool>{true, false, false};
    QVector<QRect> five;
    for (int i = 0; i < 5; ++i)
        five << QRect(i * 1024, 0, 1024 + i, 768);
    QTest::newRow("five: the first four, all checked")
        << five << QStringList{"1024", "1025", "1026", "1027"} << QStringList{"768", "768", "768", "768"}
        << QList<bool>{true, true, true};
}

void TestDialogs::detectedMonitorsAreHeldToTheLimits() {
    QFETCH(QVector<QRect>, system);
    QFETCH(QStringList, widths);
    QFETCH(QStringList, heights);
    QFETCH(QList<bool>, checked);
    RulerFixture f(false, system);
    f.start();
    TfrmMultiMonSetup& d = openMonitors(f);
    QVERIFY(d.rbAutoDetect->isChecked());
    QStringList w, h;
    for (int k = 0; k < 4; ++k) {
        w << d.edW[k]->text();
        h << d.edH[k]->text();
        QVERIFY(!d.edW[k]->isEnabled());
    }
    QCOMPARE(w, widths);
    QCOMPARE(h, heights);
    QCOMPARE((QList<bool>{d.cbEnable2->isChecked(), d.cbEnable3->isChecked(), d.cbEnable4->isChecked()}),
             checked);
    // Apply stores what is shown.
    d.rbCustomSettings->click();
    d.rbAutoDetect->click();
    d.btnApply->click();
    QCOMPARE(QString::number(f.s.Monitors.MonitorAreas[0].Width), widths[0]);
    QCOMPARE(f.s.Monitors.MonitorCount, 1 + int(checked.count(true)));
}

// In every shipped language each caption of the three dialogs is drawn
// whole and clear of its neighbours: what is measured is the text as it is
// drawn, in the font that draws it, where the widget draws it.
// The same at interface scales 1.5 and 2, the dialogs shown s times larger.
void TestDialogs::everyLanguageFitsTheDialogs_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("scale");
    for (double scale : {1.0, 1.5, 2.0})
        for (const char* code :
             {"EN", "DE", "ES", "FR", "IT", "JA", "NL", "PL", "PT-BR", "RU", "UK", "ZH-CN"})
            QTest::addRow("%s at %g", code, scale) << QString::fromLatin1(code) << scale;
}

void TestDialogs::everyLanguageFitsTheDialogs() {
    QFETCH(QString, code);
    QFETCH(double, scale);
    InstallWindowScaling();
    RulerFixture f;
    f.fake.fakeScale = scale;
    f.start();
    MenuItem* language = code == EnglishCode ? f.m.menuEN : f.m.RightMenu.Find("menuLang" + code);
    QVERIFY(language);
    language->Click();
    QStringList faults;
    TfrmCustomize& c = openCustomize(f);
    captionFaults(c, {}, faults);
    // The radio buttons' room is s times their 1x room: their texts keep
    // the dialog's font, none drawn smaller to fit.
    for (const QRadioButton* rb : {c.rbSizePercent, c.rbSizePixel})
        if (rb->font() != c.font())
            faults << QStringLiteral("radio button \"%1\" drawn at %2 px, the dialog at %3 px")
                          .arg(rb->text())
                          .arg(rb->font().pixelSize())
                          .arg(c.font().pixelSize());
    c.close();
    TfrmMultiMonSetup& m = openMonitors(f);
    captionFaults(m, {}, faults);
    m.close();
    f.ruler->CreateAboutBox();
    TfrmAbout& a = *f.ruler->AboutBox();
    a.show();
    a.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&a));
    // The picture's embossed edge is drawn on the background around it.
    const int edge = ScalePx(2, scale);
    const QRect embossed = a.im32Picture->geometry().adjusted(-edge, -edge, edge, edge);
    captionFaults(a, {embossed}, faults);
    if (scale != 1.0) {
        // Shown at the scale: s times the 1x sizes.
        if (a.size() !=
            QSize(ScalePx(TfrmAbout::ClientWidth, scale), ScalePx(TfrmAbout::ClientHeight, scale)))
            faults << QStringLiteral("about box %1 x %2").arg(a.width()).arg(a.height());
        if (a.btnOK->geometry() !=
            QRect(ScalePx(136, scale), ScalePx(284, scale), ScalePx(81, scale), ScalePx(25, scale)))
            faults << QStringLiteral("about box's OK button elsewhere");
    }
    a.close();
    f.m.menuEN->Click();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestDialogs::cjkTextsTakeTheLanguagesFont_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("JA") << "JA";
    QTest::newRow("ZH-CN") << "ZH-CN";
}

// Japanese and Chinese share characters: each language's texts are drawn
// with a font of its own style wherever the program draws them (the menus,
// the dialogs, the about box, the colour preview, the information line),
// not with whichever CJK font the fallback finds first.
void TestDialogs::cjkTextsTakeTheLanguagesFont() {
    QFETCH(QString, code);
    const QStringList installed = QFontDatabase::families();
    QString expected;
    for (const QString& family : LanguageFontFamilies(code))
        if (installed.contains(family)) {
            expected = family;
            break;
        }
    if (expected.isEmpty()) QSKIP("no font of the language is installed");
    RulerFixture f;
    f.start();
    f.m.RightMenu.Find("menuLang" + code)->Click();
    QMenu menu;
    BuildQMenu(f.m.RightMenu, menu, f.m.LanguageIcons);
    TfrmCustomize& c = openCustomize(f);
    f.ruler->CreateAboutBox();
    f.ruler->AboutBox()->show();
    const QList<std::pair<const char*, QFont>> fonts{{"menu", menu.font()},
                                                     {"dialog", c.labelName->font()},
                                                     {"colour preview", c.PreviewLayer->Bitmap.Font()},
                                                     {"about box", f.ruler->AboutBox()->Label4->font()},
                                                     {"information line", f.ruler->InfoLayer->Bitmap.Font()}};
    QSet<char32_t> chars;
    for (int id : BuiltInTextIds())
        for (const uint ch : LangText(id).toUcs4())
            if (const QChar::Script s = QChar::script(ch);
                s == QChar::Script_Han || s == QChar::Script_Hiragana || s == QChar::Script_Katakana)
                chars.insert(ch);
    QVERIFY(chars.size() > 50);
    QStringList wrong;
    for (const auto& [where, font] : fonts)
        for (const char32_t ch : std::as_const(chars)) {
            QTextLayout layout(QString::fromUcs4(&ch, 1), font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            const QString family = runs.isEmpty() ? QString() : runs[0].rawFont().familyName();
            if (family != expected)
                wrong << QStringLiteral("%1 %2: %3").arg(where, QString::fromUcs4(&ch, 1), family);
        }
    f.ruler->AboutBox()->close();
    c.close();
    f.m.menuEN->Click();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 12).join(QStringLiteral("; "))));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
