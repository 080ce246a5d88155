// The settings file beside the executable: defaults, value texts and their
// fallbacks, the order of a new file, and what a save leaves untouched.
#include "model/IniFile.h"
#include "support/RulerFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QtTest>

namespace {
// The bytes go out unchanged, so tests choose their own line ends, and the destructor of QFile
// closes the file before start() reads it. A failed QVERIFY here marks the test as failed but
// returns only from this helper.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// A file that cannot be opened reads as empty, so a missing settings file makes comparisons with
// expected text fail instead of stopping the test.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Keeps the order of the file and any repeated section, so a comparison checks both. trimmed()
// drops the '\r' that splitting a CRLF file leaves behind.
QStringList sectionsOf(const QByteArray& text) {
    QStringList out;
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith('[')) out << QString::fromLatin1(line.trimmed());
    return out;
}
} // namespace

// Each test drives the program through a RulerFixture: the settings file must be written before
// start(), which reads it, and is inspected after close(), which saves. Between the two, the menu
// items and the state `s` show what was understood. QtTest runs a slot ending in _data first and
// then its partner once for each row.
class TestSettings : public QObject {
    Q_OBJECT
  private slots:
    void firstStartUsesDefaultsAndWritesEverySection();
    void valueTexts_data();
    void valueTexts();
    void colours_data();
    void colours();
    void languageFromTheFile();
    void screenCastTokenThroughTheState();
    void firstStartFollowsTheDesktopLanguage_data();
    void firstStartFollowsTheDesktopLanguage();
    void savingOffChangesOnlyTheFourGeneralKeys();
    void roundTripKeepsCommentsAndUnknownKeys();
    void badNumbersAreHarmless();
    void failedWriteTellsTheUserAndKeepsTheOldFile();
};

// With no file written before start(), what is checked here is the built-in defaults, first in the
// running program and then as the texts they are saved as.
void TestSettings::firstStartUsesDefaultsAndWritesEverySection() {
    RulerFixture f(false);
    TfrmRuler& r = f.start();
    QVERIFY(!r.SettingsFileExisted());
    QVERIFY(f.m.menu075Size->Checked() && f.m.menuPixels->Checked() && f.m.menu72dpi->Checked());
    QVERIFY(!f.m.menuScaleShow->Checked() && f.m.MenuEmbossed->Checked() && !f.m.menuHideLogo->Checked());
    QVERIFY(f.m.menuBoundToScreen->Checked() && f.m.menuDoubleLock->Checked() &&
            f.m.menuSaveSettingsOnExit->Checked());
    // The chosen colour scheme is the disabled item, so a disabled item 0 means scheme 0 is in
    // use.
    QVERIFY(!f.m.ColorItems[0]->Enabled && f.m.Menu20Percent->Checked() && f.s.FirstRun);
    // 75% of 1920 is 1440; centred, the left is (1920 - 1440) / 2 = 240 and the top (1080 - 60) /
    // 2 = 510.
    QCOMPARE(r.geometry(), QRect(240, 510, 1440, 60));
    r.close();
    const QByteArray text = readFile(f.iniPath());
    QCOMPARE(sectionsOf(text),
             QStringList({"[Behavior]", "[Display]", "[Internal]", "[General]", "[Monitors]", "[Custom]"}));
    // The fallback is an empty text in these reads, so a key missing from the file fails its
    // comparison.
    const IniFile ini(f.iniPath());
    QCOMPARE(ini.ReadString("Display", "Size", ""), QString("75%"));
    QCOMPARE(ini.ReadString("Display", "Transparency", ""), QString("20%"));
    QCOMPARE(ini.ReadString("Behavior", "DoubleClick", ""), QString("LockAxis"));
    // Colours are stored as signed 32-bit decimals: 0xFFFFFFFF becomes -1 and 0xFF000000 becomes
    // -16777216.
    QCOMPARE(ini.ReadString("Custom", "Highlight", ""), QString("-1"));
    QCOMPARE(ini.ReadString("Custom", "Shadow", ""), QString("-16777216"));
    QCOMPARE(ini.ReadString("Custom", "UTMNumerator", ""), QString("1000"));
    QCOMPARE(ini.ReadString("Monitors", "M1W", ""), QString("1920"));
    QCOMPARE(ini.ReadString("Monitors", "M4W", ""), QString("0")); // rows above the count are zero
    QCOMPARE(ini.ReadString("General", "Language", ""), QString("EN"));
    // The first keys of Behavior in the order a new file receives them.
    QVERIFY(text.indexOf("StickToMouse=0") < text.indexOf("AxisLocked=0"));
    QVERIFY(text.indexOf("AxisLocked=0") < text.indexOf("BoundToScreen=1"));
}

