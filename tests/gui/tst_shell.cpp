// The shell services on the ruler window: the about box, help, web and mail
// links, autostart, Vistrel and the version check, on a scripted desktop.
#include "lang/Languages.h"
#include "services/AboutUnit.h"
#include "services/DialogLayout.h"
#include "services/unitDialog.h"
#include "support/RulerFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTcpServer>
#include <QtTest>

namespace {

// Answers every message dialog that opens while it lives with button
// `answer` (1-based) and keeps the messages it saw.
struct DialogAnswerer {
    // The timer keeps firing inside a modal dialog's own event loop, so the answer comes while the
    // call that opened the dialog is still blocked. Create the object before that call, or nothing
    // presses a button.
    explicit DialogAnswerer(int button = 1) : answer(button) {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<TfrmDialog*>(QApplication::activeModalWidget());
            // A tick that finds no modal window, one of another type or one not yet shown does
            // nothing; the next tick, 10 ms later, looks again.
            if (!dlg || !dlg->isVisible()) return;
            messages << dlg->MessageLabel()->text();
            // With answer 2 this presses Buttons()[1]. The number has to lie between 1 and the
            // count of buttons in the dialog.
            dlg->Buttons()[answer - 1]->click();
        });
        timer.start();
    }
    int answer;
    QStringList messages;
    QTimer timer;
};

// Looks the text up in the language in use at the moment of the call, so text(204) gives a
// different string after a language switch. The line breaks are normalised to match what the
// labels hold.
QString text(int id) {
    return NormalizeLineBreaks(LangText(id));
}

// A failed QVERIFY leaves only this helper: the test is marked as failed, but its caller runs on.
// The file is closed on return, so the bytes are on disk before the program reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Each test builds its own RulerFixture, prepares files and f.fake where it needs them, acts
// through menus, keys or buttons, and then reads what f.fake recorded. Qt Test runs a slot once
// for each row that the slot with the same name plus _data supplies.
class TestShell : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { registerFonts(); }
    void aboutBoxOnTheFirstStartOnly();
    void readableWindowsAboveTheRulerAndTheTool();
    void aboutBoxLayout();
    void aboutBoxTextsFollowTheLanguage();
    void aboutBoxButtons();
    void helpOpensTheStartPage();
    void missingHelpPageIsReported();
    void linksOpenTheirAddresses_data();
    void linksOpenTheirAddresses();
    void autostart_data();
    void autostart();
    void vistrel_data();
    void vistrel();
    void checkNowReportsAFailure();
};

void TestShell::aboutBoxOnTheFirstStartOnly() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    // No settings file has been written by the test at this point, and constructing the box is
    // enough to show it.
    TfrmAbout first(*f.model, r);
    QVERIFY(first.isVisible());
    QVERIFY(!first.windowFlags().testFlag(Qt::Tool)); // a taskbar entry while it shows
    QVERIFY(!f.fake.hiddenFromTaskbar.contains(&first));
    first.btnOK->click();
    QVERIFY(!first.isVisible());
    r.close(); // writes the settings file

    RulerFixture again(false);
    // Has to be in place before start(). With a settings file present the box is made hidden and
    // waits for the menu; StartupCheck=0 also keeps the online check from running at start.
    writeFile(again.iniPath(), "[General]\nStartupCheck=0\n");
    TfrmRuler& r2 = again.start();
    r2.CreateAboutBox();
    TfrmAbout& second = *r2.AboutBox();
    QVERIFY(!second.isVisible());
    again.m.menuAbout->Click();
    QVERIFY(second.isVisible());
}

