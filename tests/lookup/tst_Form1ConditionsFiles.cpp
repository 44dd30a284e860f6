/*
 * Drives opening, saving and the list of recent files from their menu actions, then checks the
 * condition record, the message boxes, the settings and the folder on disk. A typical test writes
 * a file into a temporary folder, sets the answer that the file dialog will give, triggers an
 * action and reads the results back through the fixture. The answer has to be in place before the
 * trigger, because the dialog is asked while the action runs. The condition record and the clock
 * are global to the program, not members of the test, so a value set there outlasts the test
 * function until something resets it.
 */
#include "Form1Fixture.h"
#include "SampleConditions.h"
#include "TestFiles.h"

#include "TestMain.h"

#include "app/Clock.h"
#include "conditions/ConditionSet.h"
#include "conditionsfile/ConditionsFile.h"
#include "conditionsfile/ConditionsFileText.h"
#include "host/LocalDateTime.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QFileInfo>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace sample;
using conditions::ConditionSet;

// Lets a ConditionSet travel as a column of the data tables, which QTest stores by meta type and
// QFETCH reads back.
Q_DECLARE_METATYPE(ConditionSet)

namespace {

// A file that cannot be opened gives the same empty string as an empty file, so a comparison
// proves that the file exists just where the expected text is not empty.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Serves both as the expected content of a saved file and as readable output when two records
// differ.
QString textOf(const ConditionSet& set)
{
    return QString::fromStdString(conditionsfile::conditionsFileText(set));
}

ConditionSet withRelativeDates(ConditionSet set, std::size_t slot, conditions::RelativeDates named)
{
    // Attaches the names alone: the dates in `set` stay as the caller gave them, so an expected
    // record has to state both the resolved days and the words they came from. Slots count from 0,
    // and at() throws for a slot that does not exist.
    set.relativeDates.at(slot) = std::move(named);
    return set;
}

// `set` with a second condition, on the close dates.
ConditionSet withSecondDates(ConditionSet set, host::LocalDateTime from, host::LocalDateTime to)
{
    // Index 1 is the second condition. The flag is set together with the slot because the whole
    // record is compared, flag included.
    set.strCondField[1] = "Forecasted Close Dates";
    set.datCondFrom[1] = from;
    set.datCondTo[1] = to;
    set.intApplySecond = 1;
    return set;
}

} // namespace

// The main dialog's "Conditions" menu: conditions files opened into the condition record and
// saved from it, against a stand-in host whose lists are products Widget, Gadget; types New.
class TestForm1ConditionsFiles : public QObject {
    Q_OBJECT

    Form1Fixture f;
    // Optional so that init can make a new folder for each test function and row, and cleanup can
    // delete it, although one test object serves them all.
    std::optional<QTemporaryDir> m_files;

    QAction* action(const char* name) const { return f.control<QAction>(QLatin1String(name)); }

    // The name is the same for each call, so a second call in one test overwrites the first file.
    // The expected box texts rely on it, as they quote "c.json".
    QString writeConditions(const QByteArray& text) const
    {
        const QString file = m_files->filePath(QStringLiteral("c.json"));
        writeFile(file.toStdString(), text.toStdString());
        return file;
    }

    // The editor's Done storing `set`.
    void storeWithTheEditor(const ConditionSet& set)
    {
        // Chooses the conditions option first, as the button belongs to it, then puts a function
        // in the editor's place that writes the record without showing a window. The function
        // holds its own copy of `set`, so it does not depend on this call's argument staying
        // alive.
        f.perform(QStringLiteral("Label1_1"));
        f.form().setConditionsEditor([set](QWidget*) { conditions::conditionSet() = set; });
        f.click(QStringLiteral("cmdConditions"));
    }

private slots:
    void init()
    {
        f.init();
        m_files.emplace();
        // No lookup is current at the start. The host's short lists decide which items count as
        // unlisted in the tests below.
        f.start(contentWithShortLists(), std::nullopt);
    }

    // QTest calls this after a failed test too. Clearing the clock keeps a day set by one test
    // from reaching the next, and the folder goes last, once the fixture has finished with the
    // dialog.
    void cleanup()
    {
        f.cleanup();
        app::Clock::set({});
        m_files.reset();
    }