// Each row puts one key in the file and names the menu item that must end up checked. A missing
// key takes the default, while a text that is not recognised takes a fixed fallback, which can be
// a different item.
void TestSettings::valueTexts_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // a null string leaves the key out
    QTest::addColumn<QString>("checked");
    QTest::newRow("Size missing") << "Display"
                                  << "Size" << QString() << "menu075Size";
    // An empty text is not a null one, so the key is written without a value. It counts as an
    // unknown size and gives the full size, not the default of 75%.
    QTest::newRow("Size empty") << "Display"
                                << "Size"
                                << ""
                                << "menuFullSize";
    QTest::newRow("Size 100%") << "Display"
                               << "Size"
                               << "100%"
                               << "menuFullSize";
    QTest::newRow("Size other") << "Display"
                                << "Size"
                                << "huge"
                                << "menuFullSize";
    QTest::newRow("Size 50%") << "Display"
                              << "Size"
                              << "50%"
                              << "menu050Size";
    QTest::newRow("DoubleClick LockAxis") << "Behavior"
                                          << "DoubleClick"
                                          << "LockAxis"
                                          << "menuDoubleLock";
    // Values are compared with their case: "lockaxis" is not "LockAxis" and falls back to
    // rotating, although locking is the default for a missing key.
    QTest::newRow("DoubleClick other") << "Behavior"
                                       << "DoubleClick"
                                       << "lockaxis"
                                       << "menuDoubleRotate";
    // A known value, but with no second monitor to go to it falls back like an unknown one.
    QTest::newRow("DoubleClick NextMonitor, one monitor") << "Behavior"
                                                          << "DoubleClick"
                                                          << "NextMonitor"
                                                          << "menuDoubleRotate";
    QTest::newRow("Transparency 0%") << "Display"
                                     << "Transparency"
                                     << "0%"
                                     << "MenuOpaque";
    // 25% is not one of the steps; the result is opaque, neither the nearest step nor the default
    // of 20%.
    QTest::newRow("Transparency 25%") << "Display"
                                      << "Transparency"
                                      << "25%"
                                      << "MenuOpaque";
    QTest::newRow("Transparency 30%") << "Display"
                                      << "Transparency"
                                      << "30%"
                                      << "Menu30Percent";
    QTest::newRow("Units cm") << "Display"
                              << "Units"
                              << "cm"
                              << "menuCM";
    QTest::newRow("Units other") << "Display"
                                 << "Units"
                                 << "mm"
                                 << "menuPixels";
    // "?" is the stored text for the custom entry; the number itself is kept in [Custom].
    QTest::newRow("Resolution custom") << "Display"
                                       << "Resolution"
                                       << "?"
                                       << "menuCustomResolution";
    QTest::newRow("ScaleUp false") << "Display"
                                   << "ScaleUp"
                                   << "0"
                                   << "menuDown";
    // Only numbers count as booleans. Were "false" understood, menuDown would be checked, as in
    // the row before.
    QTest::newRow("bool as text keeps the default") << "Display"
                                                    << "ScaleUp"
                                                    << "false"
                                                    << "menuUp";
    // The scale is off by default, so a checked item shows that $1 was really read as 1.
    QTest::newRow("bool in hexadecimal") << "Display"
                                         << "Scale"
                                         << "$1"
                                         << "menuScaleShow";
    QTest::newRow("ActiveMon beyond the monitors") << "Monitors"
                                                   << "ActiveMon"
                                                   << "3"
                                                   << "menuMonitor1";
}