void TestShell::readableWindowsAboveTheRulerAndTheTool() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    QTest::keyClick(&r, Qt::Key_P, Qt::ControlModifier); // the precise tool
    QVERIFY(r.PreciseTool()->Zoom2().isVisible());
    // Made when first asked for, topmost like the ruler, and put above the
    // ruler and the tool whenever they are put back on top.
    QVERIFY(!r.AboutBox());
    // Emptying the log first means that the entries checked below come from the next step alone.
    f.fake.raised.clear();
    f.m.menuAbout->Click();
    QVERIFY(r.AboutBox() && r.AboutBox()->isVisible());
    QVERIFY(r.AboutBox()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Each raise puts a window above those raised earlier, so the last entry in the log is the
    // topmost window.
    QCOMPARE(f.fake.raised.last(), r.AboutBox());
    f.fake.raised.clear();
    r.SetWinOrders();
    QCOMPARE(f.fake.raised.first(), &r);
    QCOMPARE(f.fake.raised.last(), r.AboutBox());
    // A lower index means raised earlier and so lying further down: the cross hair must stay below
    // the about box.
    QVERIFY(f.fake.raised.indexOf(&r.PreciseTool()->CrossHair2()) < f.fake.raised.indexOf(r.AboutBox()));

    // The ruler's popup menu lies above everything while it is open.
    QWidget* seenLast = nullptr;
    QWidget* popup = nullptr;
    // Queued before the menu opens, because PopupRightMenu returns only once the popup has closed;
    // the lambda runs in the menu's event loop. If no popup appears, QTRY_VERIFY leaves just the
    // lambda, popup stays null and the check after the call fails too.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activePopupWidget());
        popup = QApplication::activePopupWidget();
        f.fake.raised.clear();
        r.SetWinOrders();
        // last() may not be called on an empty list; a null pointer makes the comparison with the
        // popup fail instead.
        seenLast = f.fake.raised.isEmpty() ? nullptr : f.fake.raised.last();
        // Ends the menu's event loop, which lets PopupRightMenu return to the test.
        popup->close();
    });
    r.PopupRightMenu(QPoint(700, 540));
    QVERIFY(popup);
    QCOMPARE(seenLast, popup);
}

void TestShell::aboutBoxLayout() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    TfrmAbout about(*f.model, r);
    QCOMPARE(about.size(), QSize(572, 362));
    QCOMPARE(about.im32Back->geometry(), QRect(0, 0, 572, 362));
    QCOMPARE(about.im32Picture->geometry(), QRect(384, 24, 164, 314));
    QCOMPARE(about.im32Picture->Bitmap.Width(), 164);
    QCOMPARE(about.im32Picture->Bitmap.Height(), 314);
    QCOMPARE(about.btnOK->geometry(), QRect(136, 284, 81, 25));
    QCOMPARE(about.btnHelp->geometry(), QRect(224, 284, 81, 25));
    QCOMPARE(about.Label1->pos(), QPoint(24, 24));
    QCOMPARE(about.Label2->pos(), QPoint(24, 48));
    QCOMPARE(about.Label4->pos(), QPoint(24, 80));
    QCOMPARE(about.Label3->pos(), QPoint(24, 324));
    // Centred on the ruler's monitor by its frame.
    const QSize outer = about.frameGeometry().size();
    // The whole window counts, frame included. If the frame added nothing to 572 x 362, the corner
    // would be at (1348 / 2, 718 / 2) = (674, 359).
    QCOMPARE(about.frameGeometry().topLeft(),
             QPoint((1920 - outer.width()) / 2, (1080 - outer.height()) / 2));
    // Background: the window's outer size, grey at the top and bottom edges,
    // white along the middle.
    const TBitmap32& back = about.im32Back->Bitmap;
    QCOMPARE(QSize(back.Width(), back.Height()), outer);
    // Rows count from 0: a height of 362 has its last row at 361 and its middle at 181.
    const int bottom = outer.height() - 1, middle = outer.height() / 2;
    QCOMPARE(back.Pixel(10, 0), 0xFFC0C0C0u);
    QCOMPARE(back.Pixel(10, bottom), 0xFFC0C0C0u);
    QCOMPARE(back.Pixel(10, middle), 0xFFFFFFFFu);
    // Row 90 lies about halfway between the top edge and the middle, so a shade that differs from
    // both shows a gradient and not two flat bands.
    QVERIFY(back.Pixel(10, 90) != back.Pixel(10, 0) && back.Pixel(10, 90) != back.Pixel(10, middle));
    // The sunken frame around the picture: darker above and left of it,
    // lighter below and right of it, than the gradient beside the frame.
    QVERIFY(RedComponent(back.Pixel(382, 100)) < RedComponent(back.Pixel(370, 100)));
    QVERIFY(RedComponent(back.Pixel(466, 22)) < RedComponent(back.Pixel(466, 10)));
    QVERIFY(RedComponent(back.Pixel(549, 100)) > RedComponent(back.Pixel(560, 100)));
    QVERIFY(RedComponent(back.Pixel(466, 339)) > RedComponent(back.Pixel(466, 350)));
    // Our own picture: opaque, and not one flat colour.
    const QImage pic = about.im32Picture->Bitmap.Image();
    QCOMPARE(qAlpha(pic.pixel(0, 0)), 255);
    // One point near the top and one near the bottom of the 314 rows; equal colours would mean a
    // flat fill.
    QVERIFY(pic.pixel(5, 5) != pic.pixel(5, 310));
}

