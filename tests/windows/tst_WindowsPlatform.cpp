// What differs on Windows, seen through Windows' own calls: the settings in the registry, the
// single-instance lock in the local application data folder, files under names that no ANSI code
// page holds, text on the console through its wide-character calls, and the progress line in a
// console.
#include "app/ConditionSettings.h"
#include "app/ConsoleText.h"
#include "app/HostIdentifiers.h"
#include "cli/ConsoleLine.h"
#include "cli/PlatformConsole.h"
#include "cli/TerminalProgress.h"
#include "host/Utf8Path.h"
#include "host/memory/MemoryHost.h"
#include "host/memory/MemoryHostConnector.h"
#include "startup/SingleInstance.h"

#include "LockHolderProcess.h"
#include "SampleConditions.h"
#include "SampleContent.h"
#include "TestMain.h"

#include <QDir>
#include <QTemporaryDir>

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

const wchar_t* const ProgramKey = L"Software\\Orvalen\\Orvalen";

std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

std::optional<QString> registryText(const QString& subkey, const QString& name)
{
    const std::wstring key = std::wstring(ProgramKey) + L"\\" + wide(subkey);
    wchar_t value[512];
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), wide(name).c_str(), RRF_RT_REG_SZ, nullptr,
                     value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return QString::fromWCharArray(value);
}

void setRegistryText(const QString& subkey, const QString& name, const QString& value)
{
    const std::wstring key = std::wstring(ProgramKey) + L"\\" + wide(subkey);
    const std::wstring text = wide(value);
    QCOMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), wide(name).c_str(), REG_SZ,
                             text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t))),
             LONG(ERROR_SUCCESS));
}

void removeProgramKey()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, ProgramKey);
}

QString knownFolder(const KNOWNFOLDERID& id)
{
    PWSTR path = nullptr;
    if (FAILED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        return {};
    const QString result = QString::fromWCharArray(path);
    CoTaskMemFree(path);
    return result;
}

bool fileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A console of the test's own, its screen buffer open for writing through a C stream and for
// reading back: under a test runner the standard streams are pipes, and the process may have no
// console or one that is not a screen.
class TestConsole {
public:
    TestConsole()
    {
        FreeConsole();
        if (!AllocConsole())
            return;
        const HANDLE screenBuffer = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, 0, nullptr);
        if (screenBuffer == INVALID_HANDLE_VALUE)
            return;
        m_stream = _fdopen(_open_osfhandle(intptr_t(screenBuffer), _O_WRONLY | _O_BINARY), "wb");
        if (m_stream)
            m_screen = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(m_stream)));
    }
    ~TestConsole()
    {
        if (m_stream)
            std::fclose(m_stream);
        FreeConsole();
    }
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

    std::FILE* stream() const { return m_stream; }
    HANDLE screen() const { return m_screen; }

    COORD cursor() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(m_screen, &info);
        return info.dwCursorPosition;
    }
    // What row `line` of the screen shows, to its end.
    QString row(SHORT line) const
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(m_screen, &info);
        std::wstring shown(std::size_t(info.dwSize.X), L'\0');
        DWORD count = 0;
        ReadConsoleOutputCharacterW(m_screen, shown.data(), DWORD(shown.size()), COORD{0, line},
                                    &count);
        shown.resize(count);
        return QString::fromStdWString(shown);
    }

private:
    std::FILE* m_stream = nullptr;
    HANDLE m_screen = INVALID_HANDLE_VALUE;
};

} // namespace

