/*
 * Drives the modal message dialog with clicks, keys and close requests, and checks its answers,
 * layout, help button, stacking and icon at several scales. The Show functions block in a modal
 * loop, so a test first queues a step with WhenShown, then makes the call, and the step has to end
 * the dialog. Steps leave what they saw in locals captured by reference, and the test asserts on
 * these once the call has returned. The shared FakeDesktop records opened URLs and raised windows
 * and supplies the scale.
 */
#include "model/Product.h"
#include "platform/UiScale.h"
#include "render/WindowScale.h"
#include "services/unitDialog.h"
#include "support/FakeDesktop.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Null when no modal widget is active, and also when the active one is not a TfrmDialog.
TfrmDialog* ActiveDialog() {
    return qobject_cast<TfrmDialog*>(QApplication::activeModalWidget());
}

// Runs `step` on the message dialog once the modal loop of the next call has
// shown one. The step must close the dialog, or the call never returns.
void WhenShown(std::function<void(TfrmDialog*)> step, TfrmDialog* above = nullptr) {
    // The zero timer cannot fire until an event loop runs, which is the modal loop of the call
    // made next. WhenShown has returned by then, so the lambda holds its own copies of `step` and
    // `above`.
    QTimer::singleShot(0, [step, above] {
        TfrmDialog* dlg = nullptr;
        // Waits up to qWaitFor's default timeout. Excluding `above` matters for nested use: the
        // dialog already open stays the active modal widget until the new one appears, and would
        // match at once.
        const bool shown = QTest::qWaitFor([&] {
            dlg = ActiveDialog();
            return dlg && dlg != above && dlg->isVisible();
        });
        if (shown)
            step(dlg);
        else if (auto* w = QApplication::activeModalWidget())
            w->close(); // let the test fail, not hang
    });
}

// The keyboard cases start from the focus on the first button.
enum class Press { Click, Enter, TabSpace, ShiftTabSpace };

} // namespace

// Needed to hold a Press in a QVariant, as the data table does. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Press)

class TestMessageDialog : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test and each data row, so records of an earlier one are not counted again.
    // The fake scale is not reset here; the test that changes it restores it.
    void init() {
        m_desktop.openedUrls.clear();
        m_desktop.raised.clear();
    }
    void builtFromTexts_data();
    void builtFromTexts();
    void answers_data();
    void answers();
    void escapeAndCloseBox_data();
    void escapeAndCloseBox();
    void helpButtonOpensTopicAndStays();
    void missingHelpPageGivesAnErrorAndTheDialogStays();
    void secondDialogLeavesFirstIntact();
    void refTopKeepsDialogOnTop();
    void iconDrawnAtTheScale_data();
    void iconDrawnAtTheScale();

  private:
    FakeDesktop m_desktop;
};

void TestMessageDialog::builtFromTexts_data() {
    // The type streamed into a row must match the column's exactly, which is why the literal 9
    // below is wrapped in quint8.
    QTest::addColumn<quint8>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("systemMenu");
    QTest::newRow("warning, one button") << DialogIconWarning << QStringList{"OK"} << true;
    QTest::newRow("no icon, wide caption, no system menu")
        << DialogIconNone << QStringList{"Yes", "A considerably longer caption", "No"} << false;
    QTest::newRow("unknown icon kind is none") << quint8(9) << QStringList{"OK", "Cancel"} << true;
}