void TestShell::aboutBoxTextsFollowTheLanguage() {
    RulerFixture f;
    TfrmRuler& r = f.start();
    r.CreateAboutBox();
    // The same box is used before and after the language switch, so pressing OK may hide it but
    // must not destroy it.
    TfrmAbout& about = *r.AboutBox();
    QCOMPARE(about.windowTitle(), QString(" About..."));
    QCOMPARE(about.Label1->text(), QString("Scalimo"));
    QCOMPARE(about.Label2->text(), QString("Version: 3.28"));
    QCOMPARE(about.Label4->text(), text(204));
    QCOMPARE(about.Label3->text(), text(203));
    QCOMPARE(about.btnOK->text(), QString("OK"));
    QCOMPARE(about.btnHelp->text(), QString("Help"));
    // Kept for the end of the test. The German checks compare with LangText, which would also
    // match if both had stayed English; only these copies prove that the words changed.
    const QString englishHelp = about.btnHelp->text(), englishInstructions = about.Label4->text();
    about.btnOK->click();

    f.m.LanguageItems[0]->Click(); // German
    QCOMPARE(CurrentLanguageCode(), QString("DE"));
    f.m.menuAbout->Click();
    QVERIFY(about.isVisible());
    QCOMPARE(about.windowTitle(), QChar(' ') + LangText(85));
    QCOMPARE(about.Label2->text(), LangText(105) + ": 3.28");
    QCOMPARE(about.Label4->text(), text(204));
    QCOMPARE(about.btnHelp->text(), LangText(84));
    QVERIFY(about.btnHelp->text() != englishHelp);
    QVERIFY(about.Label4->text() != englishInstructions);
    // Labels grow with their texts.
    QCOMPARE(about.Label4->size(), about.Label4->sizeHint());
}

void TestShell::aboutBoxButtons() {
    RulerFixture f(false);
    // The page must exist, because asking for a missing one brings up a message and opens no
    // address.
    writeFile(f.dir.filePath("help/index.htm"), "<html></html>");
    TfrmRuler& r = f.start();
    TfrmAbout about(*f.model, r);
    QVERIFY(about.isVisible());
    about.btnHelp->click();
    // The help button closes the box as well as opening the page.
    QVERIFY(!about.isVisible());
    QCOMPARE(f.fake.openedUrls, QList<QUrl>{QUrl::fromLocalFile(f.dir.filePath("help/index.htm"))});
}

void TestShell::helpOpensTheStartPage() {
    RulerFixture f(false);
    writeFile(f.dir.filePath("help/index.htm"), "<html></html>");
    writeFile(f.dir.filePath("help/2B_Behavior.htm"), "<html></html>");
    TfrmRuler& r = f.start();
    QTest::keyClick(&r, Qt::Key_F1);
    r.OpenHelp("2B_Behavior.htm#Multiple");
    QUrl topic = QUrl::fromLocalFile(f.dir.filePath("help/2B_Behavior.htm"));
    // The fragment is set separately because fromLocalFile takes a # as part of the file name.
    // OpenHelp has to split its argument in the same way.
    topic.setFragment("Multiple");
    QCOMPARE(f.fake.openedUrls, (QList<QUrl>{QUrl::fromLocalFile(f.dir.filePath("help/index.htm")), topic}));
}

void TestShell::missingHelpPageIsReported() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    // Made before the click, which does not return until the message has been answered.
    DialogAnswerer answerer;
    f.m.menuHelp->Click();
    QCOMPARE(answerer.messages.size(), 1);
    QVERIFY2(answerer.messages[0].contains(f.dir.filePath("help/index.htm")),
             qPrintable(answerer.messages[0]));
    QVERIFY(f.fake.openedUrls.isEmpty());
    QVERIFY(r.isVisible()); // the program goes on
}

