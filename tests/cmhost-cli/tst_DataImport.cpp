/*
 * Calls the JSON import directly, without the command line or a database, and checks the content
 * and the list of problems it returns. Text goes in as a string, and ok() tells whether the
 * content may be used. The tests compare whole problem lists, so the order and number of problems
 * count as much as their wording. The rule for contact IDs is checked separately on single
 * strings.
 */
#include "DataImport.h"

#include "TestMain.h"

#include "host/ContactId.h"
#include "host/LocalDateTime.h"

using cmhost::cli::DataImport;

// The checks one by one, each with its message, are in the create command's test; these are the
// import's own guarantees.
class TestDataImport : public QObject {
    Q_OBJECT

private slots:
    // The first sale belongs to the second contact and contacts and sales are checked by index, so
    // any sorting or regrouping would show.
    void readsEveryFieldInFileOrder()
    {
        const auto result = DataImport::fromJson(R"({
          "contacts": [{"id": "PPPPPP000001", "name": "Ann Lee", "company": "Acme"},
                       {"id": "QQQQQQ000002", "name": "Bob Stone"}],
          "sales": [{"id": "S00000000001", "contact": "QQQQQQ000002", "product": "Widget",
                     "type": "New", "competitor": "", "stage": "Prospect", "probability": 50,
                     "units": 3, "amount": 1200.50, "close": "2024-02-29 13:45"},
                    {"id": "S00000000002", "contact": "PPPPPP000001", "product": null}],
          "lists": {"products": ["Widget", "Gadget"], "types": ["New"], "competitors": []}
        })");
        // On failure this prints only how many problems there were, not their text.
        QVERIFY2(result.ok(), qPrintable(QString::number(result.problems.size())));
        const auto& content = result.content;
        QCOMPARE(content.contacts.size(), std::size_t(2));
        QCOMPARE(content.contacts[1].id, std::string("QQQQQQ000002"));
        QCOMPARE(content.contacts[1].company, std::string());
        QCOMPARE(content.sales.size(), std::size_t(2));
        const auto& full = content.sales[0];
        QCOMPARE(full.contact, std::string("QQQQQQ000002"));
        // An empty text is kept as present but empty, which differs from a field that is absent.
        QCOMPARE(full.competitor, std::optional<std::string>(""));
        QCOMPARE(full.probability, std::optional<double>(50));
        QCOMPARE(full.amount, std::optional<double>(1200.5));
        QCOMPARE(full.close, std::optional(host::makeDateTime(2024, 2, 29, 13, 45)));
        const auto& sparse = content.sales[1];
        // The product is given as null and the others are left out; both must end up absent.
        QVERIFY(!sparse.product && !sparse.type && !sparse.stage && !sparse.units
                && !sparse.amount && !sparse.close);
        QCOMPARE(content.products, (std::vector<std::string>{"Widget", "Gadget"}));
        QCOMPARE(content.types, std::vector<std::string>{"New"});
        QVERIFY(content.competitors.empty());
    }

    // Contacts, sales and lists are each optional, so an empty object is valid data and not a
    // problem.
    void missingTablesAreEmpty()
    {
        const auto result = DataImport::fromJson("{}");
        QVERIFY(result.ok());
        QVERIFY(result.content.contacts.empty() && result.content.sales.empty());
    }

    // One bad entry does not stop the import from looking at the rest. The first sale refers to
    // "C1", whose ID is malformed, yet there is no line about its contact: the mistake is reported
    // once, where it was made. The second sale is a duplicate and still has its other fields
    // checked.
    void reportsEveryProblemInFileOrder()
    {
        const auto result = DataImport::fromJson(R"({
          "contacts": [{"id": "C1", "name": "Ann"}, {"name": 7}],
          "sales": [{"id": "S00000000001", "contact": "C1", "close": "2024-02-30"},
                    {"id": "S00000000001", "contact": "C00000000009", "amount": "12"}]
        })");
        const std::vector<std::string> expected{
            R"(contacts[0].id: must be 12 printable ASCII characters: "C1")",
            "contacts[1].id: missing",
            "contacts[1].name: not a string: 7",
            R"(sales[0].close: not a date: "2024-02-30")",
            R"(sales[1].id: duplicate ID "S00000000001")",
            R"(sales[1].contact: no such contact "C00000000009")",
            R"(sales[1].amount: not a number: "12")",
        };
        QCOMPARE(result.problems, expected);
    }

    void structureProblemsNameTheirPlace_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("problems");
        // Longer than the 80 characters a message shows of a name, so the last row gets it
        // shortened.
        const QString longKey(100, 'k');
        // The nested arrays add 7 levels to the top-level array and so just reach the limit of 8
        // without a problem. The repeated field is reported ahead of the wrong type of the whole.
        QTest::newRow("an array at the top level")
            << QByteArray(R"([{"id": 1, "id": 2}, [[[[[[[]]]]]]]])")
            << QStringList{"top level[0].id: the field is given twice",
                           "top level: not an object"};
        // One array more than in the row above: item 1 is level 2, and seven steps further down is
        // level 9. This is the only line expected, so the complaint about the top level not being
        // an object is left out once the depth limit is passed.
        QTest::newRow("too deep below the top level array")
            << QByteArray("[0, [[[[[[[[]]]]]]]]]")
            << QStringList{"top level[1][0][0][0][0][0][0][0]: nested deeper than 8 levels"};
        // Quotes of the data escape DEL and the C1 controls (U+009B commands a terminal as ESC [
        // does), which the JSON library shows as they are.
        QTest::newRow("the parser's token with a delete character")
            << QByteArray("{\"contacts\": [\x7f]}")
            << QStringList{"line 1, column 15: syntax error while parsing value - invalid literal; "
                           "last read: '\"contacts\": [\\x7F'"};
        // The name holds the same control character and draws no problem. It is escaped only where
        // a message quotes it, as for the amount, and is not itself a reason to refuse the data.
        QTest::newRow("a value with a C1 control")
            << QByteArray(R"({"contacts": [{"id": "C00000000001", "name": "\u009B31m"}],)"
                          R"( "sales": [{"id": "S00000000001", "contact": "C00000000001",)"
                          R"( "amount": "\u009B31m\u007f"}]})")
            << QStringList{"sales[0].amount: not a number: \"\\u009B31m\\x7F\""};
        QTest::newRow("a field name with a delete character")
            << QByteArray("{\"contacts\": [], \"sales\": [], \"sa\x7fles\": []}")
            << QStringList{"sa\\x7Fles: unknown field"};
        // The repeat and the unknown name are separate problems, and the unknown name is reported
        // once although it occurs twice.
        QTest::newRow("a long field name given twice")
            << QByteArray("{\"" + longKey.toUtf8() + "\": 1, \"" + longKey.toUtf8() + "\": 2}")
            << QStringList{longKey.left(80) + "... (100 characters): the field is given twice",
                           longKey.left(80) + "... (100 characters): unknown field"};
    }

    // A place spelt as every other problem of the data spells it.
    void structureProblemsNameTheirPlace()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, problems);
        QStringList found;
        for (const std::string& problem : DataImport::fromJson(text.toStdString()).problems)
            found << QString::fromStdString(problem);
        QCOMPARE(found, problems);
    }

    // The refused rows for tab, delete and non-ASCII are 12 bytes long, so their characters and
    // not their length decide.
    void idShape_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("letters and digits") << QByteArray("C00000000001") << true;
        // Twelve characters including a space and the tilde, which is the last printable ASCII
        // character; delete comes right after it and is refused below.
        QTest::newRow("punctuation and space") << QByteArray("A-b_c.d e~!#") << true;
        QTest::newRow("eleven") << QByteArray("C0000000001") << false;
        QTest::newRow("thirteen") << QByteArray("C000000000001") << false;
        QTest::newRow("tab") << QByteArray("C0000000000\t") << false;
        QTest::newRow("delete") << QByteArray("C0000000000\x7f") << false;
        // The accented letter takes two bytes in UTF-8, so 10 ASCII characters and this one make
        // 12 bytes.
        QTest::newRow("non-ASCII") << QByteArray("C000000000\xc3\xa9") << false;
    }

    void idShape()
    {
        QFETCH(QByteArray, id);
        QFETCH(bool, valid);
        QCOMPARE(host::ContactId::isWellFormed(id.toStdString()), valid);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestDataImport)
#include "tst_DataImport.moc"
