#include "ui/FaultReport.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramEnd.h"

#include "ProgramRecorder.h"
#include "StandardErrorCapture.h"
#include "TestMain.h"

#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <new>
#include <optional>
#include <stdexcept>

using namespace ui;

Q_DECLARE_METATYPE(std::string)

// The seams every way out of the dialogs passes through: the program's end, message boxes and the
// fault report.
class TestFaultReport : public QObject {
    Q_OBJECT

    std::optional<ProgramRecorder> m_program;

    const QList<MessageBoxRequest>& boxes() const { return m_program->boxes(); }
    const QList<int>& endings() const { return m_program->ends(); }

private slots:
    void init() { m_program.emplace(); }
    void cleanup() { m_program.reset(); }

    void programEndKeepsTheFirstStatus()
    {
        QVERIFY(!ProgramEnd::ended());
        ProgramEnd::end(1);
        ProgramEnd::end(0);
        QCOMPARE(ProgramEnd::status(), std::optional<int>(1));
        QCOMPARE(endings(), (QList<int>{1, 1}));
        ProgramEnd::reset();
        QVERIFY(!ProgramEnd::ended());
    }

    // Without a handler the windows go and the event loop is left with the status.
    void programEndLeavesTheEventLoop()
    {
        ProgramEnd::setHandler(nullptr);
        QWidget window;
        window.show();
        QTimer::singleShot(0, [] { ProgramEnd::end(3); });
        const int result = QCoreApplication::exec();
        QCOMPARE(result, 3);
        QCOMPARE(ProgramEnd::status(), std::optional<int>(3));
        QVERIFY(!window.isVisible());
    }

    void faultReport_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<std::string>("description");
        QTest::addColumn<std::string>("hint");
        QTest::addColumn<QString>("text");
        QTest::newRow("host not running")
            << 429 << std::string("Can't create object") << std::string()
            << QString("Run-time error '429':\n\nCan't create object");
        // What to change comes after the run-time's own words, in the box as on standard error.
        QTest::newRow("host not running, and where its names are set")
            << 429 << std::string("ActiveX component can't create object")
            << std::string("The host was looked for as A.APP and A.DB; other names are set in "
                           "HKEY_CURRENT_USER\\Software\\Orvalen\\Orvalen\\Host.")
            << QString("Run-time error '429':\n\nActiveX component can't create object\nThe host "
                       "was looked for as A.APP and A.DB; other names are set in "
                       "HKEY_CURRENT_USER\\Software\\Orvalen\\Orvalen\\Host.");
        // The names come from the settings, which another program can have written.
        QTest::newRow("a host name from the settings with an escape sequence")
            << 429 << std::string("ActiveX component can't create object")
            << std::string("The host was looked for as \x1B[31mA.APP and A.DB\xC2\x9B; other "
                           "names are set in /home/ann/.config/Orvalen/Orvalen.conf, group [Host].")
            << QString("Run-time error '429':\n\nActiveX component can't create object\nThe host "
                       "was looked for as \\x1B[31mA.APP and A.DB\\u009B; other names are set "
                       "in /home/ann/.config/Orvalen/Orvalen.conf, group [Host].");
        QTest::newRow("markup stays text")
            << 440 << std::string("<b>Unknown</b> contact") << std::string()
            << QString("Run-time error '440':\n\n<b>Unknown</b> contact");
    }

    void faultReport()
    {
        QFETCH(int, number);
        QFETCH(std::string, description);
        QFETCH(std::string, hint);
        QFETCH(QString, text);
        StandardErrorCapture standardError;
        reportFault(host::Fault(number, description, hint));
        // The same text on standard error, for a start from a terminal or a log.
        QCOMPARE(standardError.finish(), text.toLocal8Bit() + '\n');
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, text);
        QCOMPARE(boxes()[0].title, QString("Orvalen"));
        QCOMPARE(boxes()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(endings(), QList<int>{1});
    }

    void otherExceptionsGetANumber_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("out of memory") << 0 << QString("Run-time error '7':\n\nOut of memory");
        QTest::newRow("anything else")
            << 1 << QString("Run-time error '51':\n\nInternal error: no slot 5");
    }

    void otherExceptionsGetANumber()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        try {
            if (kind == 0)
                throw std::bad_alloc();
            throw std::out_of_range("no slot 5");
        } catch (...) {
            reportCurrentException();
        }
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, text);
        QCOMPARE(ProgramEnd::status(), std::optional<int>(1));
    }

    void guardedHandlerReportsItsFault()
    {
        bool ranOn = false;
        auto handler = guarded([&ranOn](int value) {
            if (value > 0)
                throw host::Fault(host::Fault::HostCallFailed, "The host refused");
            ranOn = true;
        });
        handler(0);
        QVERIFY(ranOn);
        QVERIFY(boxes().empty());
        handler(1);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, QString("Run-time error '440':\n\nThe host refused"));
        QCOMPARE(endings(), QList<int>{1});
    }

    // The fault box runs an event loop of its own: while it shows, the program counts as ended
    // and no handler runs, so nothing acts on a program that is going.
    void faultBoxShowsWithTheProgramEnding()
    {
        std::optional<bool> endedAtTheBox;
        bool handlerRan = false;
        m_program->setBoxNote([&] {
            endedAtTheBox = ProgramEnd::ended();
            guarded([&handlerRan] { handlerRan = true; })();
        });
        reportFault(host::Fault(host::Fault::HostCallFailed, "The host refused"));
        QCOMPARE(endedAtTheBox, std::optional<bool>(true));
        QVERIFY(!handlerRan);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(endings(), QList<int>{1});
    }

    void guardedHandlerReportsWhateverItThrows()
    {
        guarded([] { throw 42; })();
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text,
                 QString("Run-time error '51':\n\nInternal error: unknown exception"));
        QCOMPARE(endings(), QList<int>{1});
    }

    // Once the program has ended, input that was queued before the end reaches no handler, and
    // a handler that would fault reports nothing more.
    void guardedHandlersDoNothingOnceTheProgramHasEnded()
    {
        bool ranAfterTheEnd = false;
        QTimer::singleShot(0, guarded([] { ProgramEnd::end(0); }));
        QTimer::singleShot(0, guarded([&ranAfterTheEnd] { ranAfterTheEnd = true; }));
        QTimer::singleShot(0, guarded([] { throw host::Fault(host::Fault::HostCallFailed, "x"); }));
        // The recorded end leaves no event loop: this test leaves it once the queue is through.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        QVERIFY(!ranAfterTheEnd);
        QVERIFY(boxes().empty());
        QCOMPARE(endings(), QList<int>{0});
    }

    // A real box, closed by the person with Enter: plain text, title, buttons and icon as asked.
    void realBoxShowsPlainText()
    {
        MessageBoxes::setResponder(nullptr);
        QString shownText;
        QString shownTitle;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::Critical;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            shownText = box->text();
            shownTitle = box->windowTitle();
            format = box->textFormat();
            icon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const auto answer =
            MessageBoxes::show({"<i>not italic</i>", "Title", QMessageBox::NoIcon, QMessageBox::Ok});
        QCOMPARE(answer, QMessageBox::Ok);
        QCOMPARE(shownText, QString("<i>not italic</i>"));
        QCOMPARE(shownTitle, QString("Title"));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(icon, QMessageBox::NoIcon);
    }
};

ORVALEN_TEST_GUI_MAIN(TestFaultReport)
#include "tst_FaultReport.moc"