void TestSettings::valueTexts() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, checked);
    RulerFixture f(false);
    // isNull(), not isEmpty(), keeps the "Size empty" row writing its file. The blanks around the
    // equals sign and after the value must be trimmed by the reader for the known texts to match.
    if (!value.isNull())
        writeFile(f.iniPath(), QString("[%1]\r\n%2 = %3 \r\n").arg(section, key, value).toUtf8());
    TfrmRuler& r = f.start();
    MenuItem* item = f.m.RightMenu.Find(checked);
    // Stops at a misspelt item name before the pointer is used.
    QVERIFY(item);
    QVERIFY2(item->Checked(), qPrintable(checked));
}

void TestSettings::colours_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<quint32>("highlight");
    // Schemes run from 0 to 15, so 16 and -1 lie just outside either end and both give scheme 0.
    QTest::newRow("Color 16") << QByteArray("[Display]\nColor=16\n") << 0 << 0xFFFFFFFFu;
    QTest::newRow("Color -1") << QByteArray("[Display]\nColor=-1\n") << 0 << 0xFFFFFFFFu;
    QTest::newRow("Color 3") << QByteArray("[Display]\nColor=3\n") << 3 << 0xFFFFFF00u;
    // Scheme 15 takes its highlight from [Custom]. The odd case of the section and key names shows
    // that, unlike values, names match in either case.
    QTest::newRow("custom colour in hexadecimal")
        << QByteArray("[display]\ncolor=15\n[CUSTOM]\nHighlight=0xFF00FF00\n") << 15 << 0xFF00FF00u;
    QTest::newRow("custom colour with $")
        << QByteArray("[Display]\nColor=15\n[Custom]\nHighlight=$FF00FF00\n") << 15 << 0xFF00FF00u;
}

void TestSettings::colours() {
    QFETCH(QByteArray, ini);
    QFETCH(int, scheme);
    RulerFixture f(false);
    writeFile(f.iniPath(), ini);
    TfrmRuler& r = f.start();
    // Exactly one item may be disabled, the one of the scheme in use.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(f.m.ColorItems[i]->Enabled, i != scheme);
    QTEST(f.s.CurrentHighlight, "highlight");
}

void TestSettings::languageFromTheFile() {
    {
        RulerFixture f(false); // no language files: DE falls back to English
        writeFile(f.iniPath(), "[General]\nLanguage=DE\n");
        TfrmRuler& r = f.start();
        QVERIFY(f.m.menuEN->Checked());
        QCOMPARE(CurrentLanguageCode(), QString("EN"));
        r.close();
        // The save stores the language really in use, so the DE that could not be honoured is
        // replaced in the file.
        QCOMPARE(IniFile(f.iniPath()).ReadString("General", "Language", ""), QString("EN"));
    }
    // This fixture has the language files, so the same setting now takes effect.
    RulerFixture f;
    writeFile(f.iniPath(), "[General]\nLanguage=DE\n");
    TfrmRuler& r = f.start();
    QCOMPARE(CurrentLanguageCode(), QString("DE"));
    QVERIFY(f.m.LanguageItems[0]->Checked());
    QCOMPARE(f.m.menuExit->Caption, ExtractText(LanguageList()[0].Text, 88));
    // The current language is reached through free functions, not through the fixture, so it is
    // put back to English for the tests that follow.
    f.m.menuEN->Click();
}