// The dialog is only constructed, not shown: flags, fonts, layout and widget positions must
// already be final at that point.
void TestMessageDialog::builtFromTexts() {
    QFETCH(quint8, icon);
    QFETCH(QStringList, buttons);
    QFETCH(bool, systemMenu);
    // Mixes a CR LF pair with a lone CR; the label must hold a single LF for each.
    const QString message = "First line\r\nsecond, somewhat longer line\rthird";
    TfrmDialog dlg({ProductName, message, buttons, QString(), 0, systemMenu, icon});

    QCOMPARE(dlg.windowTitle(), QString(" ") + ProductName);
    QCOMPARE(dlg.windowFlags().testFlag(Qt::WindowCloseButtonHint), systemMenu);
    QCOMPARE(dlg.windowFlags().testFlag(Qt::WindowSystemMenuHint), systemMenu);
    QVERIFY(dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!dlg.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    QCOMPARE(dlg.windowModality(), Qt::ApplicationModal);
    QCOMPARE(dlg.font().pixelSize(), 11);

    // The layout follows from the texts measured in the dialog's font.
    const QFontMetrics fm(dlg.font());
    // The widest line alone sets the text width, so each line is measured separately.
    const QStringList lines{"First line", "second, somewhat longer line", "third"};
    int textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, fm.horizontalAdvance(line));
    QList<QSize> captions;
    for (const QString& c : buttons)
        captions << QSize(fm.horizontalAdvance(c), fm.height());
    const bool hasIcon = icon >= 1 && icon <= 4;
    // Three lines: two line spacings (Tahoma's leading is negative) and one
    // line's height.
    const int textHeight = 2 * fm.lineSpacing() + fm.height();
    // The expected values come from ComputeDialogLayout itself, fed with sizes measured here. What
    // is tested is that the dialog measures the same texts in the same font, not the arithmetic of
    // the layout.
    const DialogLayout expected = ComputeDialogLayout(QSize(textWidth, textHeight), captions, hasIcon);
    const DialogLayout& l = dlg.Layout();
    QCOMPARE(l.Label, expected.Label);
    QCOMPARE(l.Buttons, expected.Buttons);
    QCOMPARE(l.Client, expected.Client);

    // The widgets stand where the layout puts them.
    QCOMPARE(dlg.size(), l.Client);
    QCOMPARE(dlg.MessageLabel()->geometry(), l.Label);
    QCOMPARE(dlg.MessageLabel()->text(), QString("First line\nsecond, somewhat longer line\nthird"));
    QVERIFY(dlg.MessageLabel()->alignment().testFlag(Qt::AlignVCenter));
    QCOMPARE(dlg.IconImage() != nullptr, hasIcon);
    if (hasIcon) QCOMPARE(dlg.IconImage()->geometry(), QRect(24, 24, 32, 32));
    QCOMPARE(dlg.Buttons().size(), buttons.size());
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(dlg.Buttons()[i]->text(), buttons[i]);
        QCOMPARE(dlg.Buttons()[i]->geometry(), l.Buttons[i]);
        // With no default button, Enter can act only through the button that has the focus.
        QVERIFY(!dlg.Buttons()[i]->isDefault());
    }
    QCOMPARE(dlg.focusWidget(), dlg.Buttons().first());
}

void TestMessageDialog::answers_data() {
    QTest::addColumn<Press>("press");
    QTest::addColumn<int>("button"); // 0-based, for Click
    // Answers count from 1, so the button at index 0 gives 1; 0 is left for a dialog closed
    // without a button.
    QTest::addColumn<int>("answer");
    QTest::newRow("click first") << Press::Click << 0 << 1;
    QTest::newRow("click second") << Press::Click << 1 << 2;
    QTest::newRow("click third") << Press::Click << 2 << 3;
    QTest::newRow("Enter on the focused first") << Press::Enter << 0 << 1;
    QTest::newRow("Tab, Space") << Press::TabSpace << 0 << 2;
    // From index 0, Shift+Tab goes back past the start to index 2, and Space then gives 3.
    QTest::newRow("Shift+Tab wraps, Space") << Press::ShiftTabSpace << 0 << 3;
}

void TestMessageDialog::answers() {
    QFETCH(Press, press);
    QFETCH(int, button);
    bool firstFocused = false;
    WhenShown([&](TfrmDialog* dlg) {
        // QApplication::focusWidget is set only while the window is active, hence the wait. The
        // outcome is stored and not verified here, because a failing QVERIFY would leave the
        // lambda with the dialog still open and the modal loop running.
        firstFocused =
            QTest::qWaitForWindowActive(dlg) && QApplication::focusWidget() == dlg->Buttons().first();
        switch (press) {
        case Press::Click:
            QTest::mouseClick(dlg->Buttons()[button], Qt::LeftButton);
            break;
        case Press::Enter:
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
            break;
        case Press::TabSpace:
        case Press::ShiftTabSpace:
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Tab,
                            press == Press::TabSpace ? Qt::NoModifier : Qt::ShiftModifier);
            // The focus is asked for again, as Tab has just moved it.
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Space);
            break;
        }
        // If the press closed nothing, this ends the loop with 0, which no row expects, so the row
        // fails and does not hang.
        if (dlg->isVisible()) dlg->done(0);
    });
    const int result =
        ShowMessageDialog(ProductName, "Question?", {"Yes", "No", "Maybe"}, DialogIconQuestion);
    QVERIFY(firstFocused);
    QTEST(result, "answer");
}

void TestMessageDialog::escapeAndCloseBox_data() {
    QTest::addColumn<bool>("systemMenu");
    QTest::addColumn<bool>("escape"); // else the close box
    QTest::addColumn<bool>("closes");
    // Both ways out depend on the system menu: without it, neither Escape nor a close request ends
    // the dialog.
    QTest::newRow("Escape, system menu") << true << true << true;
    QTest::newRow("close box, system menu") << true << false << true;
    QTest::newRow("Escape, no system menu") << false << true << false;
    QTest::newRow("close request, no system menu") << false << false << false;
}

