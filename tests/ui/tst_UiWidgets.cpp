/*
 * Tests the input boxes, lists, progress bar, date picker and layout arithmetic that the dialogs
 * share, each built directly in a test slot. A slot ending in _data fills a table, and Qt Test
 * runs the slot of the same name without that ending once per row, which reads its columns with
 * QFETCH. The slots pass nothing on through members, but they share the process's clipboard,
 * application font and tool tip. Where drawing, focus or frames matter, the window has to be
 * exposed or active before anything is measured, so those slots show it and wait first.
 */
#include "ui/BusyBar.h"
#include "ui/DatePicker.h"
#include "ui/DigitsLineEdit.h"
#include "ui/FormControls.h"
#include "ui/SortedListItem.h"
#include "ui/TextScale.h"
#include "ui/Twips.h"
#include "ui/WindowPlacement.h"

#include "TestMain.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

// The widgets the dialogs share, on their own.
class TestUiWidgets : public QObject {
    Q_OBJECT

private slots:
    // Typing is filtered key by key: the letter and the comma drop out and the digits around them
    // stay. Pasted text is treated differently, and is taken or refused as a whole.
    void digitsBoxTyping()
    {
        ui::DigitsLineEdit box;
        QTest::keyClicks(&box, QStringLiteral("12a,5"));
        QCOMPARE(box.text(), QStringLiteral("125"));
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Minus,
                               Qt::Key_Plus, Qt::Key_Period})
            QTest::keyClick(&box, key);
        // QTest sends these keys with the characters they type, so the space and the signs have to
        // be turned away as text, not just as key codes.
        QCOMPARE(box.text(), QStringLiteral("125"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QStringLiteral("12"));
        // Keys that type nothing work as usual.
        QTest::keyClick(&box, Qt::Key_Home);
        // Home has put the cursor before the 1 of "12", so Delete takes the 1 and leaves "2".
        QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(box.text(), QStringLiteral("2"));
        // Digits of other scripts are no ASCII digits.
        for (const QString& typed :
             {QStringLiteral("٣"), QStringLiteral("３"), QStringLiteral("9")})
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, typed, Qt::NoModifier);
        // The cursor is still at the start, so the one accepted character, the ASCII 9, lands
        // before the 2. The other two count as digits in Unicode, so a check by QChar::isDigit
        // would let them in.
        QCOMPARE(box.text(), QStringLiteral("92"));
    }

    // Enter never leaves the box: a dialog around it presses no button.
    void digitsBoxKeepsEnter()
    {
        QDialog dialog;
        auto* box = new ui::DigitsLineEdit(&dialog);
        bool returnPressed = false;
        // The line edit emits this signal while handling Return itself, so the flag stays false
        // only if the key never gets that far.
        connect(box, &QLineEdit::returnPressed, this, [&] { returnPressed = true; });
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!returnPressed);
        // Esc is the dialog's.
        dialog.show();
        // Escape goes to the box, which must leave it unhandled: only then does it travel up to
        // the dialog, whose own key handling rejects and hides it.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    void digitsBoxPasteAndDrop_data()
    {
        // Every box starts with "7" and the cursor behind it. Accepted text is appended, so "125"
        // gives "7125"; refused text leaves "7". Filtering instead of refusing would show up at
        // once, as "1,000" would give "71000".
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("result");
        QTest::newRow("digits") << "125" << "7125";
        QTest::newRow("a letter") << "1a" << "7";
        QTest::newRow("a leading space") << " 12" << "7";
        QTest::newRow("a sign") << "-5" << "7";
        QTest::newRow("a thousands separator") << "1,000" << "7";
        QTest::newRow("a decimal point") << "1.5" << "7";
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢") << "7";
        QTest::newRow("full-width digits") << QStringLiteral("１２") << "7";
        // Nothing is trimmed first: a line break at the end costs the two good digits before it as
        // well.
        QTest::newRow("a line break") << "12\n" << "7";
    }

    // Whatever does not consist of ASCII digits is refused as a whole.
    void digitsBoxPasteAndDrop()
    {
        QFETCH(QString, incoming);
        QFETCH(QString, result);

        // The same text comes in by three routes, each into a fresh box, so that one result cannot
        // hide another.
        ui::DigitsLineEdit pasted;
        pasted.setText(QStringLiteral("7"));
        QApplication::clipboard()->setText(incoming);
        pasted.setFocus();
        pasted.paste();
        QCOMPARE(pasted.text(), result);

        // An input method delivers its text in a commit event without any key press, so a filter
        // on keys alone would miss it.
        ui::DigitsLineEdit composed;
        composed.setText(QStringLiteral("7"));
        QInputMethodEvent commit;
        commit.setCommitString(incoming);
        QApplication::sendEvent(&composed, &commit);
        QCOMPARE(composed.text(), result);

        // Pastes what the first block put on the clipboard, so that block has to run before this
        // one.
        ui::DigitsLineEdit byShortcut;
        byShortcut.setText(QStringLiteral("7"));
        QTest::keyClick(&byShortcut, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(byShortcut.text(), result);
    }

    void sortedListOrder()
    {
        QListWidget list;
        // With sorting on, the list places items by comparing them with each other, so the order
        // read back below is that of SortedListItem's comparison.
        list.setSortingEnabled(true);
        for (const auto* text : {"widget", "Widget", "<<Empty>>", "gizmo", "Gadget", "WIDGET"})
            list.addItem(new ui::SortedListItem(QString::fromUtf8(text)));
        QStringList shown;
        for (int row = 0; row < list.count(); ++row)
            shown << list.item(row)->text();
        // Case is ignored first, which puts "gizmo" before "WIDGET"; by character codes alone
        // every capital would come before it. Entries equal but for case then follow their codes,
        // capitals first: "WIDGET", "Widget", "widget".
        QCOMPARE(shown,
                 (QStringList{"<<Empty>>", "Gadget", "gizmo", "WIDGET", "Widget", "widget"}));
    }

    // A selection that the user cannot see is no selection: also while another control has the
    // focus, and in a palette whose inactive selection is the window's colour (as Windows' is),
    // the selected entry is drawn as with the focus, clearly apart from the list's base.
    void selectionShowsWithoutTheFocus_data()
    {
        QTest::addColumn<QString>("style");
        // One row for each style this Qt installation offers, so the rows differ between
        // platforms.
        for (const QString& style : QStyleFactory::keys())
            QTest::newRow(qPrintable(style)) << style;
    }
    void selectionShowsWithoutTheFocus()
    {
        QFETCH(QString, style);
        // setStyle does not take ownership. The style is declared before the window so that it is
        // destroyed after the widgets that draw with it.
        const std::unique_ptr<QStyle> drawing(QStyleFactory::create(style));
        QWidget window;
        window.resize(200, 140);
        QPalette palette = drawing->standardPalette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         palette.color(QPalette::Inactive, QPalette::Window));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::Text));
        window.setPalette(palette);
        auto* list = ui::controls::sortedListBox("list", "List", QRect(0, 0, 150, 100), &window);
        auto* other = new QLineEdit(&window);
        other->setGeometry(0, 110, 150, 20);
        // A style set on a widget does not reach its children, so the list, its viewport and the
        // line edit each get it.
        for (QWidget* widget : {static_cast<QWidget*>(list), list->viewport(),
                                static_cast<QWidget*>(other)})
            widget->setStyle(drawing.get());
        for (const auto* text : {"Gadget", "Widget", "Zeppelin"})
            list->addItem(new ui::SortedListItem(QString::fromUtf8(text)));
        list->item(1)->setSelected(true);
        window.show();
        window.activateWindow();
        // Without an active window no widget gets the keyboard focus, and the focused colour below
        // could not be taken.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Right of the text, in the middle of the row: the selection's colour or the base's.
        const auto colourIn = [list](int row) {
            const QRect place = list->visualItemRect(list->item(row));
            return list->viewport()->grab().toImage().pixelColor(place.right() - 6,
                                                                 place.center().y());
        };
        // The colour with the focus is taken first as the reference, then the focus moves to the
        // line edit and the same row is read again.
        list->setFocus();
        QVERIFY(QTest::qWaitFor([list] { return list->hasFocus(); }));
        const QColor focused = colourIn(1);
        other->setFocus();
        QVERIFY(QTest::qWaitFor([other] { return other->hasFocus(); }));
        const QColor selected = colourIn(1);
        // Row 2 is not selected and gives the plain base. Comparing only the two selected colours
        // would also pass if neither stood out.
        const QColor base = colourIn(2);
        QCOMPARE(selected, focused);
        // The largest difference in any one channel counts. On a white base, a selection of 240,
        // 240, 240 is only 15 apart and fails; 0, 120, 215 is 255 apart in red and passes.
        const int apart = std::max({std::abs(selected.red() - base.red()),
                                    std::abs(selected.green() - base.green()),
                                    std::abs(selected.blue() - base.blue())});
        QVERIFY2(apart >= 40, qPrintable(QString("selection %1 on base %2")
                                             .arg(selected.name(), base.name())));
    }

    void busyBarMoves_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString& style : QStyleFactory::keys())
            QTest::newRow(qPrintable(style)) << style;
    }

    // A bar for work of unknown length shows, in every style, a block in the highlight's colour
    // that is somewhere else a moment later: the person sees that the run is alive.
    void busyBarMoves()
    {
        QFETCH(QString, style);
        const std::unique_ptr<QStyle> drawing(QStyleFactory::create(style));
        ui::BusyBar bar;
        bar.setStyle(drawing.get());
        bar.setPalette(drawing->standardPalette());
        // Equal minimum and maximum of 0 put a QProgressBar into its busy state, with no
        // percentage to show.
        bar.setRange(0, 0);
        bar.resize(240, 24);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        const QColor highlight = bar.palette().color(QPalette::Active, QPalette::Highlight);
        QList<int> blockStarts;
        // Six pictures with 150 ms between them cover at least 750 ms of movement.
        for (int moment = 0; moment < 6; ++moment) {
            const QImage image = bar.grab().toImage();
            const int middle = image.height() / 2;
            int start = -1;
            int width = 0;
            for (int x = 0; x < image.width(); ++x) {
                // Only the exact highlight colour counts, so blended or shaded edge pixels are
                // left out of both start and width.
                if (image.pixelColor(x, middle) != highlight)
                    continue;
                if (start < 0)
                    start = x;
                ++width;
            }
            // Checked in every picture: the block may move, but it may not vanish or shrink to a
            // sliver in between.
            QVERIFY2(width >= 8, qPrintable(QStringLiteral("%1 pixels of the highlight at %2 ms")
                                                .arg(width)
                                                .arg(moment * 150)));
            blockStarts << start;
            QTest::qWait(150);
        }
        // adjacent_find with not_equal_to looks for the first two neighbours that differ. Starts
        // of 0, 0, 24 pass on the second pair; six equal starts reach the end and fail.
        QVERIFY2(std::adjacent_find(blockStarts.begin(), blockStarts.end(), std::not_equal_to<>())
                     != blockStarts.end(),
                 qPrintable(QStringLiteral("the block stayed at %1").arg(blockStarts.first())));
    }

    // A long entry is cut short to the list's width, its whole text in its tool tip; no
    // horizontal scroll bar takes a row's room.
    void longEntriesFitTheList()
    {
        QWidget window;
        auto* list = ui::controls::sortedListBox("list", "List", QRect(0, 0, 120, 100), &window);
        const QString longText =
            QStringLiteral("Widget Professional Edition with the extended service contract");
        for (const QString& text : {QStringLiteral("Gadget"), longText})
            list->addItem(new ui::SortedListItem(text));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        // A hidden bar could still let the keyboard or wheel scroll sideways; a maximum of 0
        // leaves nothing to scroll to.
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        const QRect longRow = list->visualItemRect(list->item(1));
        QVERIFY(longRow.right() < list->viewport()->width());

        // Sends the help event straight to the viewport, in place of hovering and waiting, and
        // returns the tip then showing, or an empty string if there is none.
        const auto toolTipAt = [list](int row) {
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list->viewport(), &event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // The short entry is asked first, while no tip is up that could be mistaken for its own.
        QCOMPARE(toolTipAt(0), QString());
        QCOMPARE(toolTipAt(1), longText);
        // An entry that shows whole takes the long one's tip away.
        toolTipAt(0);
        // QToolTip hides with a short delay, so this polls instead of checking once.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void datePickerShowsTheDateOnly()
    {
        ui::DatePicker picker;
        QVERIFY(picker.calendarPopup());
        QVERIFY(picker.displayedSections() & QDateTimeEdit::YearSection);
        QVERIFY(!(picker.displayedSections() & QDateTimeEdit::HourSection));
        QVERIFY(picker.displayFormat().contains(QStringLiteral("yyyy")));
        // The time it is given stays in its value.
        const QDateTime morning(QDate(2024, 2, 10), QTime(9, 30, 15));
        picker.setDateTime(morning);
        // The seconds are compared too, although the picker shows no time at all: what is hidden
        // must not be cut from the value.
        QCOMPARE(picker.dateTime(), morning);
        QVERIFY(!picker.text().contains(QStringLiteral("9:30")));
        // A day picked keeps the time of day.
        picker.setDate(QDate(2024, 2, 29));
        // Setting the date alone must not reset the time to midnight. The day is 29 February of a
        // leap year, so it is valid.
        QCOMPARE(picker.dateTime(), QDateTime(QDate(2024, 2, 29), QTime(9, 30, 15)));
    }

    void centredFramePosition_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        // Half the room left over on each side: (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350.
        // In the next row the frame counts too: (1000 - 210) / 2 = 395, and (800 - 135) / 2 =
        // 332.5 is cut to 332.
        QTest::newRow("no frame") << QSize(200, 100) << QMargins() << QRect(0, 0, 1000, 800)
                                  << QPoint(400, 350);
        // A title bar of 30 and borders of 5: the frame's box is 210 x 135.
        QTest::newRow("title bar") << QSize(200, 100) << QMargins(5, 30, 5, 5)
                                   << QRect(0, 0, 1000, 800) << QPoint(395, 332);
        // The same offsets, 395 and 332, added to the area's corner: 1920 + 395 = 2315 and 40 +
        // 332 = 372. This is the case of a second screen or a taskbar at the top.
        QTest::newRow("area off the origin")
            << QSize(200, 100) << QMargins(5, 30, 5, 5) << QRect(1920, 40, 1000, 800)
            << QPoint(2315, 372);
    }

    void centredFramePosition()
    {
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        const QPoint corner = ui::centredFramePosition(client, frame, area);
        QCOMPARE(corner, expected);
        // The client area sits half the title bar below the middle, not in it.
        const QRect outer(corner, client.grownBy(frame));
        // An odd remainder cannot be split evenly in whole pixels, so the centres may be one pixel
        // apart.
        QVERIFY((outer.center() - area.center()).manhattanLength() <= 1);
    }

    void centresAWindowWithItsFrame()
    {
        QDialog window;
        window.setFixedSize(300, 120);
        // Called before the window is shown, when its frame may not exist yet; the position is
        // measured only once the window is exposed with its real frame.
        ui::centreOnScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint offCentre =
            window.frameGeometry().center() - window.screen()->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    }

    void textScale_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<double>("dotsPerInch");
        QTest::addColumn<double>("expected");
        // The expected values are the text's height in pixels, points * dpi / 72, over the
        // designed 12, and never below 1. 12 pt at 96 dpi is 16 pixels, so 4/3; 8 pt is 10.67
        // pixels, which would give 0.89 and is held at 1.
        const auto points = [](double size) {
            QFont font;
            font.setPointSizeF(size);
            return font;
        };
        // A font set in pixels has no point size (pointSizeF gives -1), so its height is used
        // directly: 18 / 12 = 1.5.
        QFont pixels;
        pixels.setPixelSize(18);
        QTest::newRow("9 pt at 96 dpi, as designed") << points(9) << 96.0 << 1.0;
        QTest::newRow("12 pt at 96 dpi") << points(12) << 96.0 << 4.0 / 3;
        QTest::newRow("9 pt at 144 dpi") << points(9) << 144.0 << 1.5;
        QTest::newRow("16 pt at 120 dpi") << points(16) << 120.0 << 16 * 120 / 72.0 / 12;
        QTest::newRow("18 pixels, whatever the dpi") << pixels << 144.0 << 1.5;
        QTest::newRow("smaller text: as designed") << points(8) << 96.0 << 1.0;
    }

    void textScale()
    {
        QFETCH(QFont, font);
        QFETCH(double, dotsPerInch);
        QFETCH(double, expected);
        // QCOMPARE compares doubles with a tolerance, so quotients such as 4/3 need not match to
        // the last bit.
        QCOMPARE(ui::textScaleFor(font, dotsPerInch), expected);
    }

    // Font sizes of the designed forms follow the user's text, never past their places.
    void scaledPixelSizes()
    {
        const QFont original = QApplication::font();
        // A failed QCOMPARE returns from the slot at once; the guard still puts the application
        // font back for the slots after it.
        const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
        QFont font = original;
        // The point size is derived from this screen's resolution, so the scale is 1.25 wherever
        // the test runs.
        const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
        // 15 pixels of text: 1.25 times the designed 12.
        font.setPointSizeF(15 * 72 / dpi);
        QApplication::setFont(font);
        // 10 * 1.25 = 12.5 is rounded down, so that the text does not outgrow its place.
        QCOMPARE(ui::scaledPixelSize(10), 12);
        QCOMPARE(ui::scaledPixelSize(40), 50);
        // 15 twips make one designed pixel: 255 twips are 17 pixels, and 17 * 1.25 = 21.25 gives
        // 21. In the rectangle below, 120 and 360 twips are 8 and 24 pixels, scaled to 10 and 30.
        QCOMPARE(ui::pixelsFromTwips(255), 21);
        QCOMPARE(ui::rectFromTwips(120, 360, 255, 255), QRect(10, 30, 21, 21));
    }

    // An option drawn without a caption keeps the whole of the style's circle or box, also where
    // its place is smaller; a place large enough stays as it is.
    void optionsHoldTheirIndicators()
    {
        QWidget frame;
        auto* small = ui::controls::optionButton("small", QRect(20, 20, 8, 9), &frame);
        auto* box = ui::controls::checkBox("box", QRect(20, 20, 8, 9), &frame);
        auto* large = ui::controls::optionButton("large", QRect(20, 20, 40, 40), &frame);
        QCOMPARE(large->geometry(), QRect(20, 20, 40, 40));
        // Each option is paired with the style element that measures its own kind of indicator.
        const struct {
            QAbstractButton* option;
            QStyle::SubElement indicator;
        } options[] = {{small, QStyle::SE_RadioButtonIndicator},
                       {box, QStyle::SE_CheckBoxIndicator}};
        for (const auto& [option, indicator] : options) {
            // initFrom copies the widget's rectangle and state, so the style answers in the
            // widget's own coordinates. That is why the result is held against rect() and not
            // geometry().
            QStyleOptionButton style;
            style.initFrom(option);
            const QRect drawn = option->style()->subElementRect(indicator, &style, option);
            QVERIFY2(option->rect().contains(drawn), qPrintable(option->objectName()));
            // Grown about the place's centre.
            QVERIFY((option->geometry().center() - QPoint(24, 24)).manhattanLength() <= 1);
        }
    }
};

// Q_OBJECT stands in a .cpp file here, so the code moc generates has to be included after the
// class is complete.
ORVALEN_TEST_GUI_MAIN(TestUiWidgets)
#include "tst_UiWidgets.moc"