// The token goes from the file to the desktop, the desktop's new one back to
// the file.
void TestSettings::screenCastTokenThroughTheState() {
    RulerFixture f;
    writeFile(f.iniPath(), "[Wayland]\nRestoreToken=abc-1\n");
    TfrmRuler& r = f.start();
    QCOMPARE(f.fake.fakeScreenCastToken, QString("abc-1"));
    // Checked before the call below, since calling an empty function object would throw.
    QVERIFY(f.fake.fakeTokenChanged);
    f.fake.fakeTokenChanged("def-2");
    r.close();
    QCOMPARE(IniFile(f.iniPath()).ReadString("Wayland", "RestoreToken", ""), QString("def-2"));
    // Destroys the window while the scripted desktop lives on; its callback must be cleared by
    // then. `r` must not be used after this.
    f.ruler.reset();
    QVERIFY(!f.fake.fakeTokenChanged); // nothing left that points into the gone window
}

// Covers a plain language, languages whose code keeps the region (pt_BR gives PT-BR), and desktops
// that offer nothing usable, which give English. In the last two rows the desktop asks for another
// language than the file, so the expected code can only come from the file.
void TestSettings::firstStartFollowsTheDesktopLanguage_data() {
    QTest::addColumn<QStringList>("locales");
    QTest::addColumn<QByteArray>("settings"); // empty: no settings file
    QTest::addColumn<QString>("code");
    QTest::newRow("de_DE") << QStringList{"de_DE.UTF-8"} << QByteArray() << "DE";
    QTest::newRow("pt_BR") << QStringList{"pt_BR.UTF-8"} << QByteArray() << "PT-BR";
    QTest::newRow("zh_CN") << QStringList{"zh_CN.UTF-8"} << QByteArray() << "ZH-CN";
    QTest::newRow("C") << QStringList{"C"} << QByteArray() << "EN";
    QTest::newRow("none") << QStringList() << QByteArray() << "EN";
    QTest::newRow("not shipped") << QStringList{"sv_SE.UTF-8"} << QByteArray() << "EN";
    QTest::newRow("stored English wins")
        << QStringList{"de_DE.UTF-8"} << QByteArray("[General]\nLanguage=EN\n") << "EN";
    QTest::newRow("stored Spanish wins")
        << QStringList{"fr_FR.UTF-8"} << QByteArray("[General]\nLanguage=ES\n") << "ES";
}

void TestSettings::firstStartFollowsTheDesktopLanguage() {
    QFETCH(QStringList, locales);
    QFETCH(QByteArray, settings);
    QFETCH(QString, code);
    RulerFixture f;
    // Both the desktop's languages and the file have to be in place before start(), where the
    // choice is made.
    f.fake.fakeUserLanguages = locales;
    if (!settings.isEmpty()) writeFile(f.iniPath(), settings);
    TfrmRuler& r = f.start();
    QCOMPARE(CurrentLanguageCode(), code);
    // Items of the other languages are found by code, such as menuLangDE; English has a fixed item
    // of its own.
    MenuItem* item = code == EnglishCode ? f.m.menuEN : f.m.RightMenu.Find("menuLang" + code);
    QVERIFY(item && item->Checked());
    QCOMPARE(f.m.menuExit->Caption, LangText(88));
    r.close();
    // A language taken from the desktop is saved too, so later starts find it in the file.
    QCOMPARE(IniFile(f.iniPath()).ReadString("General", "Language", ""), code);
    f.m.menuEN->Click();
}

// With saving switched off, close() still writes ShowAdvanced, SaveSettingsOnExit, AutoStart and
// StartupCheck, and nothing else.
void TestSettings::savingOffChangesOnlyTheFourGeneralKeys() {
    RulerFixture f(false);
    const QByteArray before =
        "[Display]\nSize=50%\nScale=1\n[General]\nShowAdvanced=1\nSaveSettingsOnExit=0\n";
    writeFile(f.iniPath(), before);
    TfrmRuler& r = f.start();
    QVERIFY(!f.m.menuSaveSettingsOnExit->Checked());
    QVERIFY(f.m.menu050Size->Checked() && f.m.menuScaleShow->Checked());
    // Size and scale now differ from the file, so a full save would show up in the comparison;
    // only the change to menuAdvanced may reach it.
    f.m.menuFullSize->SetChecked(true);
    f.m.menuScaleShow->SetChecked(false);
    f.m.menuAdvanced->SetChecked(false);
    r.close();
    const QByteArray after = readFile(f.iniPath());
    // Compared byte by byte: ShowAdvanced changes in its place, the two missing keys are added at
    // the end of [General], and no other section appears.
    QCOMPARE(after,
             QByteArray("[Display]\nSize=50%\nScale=1\n[General]\nShowAdvanced=0\nSaveSettingsOnExit=0\n"
                        "AutoStart=0\nStartupCheck=1\n"));
}