void TestMessageDialog::escapeAndCloseBox() {
    QFETCH(bool, systemMenu);
    QFETCH(bool, escape);
    QFETCH(bool, closes);
    bool stayed = false;
    WhenShown([&](TfrmDialog* dlg) {
        if (escape)
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Escape);
        else
            dlg->close();
        // Lets events queued by the key or the close request take effect before visibility is
        // read.
        QCoreApplication::processEvents();
        stayed = dlg->isVisible();
        // Cancel, at index 1, answers 2. A result of 2 therefore proves the dialog survived and
        // its buttons still work, while 0 means it was dismissed.
        if (stayed) QTest::mouseClick(dlg->Buttons()[1], Qt::LeftButton);
    });
    const int result = ShowMessageDialogEx(
        {ProductName, "Message", {"OK", "Cancel"}, QString(), 0, systemMenu, DialogIconInformation});
    QCOMPARE(stayed, !closes);
    QCOMPARE(result, closes ? 0 : 2);
}

namespace {
// A question whose third button opens the help reference.
MessageDialogParams ReadTheHelpFirst(const QString& reference) {
    // The 3 is the help button's number counted from 1; the tests reach the same button at index
    // 2.
    return {ProductName, "Read the help first.", {"OK", "Cancel", "Help"}, reference, 3,
            true,        DialogIconInformation};
}
} // namespace

