/*
 * Feeds JSON files to cmhost create and checks what is reported and what is left on disk. Every
 * test function and data row gets a fresh folder, writes data.json into it where needed, runs the
 * command and then looks at the exit code, the error lines and the folder's files. Refused data
 * must leave no database or temporary file behind, and accepted data is read back from the new
 * database. The tables of bad input fix the wording and the place of each problem, so they change
 * together with the messages.
 */
#include "CmhostProcess.h"
#include "TestMain.h"

#include "host/LocalDateTime.h"
#include "host/cmhost/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// `cmhost create FILE --from DATA.json`, run as a user runs it.
class TestCreateCommand : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init() can replace it: assigning a new folder destroys the old one
    // together with its files.
    std::unique_ptr<QTemporaryDir> m_folder;

    QString path(const QString& name) const { return m_folder->filePath(name); }

    // A failed check ends only this helper, not the test that called it, though the test is still
    // marked as failed. The file is closed when the helper returns, so the cmhost run that follows
    // sees the full content.
    void writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    // Uses two fixed names, so a test writes its input as data.json and finds the result as
    // db.sqlite.
    CmhostRun create() { return runCmhost({"create", path("db.sqlite"), "--from", path("data.json")}); }

    // Hidden and system files are listed so that a leftover temporary file shows up. Folders are
    // not listed. QDir sorts by name unless told otherwise, which lets tests compare with a fixed
    // order such as data.json, db.sqlite.
    QStringList filesInFolder() const
    {
        return QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // One contact and one sale with the given fields besides id and contact.
    static QByteArray oneSale(const QByteArray& fields)
    {
        // Valid as it stands, so the added fields are the only possible cause of a problem. The
        // comma is added only when there are fields: "amount": 3 gives a sale with id, contact and
        // amount, and empty input ends the object right after contact.
        return R"({"contacts": [{"id": "C00000000001", "name": "Ann Lee"}],
                   "sales": [{"id": "S00000000001", "contact": "C00000000001")"
               + (fields.isEmpty() ? QByteArray() : ", " + fields) + "}]}";
    }

private slots:
    // Runs before each data row as well, so the file list checked at the end of one row cannot
    // hold anything from another.
    void init() { m_folder = std::make_unique<QTemporaryDir>(); }

    // Problems name their place as a path such as sales[0].amount, with indexes counted from 0,
    // while syntax errors give line and column counted from 1.
    void refusesBadData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("wholeLine"); // else the line starts with `problem`

        // Two different names under one ID, so only the ID makes the second contact a duplicate.
        const QByteArray twoContacts = R"([{"id": "C00000000001", "name": "Ann Lee"},
                                          {"id": "C00000000001", "name": "Bob Stone"}])";
        // Rows compare the whole line unless they pass false, which suits messages whose tail
        // comes from the JSON parser and is not fixed here.
        auto row = [](const char* name, const QByteArray& data, const QString& problem,
                      bool wholeLine = true) {
            QTest::newRow(name) << data << problem << wholeLine;
        };
        // The closing brace is the 15th character: the opening brace, 10 characters for the quoted
        // key, the colon, a space and the bracket come before it.
        row("syntax", "{\"contacts\": [}",
            "line 1, column 15: syntax error while parsing value - unexpected '}'; expected '[', "
            "'{', or a literal");
        row("syntax on a later line", "{\n  \"contacts\": [],\n  \"sales\": tru\n}",
            "line 3, column 15: syntax error", false);
        row("ill-formed UTF-8", "{\"contacts\": [{\"id\": \"\xff\"}]}", "line 1, column 23: syntax error while parsing value - invalid string: ill-formed "
            "UTF-8 byte",
            false);
        // Well-formed JSON, but beyond the largest double, which is about 1.8e308. The problem is
        // reported with the field's place, not as a line and column.
        row("number too large", oneSale(R"("amount": 1e999)"),
            "sales[0].amount: the number 1e999 is out of range");
        row("not an object", "[]", "top level: not an object");
        row("unknown top-level field", R"({"contact": []})", "contact: unknown field");
        row("contacts not an array", R"({"contacts": {}})", "contacts: not an array");
        row("contact not an object", R"({"contacts": ["C00000000001"]})",
            "contacts[0]: not an object");
        row("contact without id", R"({"contacts": [{"name": "Ann Lee"}]})",
            "contacts[0].id: missing");
        // For a required field null counts as missing. For the optional company it is accepted, as
        // importsGoodData() shows.
        row("contact with null name", R"({"contacts": [{"id": "C00000000001", "name": null}]})",
            "contacts[0].name: missing");
        row("short id", R"({"contacts": [{"id": "C1", "name": "Ann Lee"}]})",
            R"(contacts[0].id: must be 12 printable ASCII characters: "C1")");
        // In the raw string \t is a JSON escape, so the ID has 11 characters and one tab: the
        // length of 12 is right and only the tab is refused. The message spells the tab as an
        // escape again.
        row("id with a tab", R"({"contacts": [{"id": "C0000000000\t", "name": "Ann Lee"}]})",
            R"(contacts[0].id: must be 12 printable ASCII characters: "C0000000000\t")");
        row("id not a string", R"({"contacts": [{"id": 12, "name": "Ann Lee"}]})",
            "contacts[0].id: not a string: 12");
        // The later of the two entries is reported, so the index is 1.
        row("duplicate contact", "{\"contacts\": " + twoContacts + "}",
            R"(contacts[1].id: duplicate ID "C00000000001")");
        row("company not a string",
            R"({"contacts": [{"id": "C00000000001", "name": "Ann Lee", "company": 5}]})",
            "contacts[0].company: not a string: 5");
        row("sale without contact", R"({"sales": [{"id": "S00000000001"}]})",
            "sales[0].contact: missing");
        row("no such contact", R"({"sales": [{"id": "S00000000001", "contact": "C0000000009X"}]})",
            R"(sales[0].contact: no such contact "C0000000009X")");
        row("duplicate sale",
            R"({"contacts": [{"id": "C00000000001", "name": "Ann"}], "sales": [
                {"id": "S00000000001", "contact": "C00000000001"},
                {"id": "S00000000001", "contact": "C00000000001"}]})",
            R"(sales[1].id: duplicate ID "S00000000001")");
        row("amount as text", oneSale(R"("amount": "12")"), R"(sales[0].amount: not a number: "12")");
        row("probability as boolean", oneSale(R"("probability": true)"),
            "sales[0].probability: not a number: true");
        row("units as array", oneSale(R"("units": [1])"), "sales[0].units: not a number: [1]");
        row("product not a string", oneSale(R"("product": 5)"), "sales[0].product: not a string: 5");
        // 2024 is a leap year, so 29 February exists and the 30th is the first day that does not.
        // importsGoodData() has the 29th accepted.
        row("date that does not exist", oneSale(R"("close": "2024-02-30")"),
            R"(sales[0].close: not a date: "2024-02-30")");
        row("date without leading zeros", oneSale(R"("close": "2024-2-3")"),
            R"(sales[0].close: not a date: "2024-2-3")");
        // The day is valid, so the hour alone is refused: midnight at the end of a day cannot be
        // written as 24:00.
        row("time 24:00", oneSale(R"("close": "2024-02-29 24:00")"),
            R"(sales[0].close: not a date: "2024-02-29 24:00")");
        row("date with a zone", oneSale(R"("close": "2024-02-29T10:00Z")"),
            R"(sales[0].close: not a date: "2024-02-29T10:00Z")");
        row("date as number", oneSale(R"("close": 20240229)"),
            "sales[0].close: not a date: 20240229");
        row("misspelt field", oneSale(R"("amout": 3)"), "sales[0].amout: unknown field");
        row("lists not an object", R"({"lists": []})", "lists: not an object");
        row("list not an array", R"({"lists": {"products": "Widget"}})",
            "lists.products: not an array");
        // A null among list items is a wrong type, unlike a null field of a contact or sale, which
        // counts as not given.
        row("list item not a string", R"({"lists": {"types": ["New", null]}})",
            "lists.types[1]: not a string: null");
        row("duplicate list item", R"({"lists": {"competitors": ["Rival Co", "Rival Co"]}})",
            R"(lists.competitors[1]: duplicate item "Rival Co")");
        // Sales have a stage, but there is no list of stages to import, so the name is refused
        // like a misspelt one.
        row("unknown list", R"({"lists": {"stages": []}})", "lists.stages: unknown field");
    }

    // The first error line is a heading and the problems follow it. A row fixes one of those lines
    // and not their number, so the expected line is searched for among all of them.
    void refusesBadData()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, problem);
        QFETCH(bool, wholeLine);
        writeFile("data.json", data);
        const auto run = create();
        QCOMPARE(run.exitCode, 1);
        const QStringList lines = run.errLines();
        QVERIFY2(!lines.isEmpty() && lines.first().endsWith("nothing was written:"),
                 qPrintable(run.err));
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return wholeLine ? line == problem : line.startsWith(problem);
        });
        QVERIFY2(found, qPrintable(run.err));
        // Only the input is left: neither a database nor a partly written file under another name.
        QCOMPARE(filesInFolder(), QStringList{"data.json"});
    }

    // Data that would crash, freeze or fool an unguarded reader: each gives exactly one short
    // problem line, and nothing is written.
    void refusesHostileData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("problem");
        auto row = [](const char* name, const QByteArray& data, const QString& problem) {
            QTest::newRow(name) << data << problem;
        };

        // Every bracket is closed, so this is valid JSON that only the depth limit can refuse. A
        // reader that called itself for each level would need 80,000 nested calls.
        const QByteArray deep = QByteArray(80000, '[') + QByteArray(80000, ']');
        // Five arrays are the most a contact's field can hold. The top-level object, the contacts
        // array and the contact are levels 1 to 3, so these are levels 4 to 8.
        const QByteArray nestedFive = "[[[[[1]]]]]";
        const QByteArray megabyte(1 << 20, 'A');
        auto contactWith = [](const QByteArray& fields) {
            return R"({"contacts": [{"id": "C00000000001", )" + fields + "}]}";
        };
        // The place is the first array beyond the limit. The value of name is level 4, so
        // name[0][0][0][0][0] is level 9.
        row("name nested 80,000 deep", contactWith(R"("name": )" + deep),
            "contacts[0].name[0][0][0][0][0]: nested deeper than 8 levels");
        row("id nested 80,000 deep", R"({"contacts": [{"id": )" + deep + R"(, "name": "Ann"}]})",
            "contacts[0].id[0][0][0][0][0]: nested deeper than 8 levels");
        row("close nested 80,000 deep", oneSale(R"("close": )" + deep),
            "sales[0].close[0][0][0][0][0]: nested deeper than 8 levels");
        // Here the lists object and the products array are levels 2 and 3, so item 1 is level 4
        // and five more steps again reach level 9.
        row("list item nested 80,000 deep", R"({"lists": {"products": ["Widget", )" + deep + "]}}",
            "lists.products[1][0][0][0][0][0]: nested deeper than 8 levels");
        // Exactly 8 levels pass the depth check, so the value gets as far as the type check and is
        // quoted in full.
        row("name nested within the limit", contactWith(R"("name": )" + nestedFive),
            "contacts[0].name: not a string: " + QString(nestedFive));
        // The text has 2 + 49,999 * 2 + 1 = 100,001 characters. The message shows the first 80:
        // the bracket, 39 times "1," and one more 1.
        const QByteArray ones = "[1" + QByteArray(",1").repeated(49999) + "]";
        row("name a long array", contactWith(R"("name": )" + ones),
            "contacts[0].name: not a string: [" + QString("1,").repeated(39) + "1..."
                + " (100001 characters)");
        // A quoted value counts with its quotation marks: 1,048,576 letters and 2 marks make
        // 1,048,578, and the 80 characters shown are the opening mark and 79 letters.
        row("contact a megabyte long",
            "{\"sales\": [{\"id\": \"S00000000001\", \"contact\": \"" + megabyte + "\"}]}",
            "sales[0].contact: no such contact \"" + QString(79, 'A') + "... (1048578 characters)");
        // A field name is shown without quotation marks, so all 80 characters are letters and the
        // count is the bare 1,048,576.
        row("field name a megabyte long", contactWith("\"name\": \"Ann\", \"" + megabyte + "\": 1"),
            "contacts[0]." + QString(80, 'A') + "... (1048576 characters): unknown field");
        // JSON parsers commonly keep just one of two values with the same name. Refusing the
        // repeat means no value is dropped without a word.
        row("name given twice", contactWith(R"("name": "Ann", "name": "Bob")"),
            "contacts[0].name: the field is given twice");
        // The second, empty list would wipe out the first if the last value won, and the import
        // would look like a success without sales.
        row("sales given twice", R"({"contacts": [{"id": "C00000000001", "name": "Ann"}],
                  "sales": [{"id": "S00000000001", "contact": "C00000000001"}],
                  "sales": []})",
            "sales: the field is given twice");
        // The NUL is added as a one-character QByteArray because a string literal handed over as a
        // C string would end at it. A reader that stops at the NUL would take the first object as
        // the whole file and miss the text behind it.
        const QByteArray nulAfterData
            = "{\"contacts\": []}\n" + QByteArray(1, '\0') + "{\"sales\": 5}";
        row("NUL byte after the data", nulAfterData,
            "line 2, column 1: a NUL character, which JSON text cannot hold");
        const QByteArray nulInName = contactWith("\"name\": \"Ann" + QByteArray(1, '\0') + "Lee\"");
        // The position is found by search, with 1 added because columns count from 1 and indexOf()
        // from 0.
        row("NUL byte within a name", nulInName,
            QString("line 1, column %1: a NUL character, which JSON text cannot hold")
                .arg(nulInName.indexOf('\0') + 1));
        // The control character sits behind the megabyte, so the parser's message would repeat the
        // whole string unless it is shortened. The count of 1,048,585 is the opening quotation
        // mark, 1,048,576 letters and 8 characters for the spelled-out control character.
        const QByteArray controlInLongName = contactWith("\"name\": \"" + megabyte + "\x01\"");
        row("syntax error in a megabyte string", controlInLongName,
            QString("line 1, column %1: syntax error while parsing value - invalid string: "
                    "control character U+0001 (SOH) must be escaped to \\u0001; last read: "
                    "'\"%2... (1048585 characters)'")
                .arg(controlInLongName.indexOf('\x01') + 1)
                .arg(QString(79, 'A')));
    }

    // Unlike refusesBadData(), this compares the complete error output, so a second line fails the
    // test. An over-deep name, for example, must not be reported again as not being a string.
    void refusesHostileData()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, problem);
        writeFile("data.json", data);
        const auto run = create();
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(), (QStringList{"cmhost: " + path("data.json")
                                                  + ": 1 problem, nothing was written:",
                                              problem}));
        QCOMPARE(filesInFolder(), QStringList{"data.json"});
    }

    // Covers the way into the database and back: the values are read from the file that create
    // wrote, not from the import in memory. Bob is listed before Ann although his ID sorts after
    // hers, so the order of the input has to survive.
    void importsGoodData()
    {
        writeFile("data.json", R"({
          "contacts": [{"id": "QQQQQQ000002", "name": "Bob Stone", "company": null},
                       {"id": "PPPPPP000001", "name": "Ann Lee", "company": "Acme"}],
          "sales": [{"id": "S00000000001", "contact": "PPPPPP000001", "product": "Widget",
                     "type": "New", "competitor": "", "stage": "Prospect", "probability": 50,
                     "units": 3, "amount": 1200.50, "close": "2024-02-29"},
                    {"id": "S00000000002", "contact": "QQQQQQ000002",
                     "close": "2025-12-31 23:59:59"}],
          "lists": {"products": ["Widget", "Gadget"], "types": ["New"], "competitors": ["Rival Co"]}
        })");
        const auto run = create();
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString("Created %1: 2 contacts, 2 sales/opportunities.\n")
                              .arg(path("db.sqlite")));
        QVERIFY(run.err.isEmpty());

        const auto content = cmhost::DatabaseFile::read(path("db.sqlite").toStdString());
        QCOMPARE(content.contacts.size(), std::size_t(2));
        QCOMPARE(content.contacts[0].id, std::string("QQQQQQ000002"));
        // A null company is accepted and comes back as an empty string, the same as one that is
        // not given.
        QCOMPARE(content.contacts[0].company, std::string());
        QCOMPARE(content.contacts[1].company, std::string("Acme"));
        QCOMPARE(content.sales.size(), std::size_t(2));
        const auto& full = content.sales[0];
        QCOMPARE(full.product, std::optional<std::string>("Widget"));
        // An empty text may come back from the database as empty or as absent; both pass here.
        QVERIFY(full.competitor.value_or("").empty());
        QCOMPARE(full.probability, std::optional<double>(50));
        QCOMPARE(full.units, std::optional<double>(3));
        QCOMPARE(full.amount, std::optional<double>(1200.5));
        // A date without a time has to equal the date built without one, while the second sale
        // below keeps its time to the second.
        QCOMPARE(full.close, std::optional(host::makeDateTime(2024, 2, 29)));
        const auto& sparse = content.sales[1];
        // Fields that are not given stay absent and do not turn into 0 or an empty text.
        QVERIFY(!sparse.product && !sparse.amount && !sparse.probability);
        QCOMPARE(sparse.close, std::optional(host::makeDateTime(2025, 12, 31, 23, 59, 59)));
        QCOMPARE(content.products, (std::vector<std::string>{"Widget", "Gadget"}));
        QCOMPARE(content.competitors, std::vector<std::string>{"Rival Co"});
        QCOMPARE(filesInFolder(), (QStringList{"data.json", "db.sqlite"}));
    }

    // The data is valid, so the existing file is the only reason to refuse. Its content is
    // compared because an exit code of 1 alone would not show that it was left untouched.
    void refusesAnExistingFile()
    {
        writeFile("data.json", R"({"contacts": [{"id": "C00000000001", "name": "Ann Lee"}]})");
        writeFile("db.sqlite", "keep me");
        const auto run = create();
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("already exists"), qPrintable(run.err));
        QFile kept(path("db.sqlite"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
    }

    void reportsDataThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("missing") << "data.json";
        // On Linux a folder can be opened for reading and only the read itself fails, so this row
        // reaches a different error from that of the missing file.
        QTest::newRow("a folder") << "folder";
    }

    void reportsDataThatCannotBeRead()
    {
        QFETCH(QString, data);
        // Made for both rows, though only one names it. It does not disturb the last check,
        // because filesInFolder() leaves out folders.
        QVERIFY(QDir(m_folder->path()).mkdir("folder"));
        const auto run = runCmhost({"create", path("db.sqlite"), "--from", path(data)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("cmhost: cannot read " + path(data)), qPrintable(run.err));
        QVERIFY(filesInFolder().isEmpty());
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestCreateCommand)
#include "tst_CreateCommand.moc"