void TestSettings::roundTripKeepsCommentsAndUnknownKeys() {
    RulerFixture f(false);
    // The CRLF ends, the comment, the unknown section and the blanks around "keep me" would each
    // be lost if the file were rebuilt from parsed values.
    const QByteArray head =
        "; my notes\r\n[Display]\r\nSize=50%\r\nMyOwnKey = keep me \r\n\r\n[Plugins]\r\nx=1\r\n";
    writeFile(f.iniPath(), head);
    {
        TfrmRuler& r = f.start();
        f.m.menuCM->Click();
        r.close();
    }
    const QByteArray text = readFile(f.iniPath());
    QVERIFY(text.startsWith("; my notes\r\n[Display]\r\nSize=50%\r\n"));
    QVERIFY(text.contains("MyOwnKey = keep me \r\n"));
    QVERIFY(text.contains("[Plugins]\r\nx=1\r\n"));
    // An added key takes the CRLF line end that the file already uses.
    QVERIFY(text.contains("Units=cm\r\n"));
    // A second start reads back what the first left.
    RulerFixture again(false);
    writeFile(again.iniPath(), text);
    TfrmRuler& r2 = again.start();
    // The resolution menu is disabled for pixels, so finding it enabled shows that the unit was
    // applied at the start and not merely checked.
    QVERIFY(again.m.menuCM->Checked() && again.m.menuResolution->Enabled && again.m.menu050Size->Checked());
    r2.close();
    QCOMPARE(readFile(again.iniPath()), text); // nothing changed, nothing moved
}

void TestSettings::badNumbersAreHarmless() {
    RulerFixture f(false);
    // The "?" texts select the custom entries, which brings the bad [Custom] numbers into use:
    // zero as a divisor, negative sizes, and 1e400, which is beyond the range of a double.
    writeFile(f.iniPath(), "[Display]\nUnits=?\nResolution=?\nTransparency=?\nSize=?\n[Custom]\n"
                           "UTMDenominator=0\nMagDenominator=-5\nResolution=0\nTransparency=900\nSize=-40\n"
                           "UTMNumerator=1e400\n[Monitors]\nCount=99\nActiveMon=-3\n");
    TfrmRuler& r = f.start();
    QVERIFY(std::isfinite(f.s.PixelsPerUnit) && f.s.PixelsPerUnit > 0);
    // A resolution of 0 ends up as 50 and a transparency of 900 as 80.
    QCOMPARE(f.s.Custom.CustomResolution, 50);
    QCOMPARE(f.s.Custom.CustomTransparency, 80);
    // 80% transparency leaves 20% of 255, which is 51.
    QCOMPARE(r.WindowAlpha(), 51);
    QVERIFY(r.width() >= 1);
    QVERIFY(f.m.menuMonitor1->Checked());
}

void TestSettings::failedWriteTellsTheUserAndKeepsTheOldFile() {
    RulerFixture f(false);
    QDir(f.dir.path()).mkdir("scalimo.ini"); // the settings path is taken by a folder
    TfrmRuler& r = f.start();
    QString shown;
    // Has to be queued before close(), which does not return until the message is answered; the
    // timer fires inside the message's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        QVERIFY(w);
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().startsWith("Unable")) shown = l->text();
        // Return goes to the widget with the focus and dismisses the message, letting close()
        // finish.
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    });
    r.close();
    QCOMPARE(shown, "Unable to write to " + f.iniPath());
    // The folder must still be there: a failed save may not remove or replace what stands at the
    // path.
    QVERIFY(QFileInfo(f.iniPath()).isDir());
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
