#include "Form1Fixture.h"
#include "Form2Fixture.h"

#include "TestMain.h"

#include "SampleData.h"
#include "conditions/ConditionSet.h"
#include "ui/RunProgress.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressDialog>
#include <QSet>
#include <QThread>

#include <chrono>

namespace {

// The demo's content, as `cmhost demo` makes it.
const host::DatabaseContent& demoContent()
{
    static const host::DatabaseContent content =
        sampledata::SampleData::generate(sampledata::SampleParameters{});
    return content;
}

// Where the pictures go: the folder that ORVALEN_PICTURES names, else one that goes with the
// test, which then only checks that every dialog can be drawn.
QString pictureFolder()
{
    const QString named = qEnvironmentVariable("ORVALEN_PICTURES");
    if (!named.isEmpty())
        return named;
    static QTemporaryDir scratch;
    return scratch.path();
}

// The distinct colours of `image`, up to `most`.
int coloursOf(const QImage& image, int most)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height() && seen.size() < most; ++y) {
        for (int x = 0; x < image.width() && seen.size() < most; ++x)
            seen.insert(image.pixel(x, y));
    }
    return int(seen.size());
}

} // namespace

// Pictures of the dialogs for the README, drawn from the real widgets offscreen over the demo
// content: scripts/dialog-pictures writes them into docs/. Each must come out drawn: the size of
// its dialog, with its frames, texts and controls in more than a few colours.
class TestDialogPictures : public QObject {
    Q_OBJECT

    std::optional<Form1Fixture> m_main;
    std::optional<Form2Fixture> m_editor;

    void save(QWidget& dialog, const QString& name)
    {
        QApplication::processEvents();
        const QImage picture = dialog.grab().toImage();
        QVERIFY2(!picture.isNull(), qPrintable(name));
        QCOMPARE(picture.size(), dialog.size() * dialog.devicePixelRatio());
        QVERIFY2(coloursOf(picture, 16) >= 16, qPrintable(name + " is hardly drawn"));
        QVERIFY(QDir().mkpath(pictureFolder()));
        const QString file = QDir(pictureFolder()).filePath(name);
        QVERIFY2(picture.save(file, "PNG"), qPrintable(file));
    }

private slots:
    void init()
    {
        m_main.emplace();
        m_editor.emplace();
    }

    void cleanup()
    {
        m_main->cleanup();
        m_editor->cleanup();
        m_main.reset();
        m_editor.reset();
    }

    // Conditions defined, their lookup to be added to a current one of 40 contacts, and what Find
    // tells of it.
    void mainDialog()
    {
        m_main->init();
        Ids current;
        for (std::size_t i = 0; i < 40; ++i)
            current.push_back(demoContent().contacts.at(i).id);
        m_main->start(demoContent(), current);
        m_main->perform(QStringLiteral("Label1_1"));
        m_main->form().setConditionsEditor([](QWidget*) {
            conditions::ConditionSet& set = conditions::conditionSet();
            set.strCondField[0] = "Products";
            set.strCondItems[0] = {"Sales Suite"};
            set.booCondMatchAny[0] = true;
        });
        m_main->click(QStringLiteral("cmdConditions"));
        m_main->click(QStringLiteral("Label4_1"));
        m_main->click(QStringLiteral("cmdFind"));
        QVERIFY2(m_main->form().findChild<QLabel*>(QStringLiteral("lblFindResult"))
                     ->text()
                     .contains(QStringLiteral("already in the current lookup")),
                 "Find told nothing");
        save(m_main->form(), QStringLiteral("main-dialog.png"));
    }

    // The first condition on products, two of them chosen (after "<<Empty>>").
    void editorWithAList()
    {
        m_editor->init();
        m_editor->attach(demoContent());
        auto& form = m_editor->open();
        m_editor->chooseField(0, QStringLiteral("Products"));
        const QStringList entries = m_editor->entries(0);
        QVERIFY(entries.size() >= 4);
        m_editor->selectEntries(0, {entries[1], entries[3]});
        save(form, QStringLiteral("condition-editor-list.png"));
    }

    // The products above, then a second condition on the forecasted close dates of a quarter.
    void editorWithADateRange()
    {
        m_editor->init();
        m_editor->attach(demoContent());
        auto& form = m_editor->open();
        m_editor->chooseField(0, QStringLiteral("Products"));
        m_editor->selectEntries(0, {m_editor->entries(0).value(1)});
        m_editor->click(QStringLiteral("CheckCondition2"));
        m_editor->chooseField(1, QStringLiteral("Forecasted Close Dates"));
        m_editor->control<QDateTimeEdit>(QStringLiteral("DTPicker1_1"))->setDate(QDate(2024, 4, 1));
        m_editor->control<QDateTimeEdit>(QStringLiteral("DTPicker2_1"))->setDate(QDate(2024, 6, 30));
        save(form, QStringLiteral("condition-editor-dates.png"));
    }

    // The run's progress over the main dialog, a quarter of a second into reading the sales.
    void progressDialog()
    {
        m_main->init();
        m_main->start(demoContent(), std::nullopt);
        ui::RunProgress progress(&m_main->form(), std::chrono::milliseconds(0));
        conditions::RunMonitor& monitor = progress;
        monitor.passStarted("Reading sales/opportunity records");
        for (int record = 0; record < 256; ++record)
            monitor.recordRead();
        QThread::msleep(300);
        for (int record = 0; record < 512; ++record)
            monitor.recordRead();
        auto* dialog = m_main->form().findChild<QProgressDialog*>(QStringLiteral("runProgress"));
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        save(*dialog, QStringLiteral("progress-dialog.png"));
    }
};

ORVALEN_TEST_GUI_MAIN(TestDialogPictures)
#include "tst_DialogPictures.moc"