void TestShell::linksOpenTheirAddresses_data() {
    // "item" is the name under which the entry is found in the right-click menu, and "url" is the
    // encoded form of the address, with %20 for a space.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("url");
    // SCALIMO_SITE_URL of the test run replaces the product site.
    QTest::newRow("product site") << "menuSiteOnline"
                                  << "http://127.0.0.1:1/";
    QTest::newRow("mirror") << "menuSiteMirror"
                            << "http://mirror.scalimo.example/";
    QTest::newRow("maker") << "menuFennickOnline"
                           << "http://www.fennick.example/";
    QTest::newRow("more languages") << "menuMore"
                                    << "http://127.0.0.1:1/download-languages.htm";
    QTest::newRow("question") << "menuQuestion"
                              << "mailto:support@scalimo.example?Subject=Question%20about%20Scalimo&Body=";
    QTest::newRow("comments") << "menuComments"
                              << "mailto:comments@scalimo.example?Subject=Comments%20on%20Scalimo&Body=";
    QTest::newRow("bug") << "menuBug"
                         << "mailto:bugs@scalimo.example?Subject=Bug%20in%20Scalimo&Body=";
}

void TestShell::linksOpenTheirAddresses() {
    QFETCH(QString, item);
    QFETCH(QString, url);
    RulerFixture f(false);
    f.start();
    f.m.RightMenu.Find(item)->Click();
    QCOMPARE(f.fake.openedUrls.size(), 1);
    // toEncoded keeps the %20 of the mail subjects, where toString would turn them back into
    // spaces.
    QCOMPARE(QString::fromLatin1(f.fake.openedUrls[0].toEncoded()), url);
}

void TestShell::autostart_data() {
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<bool>("entryBefore");
    QTest::addColumn<QString>("failure"); // "write", "remove", "unstartable" or ""
    // Counts attempts, not successes: a failed write gives 1, while an entry already there or a
    // program that cannot be started gives 0, since no write is tried.
    QTest::addColumn<int>("writes");
    QTest::addColumn<bool>("entryAfter"); // and so the item's state
    QTest::addColumn<QString>("error");   // a text the message holds; "" for none
    QTest::newRow("on: written") << false << false << "" << 1 << true << "";
    QTest::newRow("on: an existing entry is left alone") << false << true << "" << 0 << true << "";
    QTest::newRow("on: a failed write is reported") << false << false << "write" << 1 << false << "disk full";
    QTest::newRow("on: a program no entry can start")
        << false << false << "unstartable" << 0 << false << text(211);
    QTest::newRow("off: removed") << true << true << "" << 0 << false << "";
    QTest::newRow("off: nothing to remove") << true << false << "" << 0 << false << "";
    // The entry survives a failed removal, so the item has to be checked again after the click
    // that cleared it.
    QTest::newRow("off: a failed removal is reported")
        << true << true << "remove" << 0 << true << "read-only";
}

void TestShell::autostart() {
    QFETCH(bool, checkedBefore);
    QFETCH(bool, entryBefore);
    QFETCH(QString, failure);
    QFETCH(bool, entryAfter);
    QFETCH(QString, error);
    RulerFixture f(false);
    f.start();
    // Sets the state the click starts from: from unchecked the click switches autostart on, from
    // checked it switches it off.
    f.m.menuAutostart->SetChecked(checkedBefore);
    if (entryBefore) f.fake.autostartEntries << "Scalimo";
    if (failure == "write") f.fake.autostartWriteError = "disk full";
    if (failure == "remove") f.fake.autostartRemoveError = "read-only";
    f.fake.autostartStartable = failure != "unstartable";
    DialogAnswerer answerer;
    f.m.menuAutostart->Click();
    // QTEST compares with the "writes" column of the current row, which is why that column is not
    // fetched above.
    QTEST(int(f.fake.autostartWrites.size()), "writes");
    if (!f.fake.autostartWrites.isEmpty()) QCOMPARE(f.fake.autostartWrites[0], "Scalimo=" + f.exePath());
    QCOMPARE(f.fake.autostartEntries.contains("Scalimo"), entryAfter);
    // The item shows what is there, also after a failure.
    QCOMPARE(f.m.menuAutostart->Checked(), entryAfter);
    QCOMPARE(answerer.messages.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty()) QVERIFY2(answerer.messages[0].contains(error), qPrintable(answerer.messages[0]));
    // This message also names the program's folder, at its very end.
    if (failure == "unstartable") QVERIFY(answerer.messages[0].endsWith(f.dir.path()));
}