    // Beside "Help", with access keys that no control of the dialog takes; nothing to save until
    // the editor's Done has stored conditions.
    void theMenu()
    {
        const QList<QAction*> menus = f.form().menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QStringLiteral("Co&nditions"));
        QCOMPARE(menus[1]->text(), QStringLiteral("Help"));
        QCOMPARE(action("mnuOpenConditions")->text(), QStringLiteral("&Open Conditions..."));
        QCOMPARE(action("mnuSaveConditions")->text(), QStringLiteral("&Save Conditions As..."));
        QVERIFY(action("mnuOpenConditions")->isEnabled());
        QVERIFY(!action("mnuSaveConditions")->isEnabled());
        // Leaving the editor by Cancel comes before leaving it by Done, so that the last check
        // shows it is Done, and not the visit to the editor, that makes saving possible.
        f.perform(QStringLiteral("Label1_1"));
        f.perform(QStringLiteral("editorCancel"));
        QVERIFY(!action("mnuSaveConditions")->isEnabled());
        f.perform(QStringLiteral("editorDone"));
        QVERIFY(action("mnuSaveConditions")->isEnabled());
    }

    // The rows give the file's text, the record it should become and the boxes expected on the
    // way. Dates counted from today are worked out for 2024-11-15, the day the test sets on the
    // clock.
    void openingTakesTheConditions_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<ConditionSet>("expected");
        QTest::addColumn<QStringList>("boxes");
        // "match": "all" corresponds to the false passed to listCondition. "<<Empty>>" raises no
        // box although it is not one of the host's products.
        QTest::newRow("listed items")
            << QByteArray(R"({"version": 1, "conditions": [
                   {"field": "Products", "items": ["Widget", "<<Empty>>"], "match": "all"}]})")
            << listCondition("Products", {"Widget", "<<Empty>>"}, false) << QStringList{};
        // Unlisted items are told but still loaded, so the expected record keeps "Widgit" and
        // "Old". "New" is in the host's Types list and is therefore missing from the box.
        QTest::newRow("two conditions, items the host does not list told in one box")
            << QByteArray(R"({"version": 1, "conditions": [
                   {"field": "Products", "items": ["Widgit"]},
                   {"field": "Types", "items": ["Old", "New"]}]})")
            << withSecondList(listCondition("Products", {"Widgit"}), "Types", {"Old", "New"})
            << QStringList{"These items find no records:\n"
                           R"(c.json: condition 1: "Widgit" is not in the host's Products list)"
                           "\n"
                           R"(c.json: condition 2: "Old" is not in the host's Types list)"};
        // November 2024 lies in the fourth quarter, so the next one runs from 2025-01-01 to
        // 2025-03-31. The record holds these days and also the words "next quarter".
        QTest::newRow("a period, resolved on opening")
            << QByteArray(R"({"version": 2, "conditions": [
                   {"field": "Forecasted Close Dates", "period": "next quarter"}]})")
            << withRelativeDates(
                   dateCondition(host::makeDateTime(2025, 1, 1), host::makeDateTime(2025, 3, 31)),
                   0, {"", "", "next quarter"})
            << QStringList{"c.json counts days from today. Today they are:\n"
                           R"(condition 1, "next quarter": 2025-01-01 to 2025-03-31)"};
        // Counted from 2024-11-15, today-1 is the 14th. For today+45, 15 days lead to 30 November
        // and the other 30 to 30 December.
        QTest::newRow("days from today, resolved on opening")
            << QByteArray(R"({"version": 2, "conditions": [
                   {"field": "Forecasted Close Dates", "from": "today-1", "to": "today+45"}]})")
            << withRelativeDates(dateCondition(host::makeDateTime(2024, 11, 14),
                                               host::makeDateTime(2024, 12, 30)),
                                 0, {"today-1", "today+45", ""})
            << QStringList{"c.json counts days from today. Today they are:\n"
                           R"(condition 1, "today-1" to "today+45": 2024-11-14 to 2024-12-30)"};
        // Just the end of the range is counted from today, so its name is kept and the one for the
        // start stays empty. The dates are the second condition, hence slot 1. The box tells the
        // days first and the unlisted items after a blank line, whatever the order in the file.
        QTest::newRow("a day from today and an unlisted item, told in one box")
            << QByteArray(R"({"version": 2, "conditions": [
                   {"field": "Types", "items": ["Old"]},
                   {"field": "Forecasted Close Dates", "from": "2024-01-01", "to": "today"}]})")
            << withRelativeDates(
                   withSecondDates(listCondition("Types", {"Old"}), host::makeDateTime(2024, 1, 1),
                                   host::makeDateTime(2024, 11, 15)),
                   1, {"", "today", ""})
            << QStringList{"c.json counts days from today. Today they are:\n"
                           R"(condition 2, 2024-01-01 to "today": 2024-01-01 to 2024-11-15)"
                           "\n\nThese items find no records:\n"
                           R"(c.json: condition 1: "Old" is not in the host's Types list)"};
        // A missing minimum stays an empty string in the record and is not turned into a number.
        // Nothing here is counted from today or looked up in a list, so no box appears.
        QTest::newRow("bounds") << QByteArray(R"({"version": 1, "conditions": [
                                       {"field": "Amounts", "min": "", "max": "500"}]})")
                                << numericCondition("Amounts", "", "500") << QStringList{};
        // today+30 is 2024-12-15, later than the end on 2024-11-15. Such a range is loaded and
        // told, not refused. The heading speaks of conditions instead of items here, since one of
        // the two lines is about a range.
        QTest::newRow("a range that holds nothing, told with the items in one box")
            << QByteArray(R"({"version": 2, "conditions": [
                   {"field": "Forecasted Close Dates", "from": "today+30", "to": "today"},
                   {"field": "Products", "items": ["Widgit"]}]})")
            << withSecondList(withRelativeDates(dateCondition(host::makeDateTime(2024, 12, 15),
                                                              host::makeDateTime(2024, 11, 15)),
                                                0, {"today+30", "today", ""}),
                              "Products", {"Widgit"})
            << QStringList{"c.json counts days from today. Today they are:\n"
                           R"(condition 1, "today+30" to "today": 2024-12-15 to 2024-11-15)"
                           "\n\nThese conditions find no records:\n"
                           "c.json: condition 1: the range from 2024-12-15 to 2024-11-15 holds no "
                           "day; nothing can match\n"
                           R"(c.json: condition 2: "Widgit" is not in the host's Products list)"};
    }

    // As if the editor's Done had stored the file's conditions: the conditions option chosen, OK
    // and Save usable, the record (which the editor shows) holding them; the file's folder is
    // where the next file dialog starts.
    void openingTakesTheConditions()
    {
        QFETCH(QByteArray, text);
        QFETCH(ConditionSet, expected);
        QFETCH(QStringList, boxes);
        // One minute before midnight, so that a result which rounded the time up to the next day
        // would show as a date one day off.
        app::Clock::set([] { return QDateTime(QDate(2024, 11, 15), QTime(23, 59)); });
        const QString file = writeConditions(text);
        f.answerFileDialogs(file);

        action("mnuOpenConditions")->trigger();

        QCOMPARE(f.fileDialogs().size(), 1);
        const ui::FileDialogRequest& asked = f.fileDialogs()[0];
        QCOMPARE(asked.purpose, ui::FileDialogRequest::Purpose::Open);
        QCOMPARE(asked.filter, QStringLiteral("Conditions (*.json)"));
        // No folder has been remembered yet, so the first dialog is asked without one.
        QCOMPARE(asked.folder, QString());
        // The whole record is compared at once; on a mismatch the failure message prints it in the
        // form of a conditions file.
        QVERIFY2(conditions::conditionSet() == expected,
                 qPrintable(textOf(conditions::conditionSet())));
        QVERIFY(f.control<QRadioButton>(QStringLiteral("optHave1"))->isChecked());
        QVERIFY(f.control(QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY(f.control(QStringLiteral("cmdConditions"))->isEnabled());
        QVERIFY(action("mnuSaveConditions")->isEnabled());
        QStringList told;
        for (const auto& box : f.boxes())
            told << box.text;
        QCOMPARE(told, boxes);
        QCOMPARE(settingsValue(QStringLiteral("ConditionsFolder")), m_files->path());
        QVERIFY(f.ends().isEmpty());

        // The second opening is there for the folder it asks with. The boxes were collected before
        // it, so a row that tells something again does not disturb their check. value(1) gives a
        // default request if no second dialog came, which makes the comparison fail without
        // reading past the end.
        action("mnuOpenConditions")->trigger();
        QCOMPARE(f.fileDialogs().value(1).folder, m_files->path());
    }

    void openingABadFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problems");
        // Line and column count from 1: in the second line the space is column 1, the bracket
        // column 16 and the unexpected brace column 17.
        QTest::newRow("not JSON") << QByteArray("{\"version\": 1,\n \"conditions\": [}")
                                  << "line 2, column 17: syntax error while parsing value - "
                                     "unexpected '}'; expected '[', '{', or a literal";
        // Both problems must be reported together, so reading may not stop at the first. The path
        // counts conditions from 0 while the sentence says "1st", and the period is refused
        // because the file says version 1.
        QTest::newRow("every problem, each with its place")
            << QByteArray(R"({"version": 1, "conditions": [
                   {"field": "Products", "items": []},
                   {"field": "Forecasted Close Dates", "period": "next year"}]})")
            << "conditions[0].items: You need to choose an item from the list for the 1st "
               "condition.\n"
               "conditions[1].period: \"next year\" counts from today, which needs "
               "\"version\": 2";
        // 1048576 spaces and two braces make 1048578 bytes, two over the limit. Spaces before a
        // value are legal JSON, so the size is what the message has to name.
        QTest::newRow("larger than 1 MiB")
            << QByteArray(1 << 20, ' ') + "{}" << "too large: more than 1048576 bytes";
        // An empty text tells the test to write no file at all and to hand over the path alone.
        QTest::newRow("gone") << QByteArray() << "cannot be read: No such file or directory";
    }

    // One box with every problem and its place; the record, the options, OK and the settings
    // stay as they were.
    void openingABadFileChangesNothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problems);
        const ConditionSet stored = listCondition("Types", {"New"});
        // The record is filled and the other option then chosen, so that the state differs from
        // what a successful opening leaves behind: the record would change, optHave1 would be
        // checked and cmdConditions enabled.
        storeWithTheEditor(stored);
        f.perform(QStringLiteral("Label1_0"));
        const QString file = text.isEmpty() ? m_files->filePath(QStringLiteral("c.json"))
                                            : writeConditions(text);
        f.answerFileDialogs(file);

        action("mnuOpenConditions")->trigger();

        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes()[0].text, "The conditions in c.json cannot be opened:\n" + problems);
        QCOMPARE(f.boxes()[0].icon, QMessageBox::Warning);
        QVERIFY(conditions::conditionSet() == stored);
        QVERIFY(f.control<QRadioButton>(QStringLiteral("optHave0"))->isChecked());
        QVERIFY(!f.control(QStringLiteral("cmdConditions"))->isEnabled());
        QVERIFY(f.control(QStringLiteral("cmdOK"))->isEnabled());
        // A folder is remembered after a successful opening; here the setting must still be empty.
        QCOMPARE(settingsValue(QStringLiteral("ConditionsFolder")), QString());
        QVERIFY(f.ends().isEmpty());
    }

    // A name the user picked is shown with its control characters escaped.
    void aFileNameCannotCommandTheBox()
    {
        f.answerFileDialogs(m_files->filePath(QStringLiteral("c\x1b[2J\u009b.json")));

        action("mnuOpenConditions")->trigger();

        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes()[0].text,
                 QStringLiteral("The conditions in c\\x1B[2J\\u009B.json cannot be opened:\n"
                                "cannot be read: No such file or directory"));
    }

    // A file of a hundred thousand problems, the first of them long: the box names as many as
    // the screen has room for (twenty at most), each cut short and its control characters
    // escaped, and how many more there are; the real box fits the screen.
    void aLongListOfProblemsFitsTheScreen()
    {
        // The problems add up to 100031: this one unknown field, 30 more with long names from the
        // loop, and 100000 items that are numbers instead of strings (one 1 and 99999 repeats of
        // ",1").
        QByteArray text = R"({"version": 1, "conditions": [{"field": "Products", )"
                           "\"\\u001b]0;X\\u0007\": 0, ";
        // The number at the end keeps the names distinct. The first has 1000 letters, the digit 0
        // and the four characters of the escape sequence, which gives the 1005 characters quoted
        // below; the cut after 80 leaves just letters.
        for (int key = 0; key < 30; ++key)
            text += "\"" + QByteArray(1000, 'A') + QByteArray::number(key) + "\\u001b[2J\": 0, ";
        text += R"("items": [1)" + QByteArray(",1").repeated(99999) + "]}]}";
        const QString file = writeConditions(text);
        f.answerFileDialogs(file);
        QElapsedTimer opening;
        opening.start();

        action("mnuOpenConditions")->trigger();

        const qint64 openedAfter = opening.elapsed();
        QCOMPARE(f.boxes().size(), 1);
        const QString told = f.boxes()[0].text;
        const QStringList lines = told.split('\n');
        QCOMPARE(lines.first(), QStringLiteral("The conditions in c.json cannot be opened:"));
        // The heading and the closing "... and N more" line are not problems, so two lines are
        // taken off. With 20 shown, the last line has to say 100011 more.
        const qsizetype shown = lines.size() - 2;
        QVERIFY2(shown >= 2 && shown <= 20, qPrintable(told));
        QCOMPARE(lines[1], QStringLiteral("conditions[0].\\x1B]0;X\\x07: unknown field"));
        QCOMPARE(lines[2], "conditions[0]." + QString(80, 'A')
                               + "... (1005 characters): unknown field");
        QCOMPARE(lines.last(), QStringLiteral("... and %1 more").arg(100031 - shown));
        // Apart from the line breaks between problems, no character below the space may reach the
        // box.
        for (const QChar c : told)
            QVERIFY2(c >= ' ' || c == '\n', qPrintable(told));

        // The size of a box is known once it is laid out and exposed on a screen, so a real one is
        // shown with the same text. Plain text format keeps Qt from reading any of the text as
        // markup.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvalen"), told, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QRect screen = box.screen()->availableGeometry();
        QVERIFY2(box.width() <= screen.width() && box.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(box.width())
                                .arg(box.height())
                                .arg(screen.width())
                                .arg(screen.height())));
        // The time is logged and not checked, so a slow machine does not fail the test.
        qInfo("opened with 100031 problems in %lld ms, the box %dx%d", openedAfter, box.width(),
              box.height());
    }

    // A cancelled dialog opens or saves nothing.
    void cancelledDialogs()
    {
        // Saving is disabled until conditions are stored, and triggering a disabled action does
        // nothing, so without this step no save dialog would be asked. An empty path is the answer
        // for Cancel; the count of two shows that both dialogs really came up.
        storeWithTheEditor(listCondition("Types", {"New"}));
        f.answerFileDialogs(QString());
        action("mnuOpenConditions")->trigger();
        action("mnuSaveConditions")->trigger();
        QCOMPARE(f.fileDialogs().size(), 2);
        QVERIFY(conditions::conditionSet() == listCondition("Types", {"New"}));
        QVERIFY(f.boxes().isEmpty());
        QCOMPARE(QDir(m_files->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    void theKeyboardComesBackAfterAFileDialog_data()
    {
        QTest::addColumn<QString>("menuEntry");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("Open Conditions..., cancelled") << "mnuOpenConditions" << false;
        QTest::newRow("Open Conditions..., a file chosen") << "mnuOpenConditions" << true;
        QTest::newRow("Save Conditions As..., cancelled") << "mnuSaveConditions" << false;
        QTest::newRow("Save Conditions As..., a file chosen") << "mnuSaveConditions" << true;
    }

    // Whatever window a file dialog leaves active, the main dialog is active again afterwards with
    // the keyboard focus where it was, so that its access keys work without a click.
    void theKeyboardComesBackAfterAFileDialog()
    {
        QFETCH(QString, menuEntry);
        QFETCH(bool, chosen);
        storeWithTheEditor(listCondition("Types", {"New"}));
        // The file holds the same conditions as the record, and "New" is in the host's list, so
        // neither opening nor saving it has a reason to show a box.
        const QString file =
            chosen ? writeConditions(textOf(listCondition("Types", {"New"})).toUtf8()) : QString();
        f.activate();
        QWidget* focused = f.control(QStringLiteral("cmdCancel"));
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);
        // Stands for the window that a file dialog leaves active: it takes the activation while
        // the dialog is being answered and stays open afterwards.
        QWidget elsewhere;
        ui::FileDialogs::setResponder([&](const ui::FileDialogRequest&) {
            elsewhere.show();
            elsewhere.activateWindow();
            // QVERIFY returns from its function without a value, which does not compile in a
            // function that returns a path, so it sits in an inner function of its own. If it
            // fails, the test is marked as failed but the path is still returned.
            [&] { QVERIFY(QTest::qWaitForWindowActive(&elsewhere)); }();
            return file;
        });

        action(menuEntry.toLatin1().constData())->trigger();

        // The window system activates windows with a delay, so this waits instead of comparing
        // once. The focus is compared after it because focusWidget() is null while no window of
        // the program is active.
        QTRY_COMPARE(QApplication::activeWindow(), &f.form());
        QCOMPARE(QApplication::focusWidget(), focused);
        QVERIFY(f.boxes().isEmpty());
    }

    // The record as a conditions file, over an older one, and read back as it was stored.
    void savingWritesTheRecord()
    {
        const ConditionSet stored =
            withSecondList(dateCondition(host::makeDateTime(2024, 2, 29),
                                         host::makeDateTime(2024, 3, 31)),
                           "Competitors", {"<<Empty>>"});
        // A date range together with a list condition makes both slots of the record pass through
        // the file.
        storeWithTheEditor(stored);
        const QString file = writeConditions("an older file");
        f.answerFileDialogs(file);

        action("mnuSaveConditions")->trigger();

        QCOMPARE(f.fileDialogs().size(), 1);
        QCOMPARE(f.fileDialogs()[0].purpose, ui::FileDialogRequest::Purpose::Save);
        QCOMPARE(f.fileDialogs()[0].filter, QStringLiteral("Conditions (*.json)"));
        QCOMPARE(f.fileDialogs()[0].defaultSuffix, QStringLiteral("json"));
        QVERIFY(f.boxes().isEmpty());
        QCOMPARE(fileText(file), textOf(stored));
        QCOMPARE(settingsValue(QStringLiteral("ConditionsFolder")), m_files->path());

        // Emptying the record first makes sure that the equality below comes from reading the file
        // and not from what the editor stored.
        conditions::resetConditionSet();
        action("mnuOpenConditions")->trigger();
        QCOMPARE(f.fileDialogs().value(1).folder, m_files->path());
        QVERIFY(conditions::conditionSet() == stored);
    }

    // The entries of the recent files, as the menu shows them.
    QStringList recentEntries() const
    {
        // Entries that are not visible are left out, so the result has as many elements as the
        // user sees. The texts include the access key, such as "&1 ".
        QStringList shown;
        for (const QAction* entry : f.control<QMenu>(QStringLiteral("mnuConditions"))->actions()) {
            if (entry->objectName().startsWith(QStringLiteral("mnuRecentConditions"))
                && entry->isVisible())
                shown << entry->text();
        }
        return shown;
    }

    // Makes the folders in the name first, so that "a/deals.json" works in an empty temporary
    // folder.
    QString writeConditionsAs(const QString& name, const QByteArray& text) const
    {
        const QString file = m_files->filePath(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        writeFile(file.toStdString(), text.toStdString());
        return file;
    }

    void openFile(const QString& file)
    {
        f.answerFileDialogs(file);
        action("mnuOpenConditions")->trigger();
    }

    // The files last opened or saved, newest first, each once, at most eight with the access keys
    // 1 to 8; kept in the settings for the next start.
    void recentFilesNewestFirst()
    {
        QCOMPARE(recentEntries(), QStringList());
        const QByteArray widget = R"({"version": 1, "conditions": [
            {"field": "Products", "items": ["Widget"]}]})";
        // Ten files go into a list of eight, so c1 and c2, the oldest, must drop out.
        for (int i = 1; i <= 10; ++i)
            openFile(writeConditionsAs(QStringLiteral("c%1.json").arg(i), widget));
        QCOMPARE(recentEntries(),
                 (QStringList{"&1 c10.json", "&2 c9.json", "&3 c8.json", "&4 c7.json",
                              "&5 c6.json", "&6 c5.json", "&7 c4.json", "&8 c3.json"}));

        // Saving over one of them, and opening another by its entry, makes it the newest.
        f.answerFileDialogs(m_files->filePath(QStringLiteral("c5.json")));
        // Moving c5 to the front leaves c5, c10, c9, c8, c7, c6, c4, c3. The actions are numbered
        // from 0, so mnuRecentConditions5 is the sixth entry, c6.
        action("mnuSaveConditions")->trigger();
        QCOMPARE(recentEntries().mid(0, 3),
                 (QStringList{"&1 c5.json", "&2 c10.json", "&3 c9.json"}));
        action("mnuRecentConditions5")->trigger(); // c6.json
        QCOMPARE(recentEntries().mid(0, 3),
                 (QStringList{"&1 c6.json", "&2 c5.json", "&3 c10.json"}));
        QCOMPARE(recentEntries().size(), 8);
        // Ten openings and one save asked for a file; opening by an entry of the list asks for
        // none.
        QCOMPARE(f.fileDialogs().size(), 11);
        QVERIFY(f.boxes().isEmpty());
        QVERIFY(conditions::conditionSet() == listCondition("Products", {"Widget"}));
        QVERIFY(f.control<QRadioButton>(QStringLiteral("optHave1"))->isChecked());

        // Read through a separate QSettings object, to see what is stored and not what the menu
        // shows. Full paths are kept there, newest first; c3 is still last, since moving c5 and c6
        // forward did not change the end.
        const QStringList stored = QSettings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen"))
                                       .value(QStringLiteral("Settings/RecentConditionsFiles"))
                                       .toStringList();
        QCOMPARE(stored.size(), 8);
        QCOMPARE(stored.at(0), m_files->filePath(QStringLiteral("c6.json")));
        QCOMPARE(stored.at(7), m_files->filePath(QStringLiteral("c3.json")));
    }

    // Two files of one name are told apart by their paths; a name's "&" is no access key.
    void recentFilesOfOneName()
    {
        const QByteArray widget = R"({"version": 1, "conditions": [
            {"field": "Products", "items": ["Widget"]}]})";
        openFile(writeConditionsAs(QStringLiteral("a/deals.json"), widget));
        openFile(writeConditionsAs(QStringLiteral("b/deals.json"), widget));
        openFile(writeConditionsAs(QStringLiteral("R&D.json"), widget));
        // The file with a name of its own is shown by name alone, the two sharing one by their
        // full paths. The "&" is doubled because a single one in a menu text marks an access key.
        QCOMPARE(recentEntries(),
                 (QStringList{"&1 R&&D.json",
                              "&2 " + QDir::toNativeSeparators(m_files->filePath("b/deals.json")),
                              "&3 " + QDir::toNativeSeparators(m_files->filePath("a/deals.json"))}));
    }

    void aRecentFileThatHasGone_data()
    {
        QTest::addColumn<QString>("chosen");
        // The two rows differ in what is left on disk: here nothing, with the link a directory
        // entry that leads nowhere. Both have to count as gone.
        QTest::newRow("a file removed") << "gone.json";
#ifndef _WIN32
        // Symbolic links need a privilege on Windows that a user does not have.
        QTest::newRow("a link whose file was removed") << "link.json";
#endif
    }

    // A file that has gone is told and taken off the list, the record left as it was; other
    // files that have gone stay on it until they are chosen. A file with problems stays on the
    // list.
    void aRecentFileThatHasGone()
    {
        QFETCH(QString, chosen);
        const QByteArray widget = R"({"version": 1,
            "conditions": [{"field": "Products", "items": ["Widget"]}]})";
        // This file names a type while the others name a product. It is opened first, so the
        // record ends up with Widget, and a change of the record by the later steps would show.
        const QString kept = writeConditionsAs(QStringLiteral("kept.json"), R"({"version": 1,
            "conditions": [{"field": "Types", "items": ["New"]}]})");
        const QString alsoGone = writeConditionsAs(QStringLiteral("also gone.json"), widget);
        const QString gone = writeConditionsAs(QStringLiteral("gone.json"), widget);
        const QString target = writeConditionsAs(QStringLiteral("target.json"), widget);
        const QString link = m_files->filePath(QStringLiteral("link.json"));
        QVERIFY(QFile::link(target, link));
        openFile(kept);
        openFile(alsoGone);
        openFile(chosen == "link.json" ? link : gone);
        // Everything but kept.json and the link is removed before the menu is used, and the list
        // must not notice by itself: all three entries are still there.
        QVERIFY(QFile::remove(alsoGone));
        QVERIFY(QFile::remove(gone));
        QVERIFY(QFile::remove(target));
        QCOMPARE(recentEntries(),
                 (QStringList{"&1 " + chosen, "&2 also gone.json", "&3 kept.json"}));

        action("mnuRecentConditions0")->trigger();

        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes()[0].text,
                 chosen + " no longer exists. It is taken off the list of recent files.");
        QCOMPARE(f.boxes()[0].icon, QMessageBox::Warning);
        QCOMPARE(recentEntries(), (QStringList{"&1 also gone.json", "&2 kept.json"}));
        QVERIFY(conditions::conditionSet() == listCondition("Products", {"Widget"}));

        // The file now exists but holds no valid conditions. With the first entry gone from the
        // list, kept.json has moved up to number 1. The failed opening neither removes it nor
        // moves it to the front.
        writeFile(kept.toStdString(), "{}");
        action("mnuRecentConditions1")->trigger();
        QCOMPARE(f.boxes().size(), 2);
        QVERIFY(f.boxes()[1].text.startsWith("The conditions in kept.json cannot be opened:"));
        QCOMPARE(recentEntries(), (QStringList{"&1 also gone.json", "&2 kept.json"}));
        QVERIFY(f.ends().isEmpty());
    }

    // A settings store that takes no writes costs only the list of recent files: the file is
    // opened all the same, the user told, and the program goes on.
    void aListOfRecentFilesThatCannotBeKept()
    {
#ifdef _WIN32
        QSKIP("The settings are the user's registry key there, which takes every write");
#endif
        const QString file = writeConditionsAs(QStringLiteral("deals.json"), R"({"version": 1,
            "conditions": [{"field": "Products", "items": ["Widget"]}]})");
        const QString settingsFolder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Orvalen");
        QVERIFY(QDir(settingsFolder).removeRecursively());
        // An ordinary file in the place of the folder keeps QSettings from creating its own file
        // inside, which makes the write fail.
        writeFile(settingsFolder.toStdString(), "a file where the settings' folder belongs");

        openFile(file);

        QVERIFY(conditions::conditionSet() == listCondition("Products", {"Widget"}));
        QCOMPARE(f.boxes().size(), 1);
        QVERIFY2(f.boxes()[0].text.startsWith("The list of recent files cannot be kept: "),
                 qPrintable(f.boxes()[0].text));
        QCOMPARE(f.boxes()[0].icon, QMessageBox::Warning);
        QVERIFY(f.ends().isEmpty());
        // Clears the path again, so that the settings folder can be created there by whatever runs
        // next.
        QVERIFY(QFile::remove(settingsFolder));
    }

    // Conditions opened from a file that counts days from today are saved as the file named them,
    // so that the saved file, read on another day, names the days that the original names then.
    void savingKeepsTheDaysCountedFromToday()
    {
        // On this day "next quarter" begins on 2025-01-01, which is what a save of the resolved
        // days would write down.
        app::Clock::set([] { return QDateTime(QDate(2024, 11, 15), QTime(9, 30)); });
        const QByteArray original = R"({"version": 2, "conditions": [
            {"field": "Products", "items": ["Widget"]},
            {"field": "Forecasted Close Dates", "period": "next quarter"}]})";
        f.answerFileDialogs(writeConditions(original));
        action("mnuOpenConditions")->trigger();
        const QString saved = m_files->filePath(QStringLiteral("saved.json"));
        f.answerFileDialogs(saved);

        action("mnuSaveConditions")->trigger();

        const std::string text = fileText(saved).toStdString();
        // A period counted from today is accepted from version 2 on, so a file marked as version 1
        // could not be read back.
        QVERIFY2(text.find(R"("version": 2)") != std::string::npos, text.c_str());
        using namespace std::chrono;
        // A day in the first quarter of 2025, for which the next quarter begins on 2025-04-01.
        // Saved days would still say January, so the two ways of saving give different results
        // here.
        const local_days later{year{2025} / 2 / 3};
        const auto savedLater = conditionsfile::readConditionsFile(text, later).conditions;
        QVERIFY(savedLater);
        QVERIFY(savedLater
                == conditionsfile::readConditionsFile(original.toStdString(), later).conditions);
        // The comparison above would also hold if both files were read wrongly in the same way, so
        // one date is checked by its value. The dates are the second condition, hence index 1.
        QCOMPARE(savedLater->datCondFrom[1], host::makeDateTime(2025, 4, 1));
    }

    void aFailedSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ConditionSet>("stored");
        const ConditionSet widget = listCondition("Products", {"Widget"});
        QTest::newRow("a folder that does not exist") << "missing/c.json" << widget;
        QTest::newRow("a name that is a folder") << "folder" << widget;
        // Here the path is fine and the content is at fault: the byte FF occurs nowhere in UTF-8.
        // The older file at that path must survive the attempt.
        QTest::newRow("an item that is not UTF-8, over an older file")
            << "older.json" << listCondition("Products", {"Wid\xFFget"});
    }

    // Told in a box; the folder holds what it held, an older file unchanged, nothing half
    // written beside it.
    void aFailedSave()
    {
        QFETCH(QString, name);
        QFETCH(ConditionSet, stored);
        // Each row gets the same folder and older file, whichever of them it uses, so that one
        // listing can be expected for them all.
        QVERIFY(QDir(m_files->path()).mkdir(QStringLiteral("folder")));
        writeFile(m_files->filePath(QStringLiteral("older.json")).toStdString(), "older");
        storeWithTheEditor(stored);
        f.answerFileDialogs(m_files->filePath(name));

        action("mnuSaveConditions")->trigger();

        QCOMPARE(f.boxes().size(), 1);
        const QString expected =
            QStringLiteral("The conditions cannot be saved in %1: ").arg(QFileInfo(name).fileName());
        QVERIFY2(f.boxes()[0].text.startsWith(expected), qPrintable(f.boxes()[0].text));
        // The wording of the reason is left open, but some reason must follow the name.
        QVERIFY(f.boxes()[0].text.size() > expected.size());
        // The full listing would also reveal a temporary file left behind or a folder "missing"
        // created along the way.
        QCOMPARE(QDir(m_files->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 (QStringList{"folder", "older.json"}));
        QCOMPARE(QDir(m_files->filePath(QStringLiteral("folder")))
                     .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
        QCOMPARE(fileText(m_files->filePath(QStringLiteral("older.json"))), QStringLiteral("older"));
        QCOMPARE(settingsValue(QStringLiteral("ConditionsFolder")), QString());
        QVERIFY(f.ends().isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the code that moc
// generates for it is included at the end, where the class is complete.
ORVALEN_TEST_GUI_MAIN(TestForm1ConditionsFiles)
#include "tst_Form1ConditionsFiles.moc"
