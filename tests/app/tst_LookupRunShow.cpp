#include "app/HostObjects.h"
#include "app/LookupRun.h"
#include "host/Fault.h"

#include "QtSampleContent.h"
#include "TestFiles.h"
#include "TestHost.h"
#include "TestMain.h"

#include <string>

using namespace sample;

// The show of a run whose host changed between the reading of the sales and the show: the user
// is never left with a view that the fault does not tell of.
class TestLookupRunShow : public QObject {
    Q_OBJECT

private slots:
    void aHostChangedUnderTheRun_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("mentioned");
        QTest::addColumn<bool>("viewShown");
        // Caught before the host changes anything.
        QTest::newRow("database closed") << "close" << "No database is open in the host" << false;
        // The host refuses the lookup in the view it has opened, and the fault says so.
        QTest::newRow("another database opened")
            << "open another" << QString::fromStdString("Unknown contact ID \"" + P + "\"")
            << true;
        QTest::newRow("a contact deleted")
            << "delete" << QString::fromStdString("Unknown contact ID \"" + Q + "\"") << true;
    }

    void aHostChangedUnderTheRun()
    {
        QFETCH(QString, change);
        QFETCH(QString, mentioned);
        QFETCH(bool, viewShown);
        TestHost host(contentWith({P, Q, R}, {P, Q, R}));
        const TestHost other(contentWith({S}, {S}));
        app::setHostConnector(host.connector());
        app::LookupRun run;
        QVERIFY(run.attach());
        run.load([] { return std::string(); });
        const conditions::IdString found =
            run.collectAllContacts(conditions::LookupMode::Replace, conditions::unmonitored())
                .contactIds;
        QCOMPARE(found.ids(), (Ids{P, Q, R}));

        if (change == "close")
            host.closeDatabase();
        else if (change == "open another")
            host.session().open(other.databaseFile());
        else {
            // The run's database objects hold a read of the file, which no one changes while
            // they are there; the show needs only the application's.
            run.releaseSalesTable();
            run.releaseDatabase();
            runSql(host.databaseFile(), ("DELETE FROM contacts WHERE id = '" + Q + "'").c_str());
        }

        std::string description;
        try {
            run.show(found);
            QFAIL("the show did not fault");
        } catch (const host::Fault& fault) {
            QCOMPARE(fault.number(), host::Fault::HostCallFailed);
            description = fault.description();
        }
        QVERIFY2(description.find(mentioned.toStdString()) != std::string::npos,
                 description.c_str());
        const std::string emptyView = "the host now shows a new, empty contact view";
        QCOMPARE(description.find(emptyView) != std::string::npos, viewShown);
        QCOMPARE(run.hasBegunShowing(), viewShown);
        const auto state = host.state();
        if (viewShown) {
            QCOMPARE(state.views.size(), std::size_t(1));
            QVERIFY(state.views[0].contacts.empty());
            QCOMPARE(state.commands, std::vector<int>{701});
        } else {
            QVERIFY(state.views.empty());
            QVERIFY(state.commands.empty());
        }
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestLookupRunShow)
#include "tst_LookupRunShow.moc"