void TestShell::vistrel_data() {
    QTest::addColumn<QString>("path"); // "<dir>" stands for the fixture's folder
    QTest::addColumn<Desktop::StartResult>("start");
    QTest::addColumn<int>("answer");
    // Tells whether the message offering the download is expected. Where it is, answer 1 leads to
    // the download page and answer 2 opens nothing.
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("opened");
    using R = Desktop::StartResult;
    QTest::newRow("not installed, Yes") << "" << R::Started << 1 << true << "http://127.0.0.1:1/download.htm";
    QTest::newRow("not installed, No") << "" << R::Started << 2 << true << "";
    QTest::newRow("file gone, Yes") << "<dir>/vistrel/vistrel" << R::NotFound << 1 << true
                                    << "http://127.0.0.1:1/download.htm";
    QTest::newRow("file gone, No") << "<dir>/vistrel/vistrel" << R::NotFound << 2 << true << "";
    QTest::newRow("started") << "<dir>/vistrel/vistrel" << R::Started << 1 << false << "";
    // A program that is there but fails to start brings neither a message nor a page, unlike
    // NotFound.
    QTest::newRow("other failure: silent") << "<dir>/vistrel/vistrel" << R::Failed << 1 << false << "";
    QTest::newRow("relative path: not looked for")
        << "vistrel/vistrel" << R::Started << 1 << true << "http://127.0.0.1:1/download.htm";
}

void TestShell::vistrel() {
    QFETCH(QString, path);
    QFETCH(Desktop::StartResult, start);
    QFETCH(int, answer);
    QFETCH(bool, offered);
    QFETCH(QString, opened);
    RulerFixture f(false);
    // The rows are built before the fixture exists, so its folder can only be filled in here.
    path.replace("<dir>", f.dir.path());
    f.fake.systemSettings["Fennick/Vistrel/Path"] = path;
    f.fake.startProgramResult = start;
    TfrmRuler& r = f.start();
    QCOMPARE(r.MagnifierPath, path);
    f.fake.systemSettings.clear(); // read once, at start-up
    DialogAnswerer answerer(answer);
    QTest::keyClick(&r, Qt::Key_M, Qt::ControlModifier);
    // An empty path is not absolute either, so the "not installed" rows take this branch together
    // with the relative one.
    if (!QDir::isAbsolutePath(path)) {
        QVERIFY(f.fake.startedPrograms.isEmpty());
    } else {
        QCOMPARE(f.fake.startedPrograms.size(), 1);
        QCOMPARE(f.fake.startedPrograms[0].program, path);
        QCOMPARE(f.fake.startedPrograms[0].arguments, QStringList());
        // The program starts in its own folder: for <dir>/vistrel/vistrel that is <dir>/vistrel.
        QCOMPARE(f.fake.startedPrograms[0].workingFolder, f.dir.filePath("vistrel"));
    }
    QCOMPARE(answerer.messages, offered ? QStringList{text(150)} : QStringList());
    QCOMPARE(f.fake.openedUrls.isEmpty() ? QString() : f.fake.openedUrls[0].toString(), opened);
}

void TestShell::checkNowReportsAFailure() {
    // A local port where nothing listens: the request fails at once.
    QTcpServer probe;
    // Listening without a port number lets the system pick a free one; closing the probe then
    // leaves that port without a listener.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const QByteArray before = qgetenv("SCALIMO_SITE_URL");
    qputenv("SCALIMO_SITE_URL", "http://127.0.0.1:" + QByteArray::number(port));

    RulerFixture f(false);
    // With the check at start switched off, the request made by the menu item is the only one in
    // this test.
    writeFile(f.iniPath(), "[General]\nStartupCheck=0\n");
    TfrmRuler& r = f.start();
    QVERIFY(!r.OnlineCheckRunning());
    QVERIFY(!r.OnlineCheckTimer.isActive());
    DialogAnswerer answerer;
    f.m.menuCheckNow->Click();
    QVERIFY(!f.m.menuCheckNow->Enabled);
    QVERIFY(r.OnlineCheckTimer.isActive());
    // The item is disabled while a check runs, so its return marks the end. The wait keeps the
    // event loop going, which lets the request, the timer and the answerer do their work.
    QTRY_VERIFY_WITH_TIMEOUT(f.m.menuCheckNow->Enabled, 15000);
    QCOMPARE(answerer.messages, QStringList{text(162)});
    QVERIFY(!r.OnlineCheckTimer.isActive());
    // Puts back the address that the link and Vistrel rows expect.
    qputenv("SCALIMO_SITE_URL", before);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