void TestMessageDialog::helpButtonOpensTopicAndStays() {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("help");
    // An empty page is enough, and no .chm file is created: the reference resolves to the page in
    // the `help` folder beside the .chm name.
    QFile page(dir.filePath("help/2B_Behavior.htm"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    const QString reference = dir.filePath("scalimo.chm::2B_Behavior.htm#Multiple");
    bool stayed = false;
    QList<QUrl> openedWhileShown;
    WhenShown([&](TfrmDialog* dlg) {
        QTest::mouseClick(dlg->Buttons()[2], Qt::LeftButton);
        // The second click shows that the help button goes on working after its first use.
        QTest::mouseClick(dlg->Buttons()[2], Qt::LeftButton);
        stayed = dlg->isVisible();
        openedWhileShown = m_desktop.openedUrls;
        QTest::mouseClick(dlg->Buttons()[0], Qt::LeftButton);
    });
    const int result = ShowMessageDialogEx(ReadTheHelpFirst(reference));
    QVERIFY(stayed);
    // The fragment is set separately, since fromLocalFile would treat a # as part of the file
    // name.
    QUrl topic = QUrl::fromLocalFile(dir.filePath("help/2B_Behavior.htm"));
    topic.setFragment("Multiple");
    QCOMPARE(openedWhileShown, (QList<QUrl>{topic, topic}));
    QCOMPARE(result, 1);
}

void TestMessageDialog::missingHelpPageGivesAnErrorAndTheDialogStays() {
    QTemporaryDir dir; // no help folder in it
    const QString reference = dir.filePath("scalimo.chm::2B_Behavior.htm#Multiple");
    QString error;
    bool stayedUnder = false;
    WhenShown([&](TfrmDialog* dlg) {
        // Queued before Help is clicked, because that click does not return until the error box is
        // closed. Passing `dlg` keeps the inner step off the dialog underneath.
        WhenShown(
            [&](TfrmDialog* errorBox) {
                error = errorBox->MessageLabel()->text();
                stayedUnder = dlg->isVisible();
                errorBox->Buttons()[0]->click();
            },
            dlg);
        dlg->Buttons()[2]->click(); // Help: the error box runs its own loop
        QVERIFY(dlg->isVisible());
        dlg->Buttons()[1]->click();
    });
    const int result = ShowMessageDialogEx(ReadTheHelpFirst(reference));
    QVERIFY2(error.contains(dir.filePath("help/2B_Behavior.htm")) && error.contains("does not exist"),
             qPrintable(error));
    QVERIFY(stayedUnder);
    QVERIFY(m_desktop.openedUrls.isEmpty());
    QCOMPARE(result, 2);
}

void TestMessageDialog::secondDialogLeavesFirstIntact() {
    TfrmDialog* first = nullptr;
    TfrmDialog* second = nullptr;
    int secondResult = -1;
    bool firstShownUnderSecond = false;
    bool onlySecondRaised = false;
    bool firstIntact = false;

    WhenShown([&](TfrmDialog* dlg) {
        first = dlg;
        WhenShown(
            [&](TfrmDialog* dlg2) {
                second = dlg2;
                firstShownUnderSecond = first->isVisible();
                // While both are open only the newer one keeps itself on top.
                m_desktop.raised.clear();
                // Three raises of the second dialog give the first one's timer time to show itself
                // if it were still raising its window.
                onlySecondRaised = QTest::qWaitFor([&] { return m_desktop.raised.count(second) >= 3; }) &&
                                   !m_desktop.raised.contains(first);
                QTest::mouseClick(dlg2->Buttons()[1], Qt::LeftButton);
            },
            first);
        secondResult =
            ShowMessageDialog(ProductName, "A newer version is online.", {"Yes", "No"}, DialogIconQuestion);
        // Reached once the second call has returned: the first dialog must be the active modal one
        // again, with its timer running.
        firstIntact = first->isVisible() && ActiveDialog() == first && first->Buttons().size() == 3 &&
                      first->MessageLabel()->text() == "First" && first->RefTop()->isActive();
        QTest::mouseClick(first->Buttons()[2], Qt::LeftButton);
    });
    const int firstResult = ShowMessageDialog(ProductName, "First", {"A", "B", "C"}, DialogIconWarning);

    // Both dialogs are finished here, so the pointers are only compared, not followed.
    QVERIFY(second && second != first);
    QVERIFY(firstShownUnderSecond);
    QVERIFY(onlySecondRaised);
    QCOMPARE(secondResult, 2);
    QVERIFY(firstIntact);
    QCOMPARE(firstResult, 3);
}

void TestMessageDialog::refTopKeepsDialogOnTop() {
    TfrmDialog dlg({ProductName, "Message", {"OK"}, QString(), 0, true, DialogIconNone});
    QVERIFY(dlg.RefTop()->isActive());
    QCOMPARE(dlg.RefTop()->objectName(), QString("TRefTop"));
    dlg.show();
    // No modal loop runs in this test; QTRY_VERIFY processes the events that let the timer fire.
    QTRY_VERIFY(m_desktop.raised.count(&dlg) >= 2);
    dlg.done(0);
    m_desktop.raised.clear();
    // Called directly, so the check need not wait for a tick.
    dlg.RefTopTimer(); // a hidden dialog is left alone
    QVERIFY(m_desktop.raised.isEmpty());
}

void TestMessageDialog::iconDrawnAtTheScale_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

// The box's icon is drawn again at s times its 1x size in its s times
// larger place, from the style's icon; at 1x it is the 32-pixel picture.
void TestMessageDialog::iconDrawnAtTheScale() {
    QFETCH(double, scale);
    InstallWindowScaling();
    // Set before the dialog is built, so that construction and showing both see the scale.
    m_desktop.fakeScale = scale;
    TfrmDialog dlg({ProductName, "Text", {"OK"}, QString(), 0, true, DialogIconWarning});
    dlg.show();
    // Restored before the first check, because a failing QCOMPARE returns at once and would pass
    // the scale on to later tests.
    m_desktop.fakeScale = 1.0;
    const int side = ScalePx(32, scale);
    QCOMPARE(dlg.IconImage()->geometry(), QRect(ScalePx(24, scale), ScalePx(24, scale), side, side));
    const QPixmap shown = dlg.IconImage()->pixmap();
    QCOMPARE(shown.size(), QSize(side, side));
    const QIcon icon = dlg.style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &dlg);
    const QImage base = icon.pixmap(QSize(32, 32)).toImage();
    if (scale == 1.0) {
        QCOMPARE(shown.toImage(), base); // every pixel as without scaling
    } else {
        // The picture fills its larger place: about s * s times the 1x
        // picture's covered pixels.
        const auto covered = [](const QImage& image) {
            // Converted so that qAlpha reads plain alpha whatever format the image came in; a
            // pixel counts as covered from alpha 128 up.
            const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
            int n = 0;
            for (int y = 0; y < argb.height(); ++y)
                for (int x = 0; x < argb.width(); ++x)
                    n += qAlpha(argb.pixel(x, y)) >= 128;
            return n;
        };
        // If 500 pixels are covered at 1x, scale 2 wants 500 * 2 * 2 = 2000, and counts from 1801
        // to 2199 pass. The margin allows for edges that are drawn differently at another size.
        const double want = covered(base) * scale * scale;
        const int got = covered(shown.toImage());
        QVERIFY2(got > 0.9 * want && got < 1.1 * want,
                 qPrintable(QStringLiteral("%1 pixels covered, about %2 wanted").arg(got).arg(want)));
    }
    dlg.close();
}

// Creates the QApplication and runs the slots. The .moc include that follows is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"