class TestWindowsPlatform : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Orvalen"));
        removeProgramKey();
    }
    void cleanup() { removeProgramKey(); }

    // The editor's Done stores the field names as registry values, where the README says.
    void conditionFieldsAreRegistryValues()
    {
        app::ConditionSettings::storeFieldNames(
            sample::withSecondList(sample::listCondition("Products", {"Widget"}), "Sales Stages",
                                   {"Won"}));
        QCOMPARE(registryText("Settings", "Cond0"), std::optional<QString>("Products"));
        QCOMPARE(registryText("Settings", "Cond1"), std::optional<QString>("Sales Stages"));
        QCOMPARE(app::ConditionSettings::readFieldName(1), std::string("Sales Stages"));
    }

    // The host's identifiers as a person sets them with reg add.
    void hostIdentifiersFromTheRegistry_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("expectedApplication");
        QTest::addColumn<QString>("expectedDatabase");
        QTest::newRow("none set") << "" << "" << "CMHOST.APPOBJECT" << "CMHOST.DATABASE";
        QTest::newRow("both set") << "MYHOST.APPOBJECT" << "MYHOST.DATABASE"
                                  << "MYHOST.APPOBJECT" << "MYHOST.DATABASE";
        QTest::newRow("application only") << "MYHOST.APPOBJECT" << ""
                                          << "MYHOST.APPOBJECT" << "CMHOST.DATABASE";
    }
    void hostIdentifiersFromTheRegistry()
    {
        QFETCH(QString, application);
        QFETCH(QString, database);
        QFETCH(QString, expectedApplication);
        QFETCH(QString, expectedDatabase);
        if (!application.isEmpty())
            setRegistryText("Host", "ApplicationProgId", application);
        if (!database.isEmpty())
            setRegistryText("Host", "DatabaseProgId", database);
        const app::HostIdentifiers identifiers = app::HostIdentifiers::read();
        QCOMPARE(QString::fromStdString(identifiers.application), expectedApplication);
        QCOMPARE(QString::fromStdString(identifiers.database), expectedDatabase);
        // Where a person sets other names, as reg add takes it.
        QCOMPARE(QString::fromStdString(identifiers.place),
                 QStringLiteral("HKEY_CURRENT_USER\\Software\\Orvalen\\Orvalen\\Host"));
    }

    // One place per user for every way of starting, whatever the session: the user's local
    // application data folder, which does not roam with the profile. Another process of the
    // user's finds it taken.
    void lockInTheLocalApplicationData()
    {
        startup::SingleInstance instance;
        const QString expected = QDir::cleanPath(knownFolder(FOLDERID_LocalAppData))
                                 + QStringLiteral("/Orvalen/orvalen.lock");
        QCOMPARE(QDir::cleanPath(instance.lockPath()).toLower(), expected.toLower());
        QVERIFY(instance.acquire());
        QVERIFY(fileExists(wide(QDir::toNativeSeparators(instance.lockPath()))));
        LockHolderProcess other;
        QCOMPARE(other.start(), QStringLiteral("refused"));
    }

    // Names beyond every ANSI code page: the host saves the current lookup under the very name
    // the program gives it, and reads it back.
    void savedLookupUnderNamesBeyondTheCodePage_data()
    {
        QTest::addColumn<QString>("folderName");
        QTest::newRow("Latin") << QStringLiteral("Données été");
        QTest::newRow("Greek") << QStringLiteral("Ωμέγα");
        QTest::newRow("CJK") << QStringLiteral("日本語の顧客");
        QTest::newRow("outside the BMP") << QStringLiteral("Kunden \U0001F600");
    }
    void savedLookupUnderNamesBeyondTheCodePage()
    {
        QFETCH(QString, folderName);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString folder = root.filePath(folderName);
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/~currentLU.lku");

        auto host = std::make_shared<memoryhost::MemoryHost>(sample::content());
        host->open();
        host->setLookup({"ZZZZZZ000001", "MMMMMM000003"});
        memoryhost::MemoryHostConnector connector(host);
        connector.createApplication()->SaveCurrentLookup(utf8(file));

        QVERIFY(fileExists(wide(QDir::toNativeSeparators(file))));
        auto contacts = connector.createDatabase();
        contacts->OpenEx("");
        auto table = contacts->Contact();
        table->LoadLookUpQuery(utf8(file));
        int contactsInLookup = 0;
        for (; !table->isEOF(); table->MoveNext())
            ++contactsInLookup;
        QCOMPARE(contactsInLookup, 2);
    }

    // A console shows the characters themselves; a pipe or a file gets the UTF-8 bytes.
    void textBeyondTheCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Latin") << QStringLiteral("Müller, Søren; Ærø");
        QTest::newRow("Greek and Cyrillic") << QStringLiteral("Ωμέγα Кирилл");
        QTest::newRow("CJK") << QStringLiteral("日本語の顧客");
    }
    void textBeyondTheCodePage()
    {
        QFETCH(QString, text);
        const std::string bytes = utf8(text);

        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        QVERIFY(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
        std::FILE* pipe = _fdopen(_open_osfhandle(intptr_t(writeEnd), _O_WRONLY | _O_BINARY), "wb");
        QVERIFY(pipe);
        QVERIFY(app::writeText(pipe, bytes));
        std::fclose(pipe);
        std::string received(bytes.size() + 16, '\0');
        DWORD read = 0;
        QVERIFY(ReadFile(readEnd, received.data(), DWORD(received.size()), &read, nullptr));
        CloseHandle(readEnd);
        received.resize(read);
        QCOMPARE(received, bytes);

        const TestConsole console;
        QVERIFY(console.stream());
        const HANDLE screen = console.screen();
        const COORD origin{0, 0};
        QVERIFY(SetConsoleCursorPosition(screen, origin));
        QVERIFY(app::writeText(console.stream(), bytes));
        const std::wstring expected = wide(text);
        std::wstring shown(expected.size(), L'\0');
        DWORD count = 0;
        QVERIFY(ReadConsoleOutputCharacterW(screen, shown.data(), DWORD(shown.size()), origin,
                                            &count));
        shown.resize(count);
        QCOMPARE(QString::fromStdWString(shown), text);
    }

    // The progress line in a real console, shown and then finished, or followed by a message:
    // whatever the console makes of control sequences, its screen shows none of them, and
    // nothing of the line stays.
    void progressLineInTheConsole_data()
    {
        QTest::addColumn<int>("drawing");
        QTest::addColumn<QString>("message");
        const QString message =
            QStringLiteral("No records were found that match the specified criteria.");
        const auto allows = int(cli::ConsoleDrawing::AsTheConsoleAllows);
        const auto cursorCalls = int(cli::ConsoleDrawing::CursorCalls);
        QTest::newRow("finished") << allows << QString();
        QTest::newRow("then a message") << allows << message;
        QTest::newRow("cursor calls, finished") << cursorCalls << QString();
        QTest::newRow("cursor calls, then a message") << cursorCalls << message;
    }
    void progressLineInTheConsole()
    {
        QFETCH(int, drawing);
        QFETCH(QString, message);
        const TestConsole console;
        QVERIFY(console.stream());
        QVERIFY(app::writeText(console.stream(), "Earlier output\n"));
        const SHORT row = console.cursor().Y;
        const auto noControlSequences = [&console, row] {
            for (SHORT shown = 0; shown <= row + 1; ++shown) {
                const QString text = console.row(shown);
                QVERIFY2(!text.contains(QChar(0x1b)) && !text.contains("[K"), qPrintable(text));
            }
        };
        {
            cli::TerminalProgress progress(
                cli::consoleLine(console.stream(), cli::ConsoleDrawing(drawing)), {},
                std::chrono::milliseconds(0));
            progress.passStarted("Reading sales/opportunity records");
            for (int record = 0; record < 1000; ++record)
                progress.recordRead();
            QVERIFY2(console.row(row).startsWith("Reading sales/opportunity records: "),
                     qPrintable(console.row(row)));
            noControlSequences();
        }
        if (!message.isEmpty())
            QVERIFY(app::writeText(console.stream(), utf8(message + '\n')));
        noControlSequences();
        QCOMPARE(console.row(SHORT(row - 1)).trimmed(), QStringLiteral("Earlier output"));
        QCOMPARE(console.row(row).trimmed(), message);
        QCOMPARE(console.cursor().Y, SHORT(message.isEmpty() ? row : row + 1));
        QCOMPARE(console.cursor().X, SHORT(0));
    }

    // A file, a pipe or the null device is read by no person: no line, not a byte of it.
    void noProgressLineWhenRedirected()
    {
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        QVERIFY(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
        std::FILE* pipe = _fdopen(_open_osfhandle(intptr_t(writeEnd), _O_WRONLY | _O_BINARY), "wb");
        QVERIFY(pipe);
        QVERIFY(!cli::platform::progressLineFor(pipe));
        std::fclose(pipe);
        CloseHandle(readEnd);
        std::FILE* null = std::fopen("NUL", "wb");
        QVERIFY(null);
        QVERIFY(!cli::platform::progressLineFor(null));
        std::fclose(null);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestWindowsPlatform)
#include "tst_WindowsPlatform.moc"
