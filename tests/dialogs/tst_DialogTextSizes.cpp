#include "Form1Fixture.h"
#include "Form2Fixture.h"

#include "TestMain.h"

#include "conditions/ConditionSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

#include <cmath>

namespace {

// The separator under the main dialog's menu bar runs past the window's right edge, as designed.
bool runsPastTheEdge(const QWidget* control)
{
    return control->objectName().startsWith(QStringLiteral("Line1_"));
}

QString describe(const QWidget* control, const QString& problem)
{
    return control->objectName() + QStringLiteral(": ") + problem;
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// A single line of `text` in `control`'s own font fits `room`.
void checkLine(const QWidget* control, const QString& text, QRect room, QStringList& problems)
{
    const QSize needed = control->fontMetrics().size(Qt::TextSingleLine, text);
    if (needed.width() > room.width() || needed.height() > room.height())
        problems << describe(control, QStringLiteral("\"%1\" needs %2 in %3")
                                          .arg(text, sizeText(needed), sizeText(room.size())));
}

void checkLabel(const QLabel* label, QStringList& problems)
{
    const QRect room = label->contentsRect();
    if (!label->wordWrap()) {
        checkLine(label, label->text(), room, problems);
        return;
    }
    const QRect needed = label->fontMetrics().boundingRect(
        QRect(0, 0, room.width(), QWIDGETSIZE_MAX), Qt::TextWordWrap, label->text());
    if (needed.width() > room.width() || needed.height() > room.height())
        problems << describe(label, QStringLiteral("wrapped text needs %1 in %2")
                                        .arg(sizeText(needed.size()), sizeText(room.size())));
}

void checkButton(const QPushButton* button, QStringList& problems)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    checkLine(button, QString(button->text()).remove(QLatin1Char('&')), contents, problems);
}

void checkFrameTitle(const QGroupBox* frame, QStringList& problems)
{
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, frame);
    // The style sizes the title by the text's ink, as it draws it.
    const QSize needed = frame->fontMetrics().boundingRect(frame->title()).size();
    if (needed.width() > title.width() || needed.height() > title.height())
        problems << describe(frame, QStringLiteral("\"%1\" needs %2 in %3")
                                        .arg(frame->title(), sizeText(needed),
                                             sizeText(title.size())));
    if (!frame->rect().contains(title))
        problems << describe(frame, QStringLiteral("title outside the frame"));
}

// The circle or box that the style draws for an option drawn without a caption.
void checkIndicator(const QAbstractButton* option, QStyle::SubElement indicator,
                    QStringList& problems)
{
    QStyleOptionButton style;
    style.initFrom(option);
    const QRect drawn = option->style()->subElementRect(indicator, &style, option);
    if (!option->rect().contains(drawn))
        problems << describe(option, QStringLiteral("indicator %1 in a box of %2")
                                         .arg(sizeText(drawn.size()), sizeText(option->size())));
}

// Every field name in the drop-down, as the closed box shows the chosen one.
void checkDropDown(const QComboBox* box, QStringList& problems)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    option.frame = true;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    for (int i = 0; i < box->count(); ++i)
        checkLine(box, box->itemText(i), field, problems);
}

// The text of a box, where the box draws it: from a small margin on, cut at the edges of the room
// that the style leaves inside the frame (the date picker's is its inner line).
void checkLineEdit(const QLineEdit* edit, QStringList& problems)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
    constexpr int TextMargin = 2;
    const QRect room = edit->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                           .adjusted(TextMargin, 0, 0, 0);
    const QRect ink = edit->fontMetrics().boundingRect(edit->text());
    if (ink.width() > room.width() || edit->fontMetrics().height() > room.height())
        problems << describe(edit, QStringLiteral("\"%1\" needs %2 in %3")
                                       .arg(edit->text(), sizeText(ink.size()),
                                            sizeText(room.size())));
}

void checkCaption(const QWidget* control, QStringList& problems)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        checkLabel(label, problems);
    else if (const auto* button = qobject_cast<const QPushButton*>(control))
        checkButton(button, problems);
    else if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        checkFrameTitle(frame, problems);
    else if (const auto* option = qobject_cast<const QRadioButton*>(control))
        checkIndicator(option, QStyle::SE_RadioButtonIndicator, problems);
    else if (const auto* checkBox = qobject_cast<const QCheckBox*>(control))
        checkIndicator(checkBox, QStyle::SE_CheckBoxIndicator, problems);
    else if (const auto* box = qobject_cast<const QComboBox*>(control))
        checkDropDown(box, problems);
    else if (const auto* date = qobject_cast<const QDateTimeEdit*>(control))
        checkLineEdit(date->findChild<QLineEdit*>(), problems);
    else if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        checkLineEdit(edit, problems);
}

// Where `control` draws: a label's text lies where its alignment puts it, and may leave part of the
// label's box empty, even past the window's edge; every other control fills its box.
QRect drawnPart(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    if (label == nullptr)
        return control->rect();
    const QRect room = label->contentsRect();
    const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QSize text =
        label->fontMetrics()
            .boundingRect(QRect(0, 0, room.width(), QWIDGETSIZE_MAX), flags, label->text())
            .size();
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, room);
}

