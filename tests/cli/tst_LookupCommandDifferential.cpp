#include "LookupSamples.h"
#include "OrvalenProcess.h"
#include "RandomLookups.h"
#include "ReferenceLookup.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "host/cmhost/Session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <filesystem>

// The engine's randomized comparison with the plain reference, once through the real program: each
// drawn table as the user's host database, each drawn condition set as a conditions file.
class TestLookupCommandDifferential : public QObject {
    Q_OBJECT

private slots:
    void theCommandAgreesWithTheReference()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path files = folder.path().toStdU16String();
        const QString conditionsFile = folder.filePath(QStringLiteral("conditions.json"));
        // Of this seed's first twenty lookups, eleven find contacts (six of them with two
        // conditions, one with all of its items) and nine find none.
        RandomLookups lookups(2, RandomLookups::SecondMatch::AnyOnly);
        for (int run = 0; run < 20; ++run) {
            const RandomLookup lookup = lookups.next();
            const Ids expected = ReferenceLookup(lookup.sales).contacts(lookup.conditions);
            const QByteArray conditionsText = lookupsample::conditionsFileFor(lookup.conditions);
            const auto database =
                makeDatabase(files / ("lookup-" + std::to_string(run) + ".sqlite"),
                             lookup.content());
            cmhost::Session().open(database);
            writeFile(conditionsFile.toStdU16String(), conditionsText.toStdString());

            const ProgramRun result = runOrvalen(
                {"lookup", "--conditions", conditionsFile, "--dry-run", "--json"});

            Ids found;
            const QJsonObject output = QJsonDocument::fromJson(result.out.toUtf8()).object();
            for (const auto& id : output["contacts"].toArray())
                found.push_back(id.toString().toStdString());
            if (result.exitCode != (expected.empty() ? 3 : 0) || found != expected) {
                qWarning("run %d: exit %d, %zu contacts found, %zu expected, for\n%s%s", run,
                         result.exitCode, found.size(), expected.size(),
                         conditionsText.constData(), qPrintable(result.err));
                QFAIL("the command and the reference disagree");
            }
        }
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestLookupCommandDifferential)
#include "tst_LookupCommandDifferential.moc"
