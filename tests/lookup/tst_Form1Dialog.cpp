/*
 * Drives the dialog through a shared fixture, sending clicks and keys as a user would and then
 * reading the widgets' state. Each test starts the form with four contacts before it looks up a
 * control by object name, and tests that type keys activate the window first so that there is a
 * focus widget to receive them. The data tables pair with the test of the same name: steps or
 * rectangles go in as rows, and the test body plays one row and compares the end state.
 */
#include "Form1Fixture.h"

#include "lookup/Form1.h"
#include "ui/Twips.h"

#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

using namespace sample;

// The main dialog as a person meets it: option states, keys, the About box, names and captions.
class TestForm1Dialog : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this pair around each data row as well as around each plain test, so the steps
    // of one optionStates row are not carried on by the next.
    void init() { f.init(); }
    void cleanup() { f.cleanup(); }

    void optionStates_data()
    {
        // Step names go to the fixture's perform() in order, and the two flags describe the state
        // after the last step, not after each one.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("conditionsEnabled");
        QTest::addColumn<bool>("okEnabled");

        QTest::newRow("at start") << QStringList{} << false << true;
        QTest::newRow("selected all contacts clicked") << QStringList{"optHave0"} << false << true;
        QTest::newRow("selected all contacts' label") << QStringList{"Label1_0"} << false << true;
        QTest::newRow("conditions by button") << QStringList{"optHave1"} << true << false;
        QTest::newRow("conditions by label") << QStringList{"Label1_1"} << true << false;
        QTest::newRow("conditions clicked again")
            << QStringList{"optHave1", "optHave1", "Label1_1"} << true << false;
        // Cancelling with no earlier conditions leaves OK disabled. The last row also ends in a
        // cancel but expects OK enabled, because there the editor had been completed once before.
        QTest::newRow("editor cancelled before any condition")
            << QStringList{"optHave1", "editorCancel"} << true << false;
        QTest::newRow("editor done") << QStringList{"Label1_1", "editorDone"} << true << true;
        // Clicking the option that is already selected must not count as choosing it anew: OK
        // stays enabled here, while really leaving and coming back disables it again.
        QTest::newRow("ready, selected option clicked again")
            << QStringList{"optHave1", "editorDone", "optHave1", "Label1_1"} << true << true;
        QTest::newRow("ready, then all contacts by button")
            << QStringList{"optHave1", "editorDone", "optHave0"} << false << true;
        QTest::newRow("ready, then all contacts by label")
            << QStringList{"optHave1", "editorDone", "Label1_0"} << false << true;
        // Traced: optHave1 disables OK, editorDone enables it, optHave0 keeps it enabled but
        // disables cmdConditions, and the second optHave1 disables OK again although conditions
        // were set earlier. The next row adds a cancel to the same path, and OK comes back.
        QTest::newRow("back to conditions: OK waits for the editor")
            << QStringList{"optHave1", "editorDone", "optHave0", "optHave1"} << true << false;
        QTest::newRow("back to conditions, editor cancelled: conditions still stand")
            << QStringList{"optHave1", "editorDone", "Label1_0", "Label1_1", "editorCancel"} << true
            << true;
    }

    void optionStates()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, conditionsEnabled);
        QFETCH(bool, okEnabled);
        f.start(fourContacts(), std::nullopt);
        for (const auto& step : steps)
            f.perform(step);
        QCOMPARE(f.control(QStringLiteral("cmdConditions"))->isEnabled(), conditionsEnabled);
        QCOMPARE(f.control(QStringLiteral("cmdOK"))->isEnabled(), okEnabled);
        // Find runs what OK runs, so it is usable exactly when OK is.
        QCOMPARE(f.control(QStringLiteral("cmdFind"))->isEnabled(), okEnabled);
        // Choosing options and closing the editor must neither end the dialog nor leave a view in
        // the host state.
        QVERIFY(f.ends().isEmpty());
        QVERIFY(f.hostState().views.empty());
    }

    void enterStartsNothing()
    {
        f.start(fourContacts(), std::nullopt);
        f.activate();
        // A focused QPushButton answers Enter by clicking itself if it is default or autoDefault,
        // so both flags must be off on each button, including those not visited below.
        for (auto* button : f.form().findChildren<QPushButton*>()) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        // These controls are all enabled at the start, so setFocus() takes effect; a disabled
        // button would refuse it and the keys would go elsewhere.
        for (const auto& name : {"cmdFind", "cmdOK", "cmdCancel", "optHave0", "optLookup1"}) {
            f.control(name)->setFocus();
            // Qt tells the main Return key from the keypad's Enter, so both are sent. The focus
            // widget is asked for again each time in case the first key moved the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        }
        QVERIFY(f.ends().isEmpty());
        QVERIFY(f.hostState().views.empty());
        QVERIFY(f.form().isVisible());
    }

    void aboutBox_data()
    {
        // Holds either the object name of a button to click or one of the words "enter" and
        // "escape", which aboutBox() turns into key presses.
        QTest::addColumn<QString>("closeBy");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << QStringLiteral("OKButton") << true;
        QTest::newRow("Enter") << QStringLiteral("enter") << true;
        QTest::newRow("Cancel") << QStringLiteral("CancelButton") << false;
        QTest::newRow("Esc") << QStringLiteral("escape") << false;
    }

    void aboutBox()
    {
        QFETCH(QString, closeBy);
        QFETCH(bool, accepted);
        f.start(fourContacts(), std::nullopt);
        // Moves the form away from its starting state, with conditions selected and OK disabled,
        // so that the checks at the end can tell an untouched form from one that was reset.
        f.perform(QStringLiteral("Label1_1"));
        f.activate();

        QString version;
        QString notice;
        QStringList buttonNames;
        // Stays empty unless the inspection below gets as far as connecting to the box, so a box
        // that never appeared matches neither true nor false.
        std::optional<bool> closedAccepted;
        // The comparisons follow trigger() with no wait of their own, so the box has to be
        // inspected and closed before trigger() returns. The zero timer does that from inside the
        // event loop the modal box runs.
        QTimer inspect;
        inspect.setSingleShot(true);
        connect(&inspect, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // Texts are copied into locals while the box is open, so the later comparisons need
            // not touch a box that may be gone by then.
            version = box->findChild<QLabel*>(QStringLiteral("lblVersion"))->text();
            notice = box->findChild<QLabel*>(QStringLiteral("lblCopyright"))->text();
            for (const auto* name : {"OKButton", "CancelButton"}) {
                const auto* button = box->findChild<QPushButton*>(name);
                // Folds name and default state into one string, giving "OK (default)" and
                // "Cancel", so a single list comparison covers both, and the order too.
                buttonNames << button->accessibleName() +
                                   (button->isDefault() ? QStringLiteral(" (default)") : QString());
            }
            // Must be connected before any input is sent: the key or click is delivered
            // synchronously and finished() can fire before the call returns.
            connect(box, &QDialog::finished, this,
                    [&](int result) { closedAccepted = result == QDialog::Accepted; });
            // Keys go to the box itself. QDialog turns Return into a click on its default button,
            // hence accepted, and Escape into a reject.
            if (closeBy == "enter")
                QTest::keyClick(box, Qt::Key_Return);
            else if (closeBy == "escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::mouseClick(box->findChild<QPushButton*>(closeBy), Qt::LeftButton);
        });
        // Should the box not come up or not close, the test fails instead of waiting for ever.
        QTimer rescue;
        rescue.setSingleShot(true);
        connect(&rescue, &QTimer::timeout, this, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                box->done(-1);
        });
        // Both timers have to be armed before trigger(), which does not come back while the box is
        // open. They are locals, so a rescue that is still pending dies with this function and
        // cannot hit a later test.
        inspect.start(0);
        rescue.start(10000);
        f.control<QAction>(QStringLiteral("mnuAbout"))->trigger();

        QCOMPARE(version, QStringLiteral("Version 1.0.1"));
        QVERIFY(!notice.isEmpty());
        QCOMPARE(buttonNames, (QStringList{"OK (default)", "Cancel"}));
        QCOMPARE(closedAccepted, std::optional<bool>(accepted));
        // The dialog goes on as it was.
        QVERIFY(f.form().isVisible());
        QVERIFY(f.ends().isEmpty());
        QVERIFY(f.control<QRadioButton>(QStringLiteral("optHave1"))->isChecked());
        QVERIFY(f.control(QStringLiteral("cmdConditions"))->isEnabled());
        QVERIFY(!f.control(QStringLiteral("cmdOK"))->isEnabled());
    }

    // The declared order is the dialog's; Tab stops once per option group, on its selected button,
    // and the arrow keys move within the group.
    void keyboardOrder()
    {
        const QStringList declared{"optHave0",   "optHave1",   "cmdConditions",
                                   "optLookup0", "optLookup1", "optLookup2",
                                   "optLookup3", "cmdFind",    "cmdOK",
                                   "cmdCancel"};
        f.start(fourContacts(), std::nullopt);
        QStringList chain;
        // The focus chain is a ring that also holds labels, frames and disabled widgets, so
        // undeclared names are skipped and cmdConditions counts although it is disabled at this
        // point. The loop ends when as many names are collected as were declared, so each of them
        // has to be in the ring.
        for (QWidget* widget = f.control(declared[0]); chain.size() < declared.size();
             widget = widget->nextInFocusChain()) {
            if (declared.contains(widget->objectName()) && !chain.contains(widget->objectName()))
                chain << widget->objectName();
        }
        QCOMPARE(chain, declared);

        // Tab skips disabled widgets, so these steps first enable cmdConditions, then cmdFind and
        // cmdOK. Selecting the third lookup option shows that Tab stops at the selected button
        // rather than at the first of its group.
        f.perform(QStringLiteral("Label1_1"));
        f.perform(QStringLiteral("editorDone"));
        f.perform(QStringLiteral("Label4_2"));
        f.activate();
        f.control(QStringLiteral("optHave1"))->setFocus();
        QStringList visited{QApplication::focusWidget()->objectName()};
        // Five presses plus the starting widget make the six expected stops; optHave0 and the
        // three unselected lookup options are passed over.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"optHave1", "cmdConditions", "optLookup2", "cmdFind",
                                       "cmdOK", "cmdCancel"}));

        // Within a group the arrow keys select, and the rule of the selected option runs.
        f.control(QStringLiteral("optHave1"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("optHave0"));
        QVERIFY(f.control<QRadioButton>(QStringLiteral("optHave0"))->isChecked());
        QVERIFY(!f.control(QStringLiteral("cmdConditions"))->isEnabled());
        // Selecting optHave0 has just disabled cmdConditions, so Tab now goes straight from the
        // first group to the second.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("optLookup2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(f.control<QRadioButton>(QStringLiteral("optLookup1"))->isChecked());
        // One Up and two Downs from optLookup2 go through optLookup1 and optLookup2 to optLookup3,
        // the option that must report the Remove mode.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("optLookup3"));
        QVERIFY(f.control<QRadioButton>(QStringLiteral("optLookup3"))->isChecked());
        QCOMPARE(int(f.form().GetLookupMode()), int(conditions::LookupMode::Remove));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdFind"));
    }

    void windowFrame()
    {
        f.start(fourContacts(), std::nullopt);
        QCOMPARE(f.form().windowTitle(), QStringLiteral("Sales/Opportunities Lookup"));
        const Qt::WindowFlags flags = f.form().windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(f.form().centralWidget()->size(), QSize(259, 387));
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(f.form().minimumSize(), f.form().maximumSize());
        // The etched separator along the top of the client area.
        const QImage client = f.form().centralWidget()->grab().toImage();
        // Sampled in the rightmost column to prove that the lines span the whole width: one grey
        // row, one white row, then something else, so the white line is one pixel high.
        QCOMPARE(client.pixelColor(client.width() - 1, 0), QColor(128, 128, 128));
        QCOMPARE(client.pixelColor(client.width() - 1, 1), QColor(Qt::white));
        QVERIFY(client.pixelColor(client.width() - 1, 2) != QColor(Qt::white));
        const QPoint offCentre =
            f.form().frameGeometry().center() - f.form().screen()->availableGeometry().center();
        // Halving odd sizes can shift a centre by a pixel, so a small offset is allowed. The
        // Manhattan length adds both axes: an offset of 1,1 passes and 2,1 fails.
        QVERIFY2(offCentre.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        // Option buttons group by frame.
        QCOMPARE(f.control(QStringLiteral("optHave1"))->parentWidget(),
                 f.control(QStringLiteral("Frame1")));
        QCOMPARE(f.control(QStringLiteral("optLookup2"))->parentWidget(),
                 f.control(QStringLiteral("Frame4")));
    }

    void controlPlaces_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("twips");
        // The row name doubles as the object name that controlPlaces() looks up, so it must match
        // the control exactly. Rectangles are x, y, width and height relative to the container,
        // not to the window.
        const auto place = [](const char* name, const char* container, QRect twips) {
            QTest::newRow(name) << QString::fromLatin1(container) << twips;
        };
        // The separator's lines are one pixel high.
        place("Line1_0", "client", {0, 0, 5685, 15});
        // At 15 twips a pixel, 10 twips is two thirds of a pixel and has to land on row 1, where
        // windowFrame() expects white.
        place("Line1_1", "client", {0, 10, 5685, 15});
        place("Frame1", "client", {240, 240, 3375, 1815});
        place("optHave0", "Frame1", {120, 360, 255, 255});
        place("Label1_0", "Frame1", {480, 375, 2775, 240});
        place("optHave1", "Frame1", {120, 720, 255, 255});
        place("Label1_1", "Frame1", {480, 750, 2655, 405});
        place("cmdConditions", "Frame1", {1800, 1320, 1215, 255});
        place("Frame4", "client", {840, 2280, 2175, 1780});
        place("optLookup0", "Frame4", {240, 300, 255, 315});
        place("Label4_0", "Frame4", {540, 345, 1335, 255});
        place("optLookup1", "Frame4", {240, 660, 255, 255});
        place("Label4_1", "Frame4", {540, 690, 1335, 255});
        place("optLookup2", "Frame4", {240, 1020, 255, 255});
        place("Label4_2", "Frame4", {540, 1020, 1335, 255});
        // A fourth option a row below, and the frame and everything under it a row lower.
        place("optLookup3", "Frame4", {240, 1380, 255, 255});
        place("Label4_3", "Frame4", {540, 1380, 1575, 255});
        // The line that tells what Find found, and under it everything that much lower.
        place("lblFindResult", "client", {240, 4200, 3375, 735});
        // The result label ends at 4200 + 735 = 4935, so buttons at 5100 clear it by 165 twips, or
        // 11 pixels. Moving the label means moving the three buttons and lblMoreAt with it.
        place("cmdFind", "client", {120, 5100, 1095, 375});
        place("cmdOK", "client", {1320, 5100, 1095, 375});
        place("cmdCancel", "client", {2520, 5100, 1095, 375});
        place("lblMoreAt", "client", {1560, 5580, 2355, 255});
    }

    // Every control at its place in twips, in its container.
    void controlPlaces()
    {
        QFETCH(QString, container);
        QFETCH(QRect, twips);
        f.start(fourContacts(), std::nullopt);
        QWidget* control = f.control(QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(control->parentWidget()->objectName(), container);
        // Expected pixels come from the shared twips conversion, so its rounding applies here as
        // well, and the comparison is exact with no tolerance.
        QCOMPARE(control->geometry(),
                 ui::rectFromTwips(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    void accessibleNames()
    {
        f.start(fourContacts(), std::nullopt);
        for (auto* widget : f.form().findChildren<QWidget*>()) {
            // The focus policy is a set of bits: StrongFocus and WheelFocus contain TabFocus, so a
            // mask is needed where an equality test would miss them.
            if (widget->focusPolicy() & Qt::TabFocus)
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
        // QWidget::accessibleName() returns what was explicitly set, not the button's text, so
        // even plain buttons need a name. The option buttons are small squares whose captions are
        // separate labels, which makes the name their only description.
        const struct {
            const char* control;
            const char* name;
        } expected[] = {
            {"optHave0", "Contacts with Sales/Opportunities"},
            {"optHave1", "Contacts with Sales/Opportunities that meet certain conditions"},
            {"optLookup0", "Replace lookup"},
            {"optLookup1", "Add to lookup"},
            {"optLookup2", "Narrow lookup"},
            {"optLookup3", "Remove from lookup"},
            {"cmdConditions", "Conditions..."},
            {"cmdFind", "Find"},
            {"cmdOK", "OK"},
            {"cmdCancel", "Cancel"},
        };
        for (const auto& [name, accessible] : expected)
            QCOMPARE(f.control(name)->accessibleName(), QString::fromUtf8(accessible));
    }

    void captionsFitTheirPlaces()
    {
        f.start(fourContacts(), std::nullopt);
        for (const auto* name : {"Label1_0", "Label4_0", "Label4_1", "Label4_2", "Label4_3",
                                 "lblMoreAt"}) {
            auto* label = f.control<QLabel>(name);
            // Text widths depend on the font, so the measurements below mean something just for
            // this family. QFontInfo reports the font really in use, whereas QFont would give the
            // one asked for.
            QVERIFY2(QFontInfo(label->font()).family().startsWith(QStringLiteral("DejaVu")),
                     qPrintable(QFontInfo(label->font()).family()));
            QVERIFY2(label->sizeHint().width() <= label->width(), name);
            QVERIFY2(label->sizeHint().height() <= label->height(), name);
        }
        // A word-wrapped label can trade width for height, so its size hint proves little; what
        // counts is the height its text needs at the width it has.
        auto* wrapped = f.control<QLabel>(QStringLiteral("Label1_1"));
        QVERIFY(wrapped->heightForWidth(wrapped->width()) <= wrapped->height());
        for (const auto* name : {"cmdConditions", "cmdFind", "cmdOK", "cmdCancel"}) {
            auto* button = f.control<QPushButton>(name);
            const QFontMetrics metrics(button->font());
            // The ampersand marks the shortcut key and is not drawn as text, so it is taken out of
            // a copy before measuring. Eight pixels are kept for the button's edges: cmdConditions
            // is 1215 twips, or 81 pixels, which leaves 73 for its caption.
            QVERIFY2(metrics.horizontalAdvance(button->text().remove('&')) + 8 <= button->width(),
                     name);
            QVERIFY2(metrics.height() <= button->height(), name);
        }
        for (const auto* name : {"Frame1", "Frame4"}) {
            auto* frame = f.control<QGroupBox>(name);
            // The title shares the top line with the frame's border, so 16 pixels are held back;
            // Frame4, at 145 pixels, leaves 129 for its title.
            QVERIFY2(QFontMetrics(frame->font()).horizontalAdvance(frame->title()) + 16 <=
                         frame->width(),
                     name);
        }
    }

private:
    // QtTest runs all the tests on one object of this class, so this fixture outlives each of them
    // and depends on init() and cleanup() to separate them.
    Form1Fixture f;
};

// The moc include that follows has to stay, because a Q_OBJECT class declared in a source file
// needs its generated code compiled into that same file.
ORVALEN_TEST_GUI_MAIN(TestForm1Dialog)
#include "tst_Form1Dialog.moc"