// Every control of `window` that shows: its caption whole inside it, and what it draws inside
// its container and inside the window.
QStringList misfits(QWidget* window)
{
    QStringList problems;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")) ||
            !control->isVisibleTo(window) || runsPastTheEdge(control))
            continue;
        checkCaption(control, problems);
        const QRect drawn = drawnPart(control);
        const QRect inContainer = drawn.translated(control->pos());
        if (!control->parentWidget()->rect().contains(inContainer))
            problems << describe(control, QStringLiteral("outside its container"));
        const QRect inWindow = drawn.translated(control->mapTo(window, QPoint()));
        if (!window->rect().contains(inWindow))
            problems << describe(control, QStringLiteral("outside the window"));
    }
    return problems;
}

// The user's text in pixels, as the test asks for it: `points` at the screen's fonts' dots per
// inch.
double userTextPixels(double points)
{
    return points * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72.0;
}

// The forms were made for 12-pixel text; they never shrink.
double expectedScale(double points)
{
    return std::max(1.0, userTextPixels(points) / 12.0);
}

} // namespace

// The main dialog and the condition editor at the user's text sizes (9, 12 and 16 point), at the
// font resolution and scaling that the environment sets (see CMakeLists.txt): every caption whole
// inside its control, every control inside its window, the forms grown with the text.
class TestDialogTextSizes : public QObject {
    Q_OBJECT

    std::optional<Form1Fixture> m_main;
    std::optional<Form2Fixture> m_editor;
    QFont m_applicationFont;

    void useTextSize(double points)
    {
        QFont font = m_applicationFont;
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }

private slots:
    // The environment took effect: otherwise every variant would test the same.
    void initTestCase()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int fontDpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
        if (fontDpi != 0) {
            QCOMPARE(screen->logicalDotsPerInchY(), qreal(fontDpi));
            QCOMPARE(screen->devicePixelRatio(), 1.0);
        }
        const QByteArray scaling = qgetenv("QT_SCALE_FACTOR");
        if (!scaling.isEmpty())
            QCOMPARE(screen->devicePixelRatio(), scaling.toDouble());
        m_applicationFont = QApplication::font();
    }

    void init()
    {
        m_main.emplace();
        m_editor.emplace();
        m_main->init();
        m_editor->init();
    }

    void cleanup()
    {
        m_editor->cleanup();
        m_main->cleanup();
        m_editor.reset();
        m_main.reset();
        QApplication::setFont(m_applicationFont);
    }

    void mainDialog_data()
    {
        QTest::addColumn<double>("points");
        for (double points : {9.0, 12.0, 16.0})
            QTest::addRow("%g pt", points) << points;
    }

    void mainDialog()
    {
        QFETCH(double, points);
        useTextSize(points);
        m_main->start(fourContacts(), std::nullopt);
        lookup::Form1& form = m_main->form();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const double scale = expectedScale(points);
        QCOMPARE(form.font().pixelSize(), int(std::floor(10 * scale + 1e-9)));
        QCOMPARE(form.centralWidget()->size(),
                 QSize(int(std::lround(3885 * scale / 15)), int(std::lround(5805 * scale / 15))));
        QCOMPARE(misfits(&form).join("; "), QString());
        // Conditions... enabled, as it is drawn then.
        m_main->click(QStringLiteral("Label1_1"));
        QCOMPARE(misfits(&form).join("; "), QString());
        // What Find tells, in the mode with the most to tell.
        m_main->click(QStringLiteral("Label1_0"));
        m_main->click(QStringLiteral("Label4_3"));
        m_main->click(QStringLiteral("cmdFind"));
        QVERIFY(!m_main->control<QLabel>(QStringLiteral("lblFindResult"))->text().isEmpty());
        QCOMPARE(misfits(&form).join("; "), QString());
    }

    void editor_data() { mainDialog_data(); }

    // Each panel on every field, and the longer explanation of "And".
    void editor()
    {
        QFETCH(double, points);
        useTextSize(points);
        m_editor->attach();
        editor::Form2& form = m_editor->open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const double scale = expectedScale(points);
        QCOMPARE(form.font().pixelSize(), int(std::floor(10 * scale + 1e-9)));
        QCOMPARE(form.size(),
                 QSize(int(std::lround(9375 * scale / 15)), int(std::lround(4530 * scale / 15))));
        m_editor->click(QStringLiteral("CheckCondition2"));
        for (const auto& condition : conditions::ConditionFields) {
            const QString field = QString::fromUtf8(condition.name.data(), qsizetype(condition.name.size()));
            for (int slot = 0; slot < 2; ++slot) {
                m_editor->chooseField(slot, field);
                // The list's caption names every field, also where it is hidden.
                auto* listCaption = m_editor->control<QLabel>(QStringLiteral("Label2_%1").arg(slot));
                QCOMPARE(listCaption->text(),
                         QStringLiteral("Select one or more ") + field + QStringLiteral(" :"));
                QStringList problems = misfits(&form);
                checkLabel(listCaption, problems);
                QVERIFY2(problems.isEmpty(), qPrintable(field + ": " + problems.join("; ")));
            }
        }
        m_editor->chooseField(0, QStringLiteral("Products"));
        m_editor->selectEntries(0, {QStringLiteral("Widget"), QStringLiteral("Gadget")});
        m_editor->click(QStringLiteral("lblAnd0"));
        QCOMPARE(misfits(&form).join("; "), QString());
    }
};

ORVALEN_TEST_GUI_MAIN(TestDialogTextSizes)
#include "tst_DialogTextSizes.moc"
