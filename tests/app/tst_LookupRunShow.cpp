#include "app/HostObjects.h"
#include "app/LookupRun.h"
#include "host/Fault.h"
#include "host/RecordingHost.h"

#include "QtSampleContent.h"
#include "TestFiles.h"
#include "TestHost.h"
#include "TestMain.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

using namespace sample;

namespace {

using ShowResult = app::LookupRun::ShowResult;

const std::string EmptyView = "; the host now shows a new, empty contact view";
const std::string UnknownView = "; the host has opened a new contact view, and what it shows is "
                                "not known";

} // namespace

Q_DECLARE_METATYPE(std::optional<ShowResult>)

// The show of a run whose host changed between the reading of the sales and the show, the change
// made just before a chosen call of the show: the host shows the people the run found, or is left
// as it was and the run says why, or the fault says what the host shows.
class TestLookupRunShow : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { app::setHostConnector(nullptr); }

    void aHostChangedUnderTheRun_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("beforeCall");
        // The show's result, or nothing for a fault.
        QTest::addColumn<std::optional<ShowResult>>("result");
        // For a fault: part of its text, and how it ends.
        QTest::addColumn<QString>("mentioned");
        QTest::addColumn<QString>("ending");
        // The views the host then has, and whether it received the command before them.
        QTest::addColumn<int>("views");
        QTest::addColumn<bool>("commanded");

        const auto leftAsItWas = [](const char* name, const char* change, ShowResult result) {
            QTest::newRow(name) << change << "Command" << std::optional(result) << QString()
                                << QString() << 0 << false;
        };
        leftAsItWas("closed before the show", "close", ShowResult::DatabaseClosed);
        // Every stand-in database numbers its contacts alike: the other one has P, Q and R too.
        leftAsItWas("another database before the show", "open another",
                    ShowResult::AnotherDatabaseOpen);
        leftAsItWas("a copy before the show", "open a copy", ShowResult::AnotherDatabaseOpen);
#ifndef _WIN32
        // Symbolic links need a privilege on Windows that a user does not have.
        QTest::newRow("the same database opened again, by a link")
            << "open again" << "Command" << std::optional(ShowResult::Shown) << QString()
            << QString() << 1 << true;
#endif

        // Once the view is open, the host's refusals leave it empty.
        QTest::newRow("another database before the lookup")
            << "open another" << "CreateLookup" << std::optional<ShowResult>()
            << "The host has another database open" << QString::fromStdString(EmptyView) << 1
            << true;
        QTest::newRow("closed before the lookup")
            << "close" << "CreateLookup" << std::optional<ShowResult>()
            << "No database is open in the host" << QString::fromStdString(EmptyView) << 1 << true;
        QTest::newRow("a contact deleted")
            << "delete" << "CreateLookup" << std::optional<ShowResult>()
            << QString::fromStdString("Unknown contact ID \"" + Q + "\"")
            << QString::fromStdString(EmptyView) << 1 << true;
        // A host that is gone refused nothing that it named: what it shows is not known.
        QTest::newRow("the host quit before the lookup")
            << "quit" << "CreateLookup" << std::optional<ShowResult>()
            << "The host is not running" << QString::fromStdString(UnknownView) << 1 << true;
    }

    void aHostChangedUnderTheRun()
    {
        QFETCH(QString, change);
        QFETCH(QString, beforeCall);
        QFETCH(std::optional<ShowResult>, result);
        QFETCH(QString, mentioned);
        QFETCH(QString, ending);
        QFETCH(int, views);
        QFETCH(bool, commanded);
        TestHost host(contentWith({P, Q, R}, {P, Q, R}));
        const TestHost other(contentWith({P, Q, R}, {P}));

        std::function<void()> makeChange;
        if (change == "close")
            makeChange = [&host] { host.closeDatabase(); };
        else if (change == "open another")
            makeChange = [&] { host.session().open(other.databaseFile()); };
        else if (change == "open a copy")
            makeChange = [&host] {
                std::filesystem::copy_file(host.databaseFile(), host.path("copy.sqlite"));
                host.session().open(host.path("copy.sqlite"));
            };
        else if (change == "open again")
            makeChange = [&host] {
                std::filesystem::create_symlink(host.databaseFile(), host.path("link.sqlite"));
                host.session().open(host.path("link.sqlite"));
            };
        else if (change == "delete")
            makeChange = [&host] {
                runSql(host.databaseFile(),
                       ("DELETE FROM contacts WHERE id = '" + Q + "'").c_str());
            };
        else
            makeChange = [&host] { host.quit(); };
        const auto check = [&](const std::string&, const std::string& member) {
            if (member == beforeCall.toStdString())
                makeChange();
        };
        app::setHostConnector(std::make_shared<host::RecordingHost>(
            host.connector(), std::make_shared<host::CallLog>(), check));

        app::LookupRun run;
        QVERIFY(run.attach());
        run.load([] { return std::string(); });
        const conditions::IdString found =
            run.collectAllContacts(conditions::LookupMode::Replace, conditions::unmonitored())
                .contactIds;
        QCOMPARE(found.ids(), (Ids{P, Q, R}));
        // The run's database objects hold a read of the file, which no one writes while they are
        // there; the show needs only the application's.
        run.releaseSalesTable();
        if (change == "delete")
            run.releaseDatabase();

        std::string description;
        std::optional<ShowResult> shown;
        try {
            shown = run.show(found);
        } catch (const host::Fault& fault) {
            QCOMPARE(fault.number(), host::Fault::HostCallFailed);
            description = fault.description();
        }
        QCOMPARE(shown, result);
        if (!result) {
            QVERIFY2(description.find(mentioned.toStdString()) != std::string::npos,
                     description.c_str());
            QVERIFY2(description.ends_with(ending.toStdString()), description.c_str());
        }
        QCOMPARE(run.hasBegunShowing(), commanded);

        if (change == "quit")
            return; // a host that quit forgets its views
        const auto state = host.state();
        QCOMPARE(int(state.views.size()), views);
        QCOMPARE(state.commands, commanded ? std::vector<int>{701} : std::vector<int>{});
        if (views == 1) {
            const Ids expected = result == ShowResult::Shown ? Ids{P, Q, R} : Ids{};
            QCOMPARE(state.views[0].contacts, expected);
        }
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestLookupRunShow)
#include "tst_LookupRunShow.moc"
