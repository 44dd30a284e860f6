/*
 * Checks how the editor dialog is built and arranged: the position and parent of its controls, the
 * window's size and buttons, which controls a chosen field shows and enables, the Tab order, and
 * what a screen reader is told. Two tests run from tables, one row per control or per panel and
 * kind of field; the others walk the form's child widgets or a short list of names. Each test
 * attaches the fixture and opens a new editor before it looks at anything. Object names and the
 * "Tag" property tie the expectations to the widgets, so renaming a control or changing its tag
 * means changing the tables here.
 */
#include "Form2Fixture.h"

#include "TestMain.h"
#include "ui/Twips.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

struct Expected {
    QStringList shown;
    QStringList hidden;
    QStringList disabled;
};

// What a screen reader reads as the control's name.
QString readAloud(QWidget* control)
{
    // Qt may have no accessible interface for an object. The empty string returned then fails the
    // comparison for any label that has a text.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

Q_DECLARE_METATYPE(QRect)

// The editor as it is laid out: its window, every control's place, the tag scheme, the keyboard.
class TestForm2Layout : public QObject {
    Q_OBJECT

private slots:
    void init() { f.init(); }
    void cleanup() { f.cleanup(); }

    void controlPlaces_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("twips");
        // The row's tag is the control's object name, which controlPlaces() reads back to find the
        // control, so it must match exactly. The rectangle is x, y, width and height in twips,
        // counted from the container and not from the window.
        const auto place = [](const char* name, const char* container, QRect twips) {
            QTest::newRow(name) << QString::fromLatin1(container) << twips;
        };
        place("Label1_0", "Form2", {360, 360, 735, 615});
        place("Frame2", "Form2", {1320, 240, 3255, 975});
        place("cmbMain0", "Frame2", {360, 360, 2295, 315});
        place("Label1_1", "Form2", {4920, 360, 735, 615});
        place("Frame1", "Form2", {5880, 240, 3255, 975});
        place("cmbMain1", "Frame1", {360, 360, 2295, 315});
        place("Frame3_0", "Form2", {240, 1320, 4335, 2415});
        place("Frame3_1", "Form2", {4800, 1320, 4335, 2415});
        place("CheckCondition2", "Form2", {600, 3840, 255, 255});
        place("lbl2ndCondition", "Form2", {915, 3870, 2055, 255});
        place("cmdDone", "Form2", {3480, 3960, 1095, 375});
        place("cmdCancel", "Form2", {4800, 3960, 1095, 375});
        place("lblMoreAt", "Form2", {7080, 4320, 2355, 210});
        place("Label2_0", "Frame3_0", {360, 360, 3615, 255});
        place("Label2_1", "Frame3_1", {360, 360, 3615, 255});
        place("lstMainCriteria0", "Frame3_0", {360, 600, 3015, 1035});
        place("lstMainCriteria1", "Frame3_1", {360, 600, 3015, 1035});
        place("optOr0", "Frame3_0", {3600, 720, 255, 255});
        place("optOr1", "Frame3_1", {3600, 720, 255, 255});
        place("lblOr0", "Frame3_0", {3840, 735, 255, 255});
        // The panels are not exact copies of each other. This label stands at 3850, 740 and lblOr0
        // at 3840, 735; the "And" options and their labels differ too, so one panel's numbers
        // cannot be derived from the other's.
        place("lblOr1", "Frame3_1", {3850, 740, 255, 255});
        place("optAnd0", "Frame3_0", {3600, 1010, 255, 255});
        place("optAnd1", "Frame3_1", {3600, 960, 255, 255});
        place("lblAnd0", "Frame3_0", {3850, 1030, 375, 255});
        place("lblAnd1", "Frame3_1", {3840, 960, 375, 255});
        // The controls for lists, numbers and dates share the same area of the frame, and the
        // chosen field decides which are visible. This label, from 480 to 735, overlaps the list
        // that starts at 600, and txtValueMin0 and DTPicker1_0 both start at 1200, 450.
        place("lblValue0", "Frame3_0", {360, 480, 855, 255});
        place("lblValue1", "Frame3_0", {360, 840, 495, 255});
        // The numbering of these labels runs on across the panels: 0 and 1 belong to the first, 2
        // and 3 to the second, so the last digit is not the slot here.
        place("lblValue2", "Frame3_1", {360, 480, 855, 255});
        place("lblValue3", "Frame3_1", {360, 840, 495, 255});
        place("txtValueMin0", "Frame3_0", {1200, 450, 975, 285});
        place("txtValueMin1", "Frame3_1", {1200, 450, 975, 285});
        place("txtValueMax0", "Frame3_0", {1200, 840, 975, 285});
        place("txtValueMax1", "Frame3_1", {1200, 840, 975, 285});
        place("Label3_0", "Frame3_0", {1200, 1200, 1215, 255});
        place("Label3_1", "Frame3_1", {1200, 1200, 1215, 255});
        place("DTPicker1_0", "Frame3_0", {1200, 450, 1335, 295});
        place("DTPicker1_1", "Frame3_1", {1200, 450, 1335, 295});
        place("DTPicker2_0", "Frame3_0", {1200, 840, 1335, 300});
        place("DTPicker2_1", "Frame3_1", {1200, 840, 1335, 300});
        place("lblExplanation0", "Frame3_0", {360, 1800, 3615, 495});
        place("lblExplanation1", "Frame3_1", {360, 1800, 3615, 495});
    }

    void controlPlaces()
    {
        QFETCH(QString, container);
        QFETCH(QRect, twips);
        f.attach();
        f.open();
        QWidget* control = f.control(QString::fromLatin1(QTest::currentDataTag()));
        // The parent is checked before the geometry, because geometry() is relative to the parent
        // and the same numbers in another frame would mean another place.
        QCOMPARE(control->parentWidget()->objectName(), container);
        // The expected rectangle goes through the conversion in ui/Twips.h, so the table can stay
        // in twips and rounding to pixels is done in one place.
        QCOMPARE(control->geometry(),
                 ui::rectFromTwips(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    void window()
    {
        f.attach();
        auto& form = f.open();
        // The frame around the window is known only once the window system has shown it, and the
        // centring check below measures that frame.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Define conditions"));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form.size(), QSize(625, 302));
        // Equal minimum and maximum sizes mean that the user cannot resize the window, on which
        // the fixed places of the controls rely.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        // The frame with its title bar is centred, not just the client area, and within the part
        // of the screen that is free of panels and docks.
        const QPoint offCentre =
            form.frameGeometry().center() - form.screen()->availableGeometry().center();
        // Centres are whole pixels, so halving an odd or even span can leave a difference of one.
        // An offset of 1,0 passes; 1,1 adds up to 2 and fails.
        QVERIFY2(offCentre.manhattanLength() <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        // Option buttons group by panel.
        QCOMPARE(f.control("optAnd0")->parentWidget(), f.control("Frame3_0"));
        QCOMPARE(f.control("optOr1")->parentWidget(), f.control("Frame3_1"));
        // A push button in a QDialog is autoDefault unless told otherwise, and Enter in a bound
        // box would then press one. Both properties have to be off for Enter to leave the dialog
        // open.
        for (auto* button : form.findChildren<QPushButton*>()) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
    }

    void tagScheme_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("disabled");

        // These belong to the choice between "Or" and "And". They appear in the disabled column of
        // each first-panel row, also where they are hidden, because hiding a control does not
        // disable it and the two states are checked separately.
        const QStringList firstMode{"optOr0", "lblOr0", "optAnd0", "lblAnd0", "lblExplanation0"};
        const QStringList firstList{"Label2_0", "lstMainCriteria0"};
        const QStringList firstNumeric{"lblValue0", "lblValue1", "txtValueMin0", "txtValueMax0",
                                       "Label3_0"};
        const QStringList firstDate{"lblValue0", "lblValue1", "DTPicker1_0", "DTPicker2_0"};
        QTest::newRow("first, list") << 0 << "Types" << firstList + firstMode
                                     << QStringList{"lblValue0", "lblValue1", "txtValueMin0",
                                                    "txtValueMax0", "Label3_0", "DTPicker1_0",
                                                    "DTPicker2_0"}
                                     << firstMode;
        // With a date or numeric field the first panel hides its explanation along with the mode
        // controls, whereas the second panel keeps lblExplanation1 visible for every kind.
        QTest::newRow("first, date")
            << 0 << "Forecasted Close Dates" << firstDate
            << firstList + firstMode + QStringList{"txtValueMin0", "txtValueMax0", "Label3_0"}
            << firstMode;
        QTest::newRow("first, numeric")
            << 0 << "Units" << firstNumeric
            << firstList + firstMode + QStringList{"DTPicker1_0", "DTPicker2_0"} << firstMode;

        // The check box is set, so that only the tag scheme disables anything in the panel.
        const QStringList secondMode{"optOr1", "lblOr1"};
        const QStringList secondList{"Label2_1", "lstMainCriteria1"};
        // The second panel has "And" controls that stay hidden and disabled, so they are added to
        // both columns in each of its rows.
        const QStringList secondNeverShown{"optAnd1", "lblAnd1"};
        // These stay visible whatever the kind of field. Some carry a tag without the digit 1, as
        // Frame3_1 does with "2", so the test finds them only by being named here.
        const QStringList secondAlways{"Frame1", "cmbMain1", "Frame3_1", "lblExplanation1"};
        QTest::newRow("second, list")
            << 1 << "Competitors" << secondList + secondMode + secondAlways
            << secondNeverShown + QStringList{"lblValue2", "lblValue3", "txtValueMin1",
                                              "txtValueMax1", "Label3_1", "DTPicker1_1",
                                              "DTPicker2_1"}
            << secondMode + secondNeverShown;
        QTest::newRow("second, date")
            << 1 << "Forecasted Close Dates"
            << QStringList{"lblValue2", "lblValue3", "DTPicker1_1", "DTPicker2_1"} + secondAlways
            << secondList + secondMode + secondNeverShown +
                   QStringList{"txtValueMin1", "txtValueMax1", "Label3_1"}
            << secondMode + secondNeverShown;
        QTest::newRow("second, numeric")
            << 1 << "Amounts"
            << QStringList{"lblValue2", "lblValue3", "txtValueMin1", "txtValueMax1", "Label3_1"} +
                   secondAlways
            << secondList + secondMode + secondNeverShown +
                   QStringList{"DTPicker1_1", "DTPicker2_1"}
            << secondMode + secondNeverShown;
    }

    // Each kind shows its own controls in the panel and hides the others'; the several-items
    // controls start disabled; the other panel stays as it was.
    void tagScheme()
    {
        QFETCH(int, slot);
        QFETCH(QString, field);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, disabled);
        f.attach();
        auto& form = f.open();
        f.click("CheckCondition2");
        // Both panels start on a list; a numeric field in the other one must stay untouched.
        f.chooseField(1 - slot, "Probabilities");
        // Several entries selected first, so that the layout has something to disable.
        f.chooseField(slot, "Products");
        // The order matters: entries can be selected only while a list field is chosen, and the
        // field under test must come after, so that its layout has enabled mode controls to turn
        // off.
        f.selectEntries(slot, {"Widget", "Gadget"});
        f.chooseField(slot, field);

        QStringList wrong;
        for (QWidget* control : form.findChildren<QWidget*>()) {
            const QString name = control->objectName();
            const QString tag = control->property("Tag").toString();
            // A control counts as part of the panel if its tag contains the slot's digit or if the
            // row names it. For slot 1 the tag "1numeric1date2" matches by its digit, while
            // optAnd1 has no tag at all and gets in by name.
            const bool inPanel = tag.contains(QString::number(slot)) || shown.contains(name) ||
                                 hidden.contains(name);
            if (!inPanel)
                continue;
            // A control of the panel that is missing from the hidden column is expected to be
            // visible, so a newly tagged control has to be entered in the table wherever it is
            // hidden. isHidden() asks for the control's own state, whether or not its parents are
            // on screen.
            if (control->isHidden() != hidden.contains(name))
                wrong << name + (control->isHidden() ? " hidden" : " shown");
            // Equal values are the error here: enabled although listed as disabled, or disabled
            // although not listed. The names are gathered, so that one run reports every deviation
            // and not only the first.
            if (control->isEnabledTo(&form) == disabled.contains(name))
                wrong << name + (control->isEnabledTo(&form) ? " enabled" : " disabled");
        }
        // The loop above walks the widgets that exist and would pass over a listed name that has
        // none, so each listed name is looked up as well.
        for (const auto& name : shown + hidden)
            f.control(name);
        QCOMPARE(wrong, QStringList());
        // The other panel keeps its numeric layout.
        const QString other = QString::number(1 - slot);
        // The other panel was put on Probabilities before this one changed. Its bound box still
        // visible and its list still hidden show that the layout reached only its own panel.
        QVERIFY(!f.control(QStringLiteral("txtValueMin") + other)->isHidden());
        QVERIFY(f.control(QStringLiteral("lstMainCriteria") + other)->isHidden());
    }

    void tags()
    {
        f.attach();
        auto& form = f.open();
        QStringList untagged;
        for (auto* control : form.findChildren<QWidget*>()) {
            const QString tag = control->property("Tag").toString();
            // Widgets without a name and those prefixed qt_ are internal parts that Qt creates
            // inside its own controls, such as the line edit of a date box, and are not part of
            // the scheme.
            if (tag.isEmpty() && !control->objectName().isEmpty() &&
                !control->objectName().startsWith(QStringLiteral("qt_")))
                untagged << control->objectName();
        }
        // findChildren returns widgets in the order of the object tree, so the names are sorted to
        // make the comparison independent of it. The sort is case-sensitive and puts capitals
        // first, which is why Label1_1 precedes cmbMain0 in the expected list.
        untagged.sort();
        QCOMPARE(untagged, (QStringList{"CheckCondition2", "Frame2", "Frame3_0", "Label1_0",
                                        "Label1_1", "cmbMain0", "cmdCancel", "cmdDone",
                                        "lbl2ndCondition", "lblAnd1", "lblMoreAt", "optAnd1"}));
        // One tag can name several kinds: this label serves both the numeric and the date layout.
        QCOMPARE(f.control("lblValue2")->property("Tag").toString(),
                 QStringLiteral("1numeric1date2"));
        QCOMPARE(f.control("optOr1")->property("Tag").toString(), QStringLiteral("1listmulti"));
        QCOMPARE(f.control("Frame3_1")->property("Tag").toString(), QStringLiteral("2"));
    }

    // First panel, second panel, the check box, Done, Cancel; hidden controls are passed over.
    void keyboardOrder()
    {
        f.attach();
        // A list field in the first panel and a numeric one in the second, so that the walk passes
        // through both layouts.
        storeFieldSettings("Products", "Amounts");
        f.open();
        // Without this click the second panel would be disabled, and Tab would skip its field box
        // and bound boxes.
        f.click("CheckCondition2");
        f.activate();
        f.control("cmbMain0")->setFocus();
        QStringList visited{QApplication::focusWidget()->objectName()};
        // Eight steps from the first field box give nine names, and the last is cmbMain0 again,
        // which shows that the order closes into a ring. The mode options do not appear, as no
        // entry is selected and they are therefore disabled.
        for (int i = 0; i < 8; ++i) {
            // The key goes to whichever widget holds the focus at that moment, so each step
            // continues from where the last one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"cmbMain0", "lstMainCriteria0", "cmbMain1", "txtValueMin1",
                                       "txtValueMax1", "CheckCondition2", "cmdDone", "cmdCancel",
                                       "cmbMain0"}));
    }

    void accessibleNames()
    {
        f.attach();
        auto& form = f.open();
        f.click("CheckCondition2");
        for (auto* widget : form.findChildren<QWidget*>()) {
            // Covers every widget that Tab can reach, so a control added later without an
            // accessible name fails here even if nobody adds it to the table below.
            if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().startsWith("qt_"))
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
        // The bound boxes and date boxes show no caption of their own, so their names repeat the
        // labels beside them. The list's name is its heading without the colon, here for Products,
        // the field that an editor without stored settings starts with.
        const struct {
            const char* control;
            const char* name;
        } expected[] = {
            {"cmbMain0", "Choose a field for the first condition"},
            {"cmbMain1", "Choose a field for the second condition"},
            {"lstMainCriteria0", "Select one or more Products"},
            {"optOr0", "Or"},
            {"optAnd0", "And"},
            {"txtValueMin0", "Between"},
            {"txtValueMax0", "And (blank = no max.)"},
            {"DTPicker1_1", "Between"},
            {"DTPicker2_1", "And"},
            {"CheckCondition2", "Apply a second condition"},
            {"cmdDone", "Done"},
            {"cmdCancel", "Cancel"},
        };
        for (const auto& [name, accessible] : expected)
            QCOMPARE(f.control(name)->accessibleName(), QString::fromUtf8(accessible));
        // The list's name contains the field, so it has to be set again at each choice; a name
        // given once at the start would still say Products.
        f.chooseField(0, "Sales Stages");
        QCOMPARE(f.control("lstMainCriteria0")->accessibleName(),
                 QStringLiteral("Select one or more Sales Stages"));
    }

    // A screen reader reads every label as it shows now, after the choices changed their texts.
    void labelsAreReadAsShown()
    {
        f.attach();
        auto& form = f.open();
        // Two entries are selected so that lblAnd0 is enabled and the click on it changes the
        // explanation.
        f.selectEntries(0, {"gizmo", "Gadget"});
        f.click("lblAnd0");
        f.click("CheckCondition2");
        f.chooseField(1, "Types");
        QCOMPARE(readAloud(f.control("lblExplanation0")),
                 QStringLiteral("Contacts with Sales/Opportunities for ALL of the selected items "
                                "will be included."));
        QCOMPARE(readAloud(f.control("Label2_1")), QStringLiteral("Select one or more Types :"));
        // Qt reads a label's accessible name if it has one and its text otherwise. A fixed name on
        // a label whose text changes would go stale, and this loop would catch it.
        for (auto* label : form.findChildren<QLabel*>())
            QCOMPARE(readAloud(label), label->text());
    }

    void captionsFitTheirPlaces()
    {
        f.attach();
        f.open();
        for (const auto* name : {"Label1_0", "Label1_1", "lbl2ndCondition", "lblMoreAt", "lblOr0",
                                 "lblAnd0", "lblValue0", "lblValue1", "Label3_0", "Label2_0"}) {
            auto* label = f.control<QLabel>(name);
            // The label's size is fixed by its place in the layout, while the hint follows the
            // font and the text, so a larger font or a longer caption fails here before it is cut
            // off on screen.
            QVERIFY2(label->sizeHint().width() <= label->width(), name);
            QVERIFY2(label->sizeHint().height() <= label->height(), name);
        }
        QVERIFY(f.control<QLabel>("Label1_0")->font().bold());
        // pixelSize() returns -1 for a font sized in points, so this also requires the heading's
        // font to be set in pixels.
        QVERIFY(f.control<QLabel>("Label1_0")->font().pixelSize() >= 30);
        f.click("lblAnd0");
        for (const auto* name : {"lblExplanation0", "lblExplanation1"}) {
            auto* wrapped = f.control<QLabel>(name);
            // A wrapped text has no single natural size, so the question is how tall it becomes at
            // the width it is given.
            QVERIFY2(wrapped->heightForWidth(wrapped->width()) <= wrapped->height(), name);
        }
        // Each frame's title where the style draws it: whole, and inside the frame.
        for (const auto* name : {"Frame1", "Frame2", "Frame3_0", "Frame3_1"}) {
            auto* frame = f.control<QGroupBox>(name);
            QStyleOptionGroupBox option;
            // Takes over the frame's rectangle, font metrics and state, but not its title or the
            // parts to draw. Those are set by hand below, as the style needs the text to work out
            // how wide the title's place is.
            option.initFrom(frame);
            option.text = frame->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, frame);
            // The style may reserve less room than the title needs, so its rectangle is compared
            // with the measured width of the text.
            QVERIFY2(title.width() >=
                         QFontMetrics(frame->font()).horizontalAdvance(frame->title()),
                     name);
            // QRect::right() is the last pixel inside, left + width - 1, so a title may end
            // exactly at the frame's edge and still pass.
            QVERIFY2(title.left() >= 0 && title.right() < frame->width(), name);
        }
    }

private:
    Form2Fixture f;
};

ORVALEN_TEST_GUI_MAIN(TestForm2Layout)
#include "tst_Form2Layout.moc"
