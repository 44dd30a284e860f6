// The real programs against the test automation server: orvalen.com as a script on Windows runs
// it (what it prints, its exit status, what the host shows afterwards), and orvalen.exe as a
// person uses it, through the main dialog and the editor.
#include "SampleData.h"
#include "ScratchFolder.h"
#include "ServerSession.h"

#include "host/Utf8Path.h"
#include "host/automation/Utf16Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace {

const auto* const registration =
    testing::AddGlobalTestEnvironment(new serverSession::Registration);

const sampledata::SampleParameters Demo{60, 240, 5};
const char* const NothingFound = "No records were found that match the specified criteria.";

struct ProgramRun {
    DWORD status = ~DWORD(0);
    std::string output;
    std::string errors;
};

std::string contentOf(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

HANDLE inheritableFile(const std::filesystem::path& file)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(file.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The program built beside this test (a path from the working directory), or the one that
// ORVALEN_PROGRAM_UNDER_TEST names (the installed one, when the installer is checked).
std::wstring programUnderTest(const wchar_t* built)
{
    wchar_t program[MAX_PATH];
    if (GetEnvironmentVariableW(L"ORVALEN_PROGRAM_UNDER_TEST", program, MAX_PATH) == 0)
        GetFullPathNameW(built, MAX_PATH, program, nullptr);
    return program;
}

// `program` with `arguments`, its standard output and error in files, as a script redirects them.
// Started with `creationFlags` (by default without a console window of its own); `whileRunning`
// is called with its process ID once it runs.
ProgramRun run(const std::wstring& program, const std::wstring& arguments,
               const ScratchFolder& folder, DWORD creationFlags = CREATE_NO_WINDOW,
               const std::function<void(DWORD)>& whileRunning = {})
{
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    const auto outputFile = folder.path() / "stdout.txt";
    const auto errorFile = folder.path() / "stderr.txt";
    HANDLE output = inheritableFile(outputFile);
    HANDLE errors = inheritableFile(errorFile);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    ProgramRun result;
    std::string failure;
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       creationFlags, nullptr, nullptr, &startup, &process)) {
        if (whileRunning)
            whileRunning(process.dwProcessId);
        if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process.hProcess, &result.status);
        } else {
            TerminateProcess(process.hProcess, 1);
            failure = "(stopped after two minutes)";
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        failure = "(not started: Windows error " + std::to_string(GetLastError()) + ")";
    }
    CloseHandle(output);
    CloseHandle(errors);
    result.output = contentOf(outputFile);
    result.errors = contentOf(errorFile) + failure;
    return result;
}

// An environment variable of this process, and so of the programs it starts, for one scope.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : m_name(name)
    {
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableW(m_name, nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const wchar_t* m_name;
};

// The contacts with a sale that `counts` counts, read straight from the server's content, sorted:
// no part of the program computes what the program is checked against.
template <class Counts>
std::vector<std::string> contactsWithSales(Counts counts)
{
    std::set<std::string> ids;
    for (const host::SaleRecord& sale : sampledata::SampleData::generate(Demo).sales) {
        if (counts(sale))
            ids.insert(sale.contact);
    }
    return {ids.begin(), ids.end()};
}

std::vector<std::string> everyContactWithSales()
{
    return contactsWithSales([](const host::SaleRecord&) { return true; });
}

std::vector<std::string> contactsWithAmountsFrom(double minimum)
{
    return contactsWithSales(
        [minimum](const host::SaleRecord& sale) { return sale.amount && *sale.amount >= minimum; });
}

std::vector<std::string> contactsWithType(const std::string& type)
{
    return contactsWithSales(
        [&type](const host::SaleRecord& sale) { return sale.type == type; });
}

// The IDs of a view as the control object gives them: one after another, 12 characters each.
std::vector<std::string> idsOf(const std::string& joinedIds)
{
    std::vector<std::string> ids;
    for (std::size_t start = 0; start + 12 <= joinedIds.size(); start += 12)
        ids.push_back(joinedIds.substr(start, 12));
    return ids;
}

std::vector<std::string> sorted(std::vector<std::string> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += id;
    return text;
}

struct CommandCase {
    std::string name;
    // The conditions file's text, none for --all.
    std::optional<std::string> conditionsFile;
    std::wstring options;
    DWORD status;
    // The contacts to be found (sorted); none where nothing is printed.
    std::optional<std::vector<std::string>> found;
    bool shown;
    // Part of the message on standard error.
    std::string message;
    // The control object's switch for how the host hands its sales values over; none: as stored.
    const wchar_t* valueForm = nullptr;
    friend void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }
};

const std::string LargeAmounts =
    R"({"version": 1, "conditions": [{"field": "Amounts", "min": "5000"}]})";

std::vector<CommandCase> commandCases()
{
    return {
        {"all", std::nullopt, L"--json", 0, everyContactWithSales(), true, ""},
        {"all_dry_run", std::nullopt, L"--json --dry-run", 0, everyContactWithSales(), false, ""},
        {"conditions", LargeAmounts, L"--json", 0, contactsWithAmountsFrom(5000), true, ""},
        // A host that hands every sales field over as text in the user's formats, or its numbers
        // as currency and decimals, finds the same contacts.
        {"conditions_text_values", LargeAmounts, L"--json", 0, contactsWithAmountsFrom(5000), true,
         "", L"SalesFieldsAsText"},
        {"conditions_currency_values", LargeAmounts, L"--json", 0, contactsWithAmountsFrom(5000),
         true, "", L"NumbersAsCurrencyAndDecimal"},
        {"nothing_found",
         R"({"version": 1, "conditions": [{"field": "Amounts", "min": "999999999999"}]})",
         L"--json", 3, std::nullopt, false, NothingFound},
        {"bad_conditions_file", R"({"version": 1, "conditions": [{"field": "Colours"}]})",
         L"--json", 2, std::nullopt, false, "Colours"},
    };
}

// The server serves the demo content with its database open, and the program finds it under the
// names its settings give.
class ServedDemo {
protected:
    void serve(const sampledata::SampleParameters& demo = Demo)
    {
        m_control = createControl();
        ASSERT_TRUE(m_control);
        m_control.mustCall(L"ServeDemo",
                           {int32Argument(long(demo.contacts)), int32Argument(long(demo.sales)),
                            int32Argument(long(demo.seed))});
        m_control.mustCall(L"OpenDatabase");
        // The program finds the host under the names its settings give.
        const std::wstring key = L"Software\\Orvalen\\Orvalen\\Host";
        setValue(key, L"ApplicationProgId", serverSession::ApplicationProgId);
        setValue(key, L"DatabaseProgId", serverSession::DatabaseProgId);
    }
    static void forgetSettings() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvalen"); }

    static void setValue(const std::wstring& key, const wchar_t* name, const std::wstring& value)
    {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, value.c_str(),
                                  DWORD((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    DispatchRef m_control;
};

class LookupCommandThroughAutomation : public ServedDemo,
                                       public testing::TestWithParam<CommandCase> {
protected:
    void SetUp() override { serve(); }
    void TearDown() override { forgetSettings(); }
};

class DialogsThroughAutomation : public ServedDemo, public testing::Test {
protected:
    void SetUp() override { serve(); }
    void TearDown() override { forgetSettings(); }
};

// Content whose scan through automation takes seconds, so that a run can be stopped midway.
class InterruptedCommand : public ServedDemo, public testing::Test {
protected:
    void SetUp() override { serve({3000, 60000, 9}); }
    void TearDown() override { forgetSettings(); }
};

TEST_P(LookupCommandThroughAutomation, PrintsEndsAndShowsAsDocumented)
{
    const CommandCase& c = GetParam();
    const ScratchFolder folder;
    std::wstring arguments = L"lookup ";
    if (c.conditionsFile) {
        // In a folder whose name no ANSI code page holds.
        const auto place = folder.path() / host::pathFromUtf8("Bedingungen \xCE\xA9\xCE\xBC "
                                                              "\xE6\x97\xA5\xE6\x9C\xAC");
        std::filesystem::create_directory(place);
        const auto file = place / "conditions.json";
        std::ofstream(file, std::ios::binary) << *c.conditionsFile;
        arguments += L"--conditions \"" + file.wstring() + L"\" ";
    } else {
        arguments += L"--all ";
    }
    arguments += c.options;
    if (c.valueForm)
        m_control.mustCall(c.valueForm, {int16Argument(-1)});
    const long viewsBefore = m_control.number(L"ViewCount");

    const ProgramRun command = run(programUnderTest(ORVALEN_CONSOLE_PROGRAM), arguments, folder);

    EXPECT_EQ(command.status, c.status) << command.errors;
    EXPECT_NE(command.errors.find(c.message), std::string::npos) << command.errors;
    const long viewsAfter = m_control.number(L"ViewCount");
    EXPECT_EQ(viewsAfter, viewsBefore + (c.shown ? 1 : 0));
    if (!c.found) {
        EXPECT_EQ(command.output.find("C"), std::string::npos) << command.output;
        return;
    }
    const auto json = nlohmann::json::parse(command.output);
    const auto printed = json.at("contacts").get<std::vector<std::string>>();
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(sorted(printed), *c.found);
    EXPECT_EQ(json.at("count").get<std::size_t>(), printed.size());
    EXPECT_EQ(json.at("shown").get<bool>(), c.shown);
    EXPECT_EQ(json.at("mode").get<std::string>(), "replace");
    if (c.shown) {
        // The host shows exactly what was printed, in the printed order.
        EXPECT_EQ(*automation::toUtf8(m_control.text(L"ViewContacts", {int32Argument(viewsAfter - 1)})),
                  joined(printed));
        EXPECT_EQ(*automation::toUtf8(m_control.text(L"ViewActiveTab", {int32Argument(viewsAfter - 1)})),
                  "Sales/Opportunities");
    }
}

class CheckHostThroughAutomation : public ServedDemo, public testing::Test {
protected:
    void SetUp() override { serve(); }
    void TearDown() override { forgetSettings(); }

    nlohmann::json checkHost(const ScratchFolder& folder, DWORD status = 0)
    {
        const ProgramRun command = run(programUnderTest(ORVALEN_CONSOLE_PROGRAM),
                                       L"check-host --json --records 200", folder);
        EXPECT_EQ(command.status, status) << command.errors;
        return nlohmann::json::parse(command.output);
    }

    static const nlohmann::json& field(const nlohmann::json& report, int number)
    {
        for (const auto& entry : report.at("fields")) {
            if (entry.at("field").get<int>() == number)
                return entry;
        }
        throw std::logic_error("no such field in the report");
    }

    // Every value of the field that is not empty came as `type` and read as the field's kind.
    static void expectEveryValue(const nlohmann::json& field, const std::string& type)
    {
        const auto count = field.at("types").value(type, std::int64_t(0));
        EXPECT_GT(count, 0) << field.dump();
        EXPECT_EQ(field.at("read_as_kind").get<std::int64_t>(), count) << field.dump();
    }
};

// What the host hands over, and how it reads, as the report tells it; the host shows nothing new.
TEST_F(CheckHostThroughAutomation, ReportsTheTypesAndHowTextsRead)
{
    const ScratchFolder folder;
    const long viewsBefore = m_control.number(L"ViewCount");

    const auto stored = checkHost(folder);
    EXPECT_NE(stored.at("host").get<std::string>().find("OrvalenTest.Application"),
              std::string::npos);
    EXPECT_EQ(stored.at("records").get<int>(), 200);
    expectEveryValue(field(stored, 31), "VT_DATE");
    expectEveryValue(field(stored, 34), "VT_R8");

    m_control.mustCall(L"SalesFieldsAsText", {int16Argument(-1)});
    const auto texts = checkHost(folder);
    expectEveryValue(field(texts, 31), "VT_BSTR");
    expectEveryValue(field(texts, 34), "VT_BSTR");
    expectEveryValue(field(texts, 30), "VT_BSTR");
    EXPECT_TRUE(field(texts, 31).at("first").contains("form"));

    m_control.mustCall(L"NumbersAsCurrencyAndDecimal", {int16Argument(-1)});
    const auto typed = checkHost(folder);
    expectEveryValue(field(typed, 34), "VT_CY");
    expectEveryValue(field(typed, 32), "VT_DECIMAL");

    EXPECT_EQ(m_control.number(L"ViewCount"), viewsBefore);

    m_control.mustCall(L"CloseDatabase");
    EXPECT_FALSE(checkHost(folder, 2).at("database_open").get<bool>());
}

// orvalen.exe as a person uses it, played by the plugins offscreen: the user script's steps, and
// every message box written to standard output and answered with its first button.
ProgramRun runDialogs(const wchar_t* steps, const ScratchFolder& folder)
{
    wchar_t plugins[MAX_PATH];
    GetFullPathNameW(ORVALEN_TEST_PLUGINS, MAX_PATH, plugins, nullptr);
    const ScopedVariable platform(L"QT_QPA_PLATFORM", L"offscreen");
    const ScopedVariable pluginPath(L"QT_PLUGIN_PATH", plugins);
    const ScopedVariable person(L"QT_QPA_GENERIC_PLUGINS", L"orvalenboxanswerer,orvalenuserscript");
    const ScopedVariable script(L"ORVALEN_USER_SCRIPT", steps);
    wchar_t program[MAX_PATH];
    GetFullPathNameW(ORVALEN_WINDOW_PROGRAM, MAX_PATH, program, nullptr);
    return run(program, L"", folder);
}

// No host registered under the names the settings give: fault 429 from the console and in the
// dialogs' box alike, each with the line that names the identifiers tried and where to set others.
class HostNotRegistered : public ServedDemo, public testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring key = L"Software\\Orvalen\\Orvalen\\Host";
        setValue(key, L"ApplicationProgId", L"Orvalen.NotRegistered.Application");
        setValue(key, L"DatabaseProgId", L"Orvalen.NotRegistered.Database");
    }
    void TearDown() override { forgetSettings(); }

    static constexpr const char* Fault = "Run-time error '429':";
    static constexpr const char* Description = "ActiveX component can't create object";
    static constexpr const char* Hint =
        "The host was looked for as Orvalen.NotRegistered.Application and "
        "Orvalen.NotRegistered.Database; other names are set in "
        "HKEY_CURRENT_USER\\Software\\Orvalen\\Orvalen\\Host (ApplicationProgId, DatabaseProgId).";

    // The report's lines in `text`, one after another.
    static void expectReport(const std::string& text)
    {
        const auto fault = text.find(Fault);
        ASSERT_NE(fault, std::string::npos) << text;
        const auto description = text.find(Description, fault);
        ASSERT_NE(description, std::string::npos) << text;
        EXPECT_NE(text.find(Hint, description), std::string::npos) << text;
    }
};

TEST_F(HostNotRegistered, TheConsoleNamesTheIdentifiersTried)
{
    const ScratchFolder folder;
    const ProgramRun command =
        run(programUnderTest(ORVALEN_CONSOLE_PROGRAM), L"lookup --all --dry-run", folder);
    EXPECT_EQ(command.status, 1u) << command.errors;
    EXPECT_EQ(command.output, "");
    expectReport(command.errors);
}

TEST_F(HostNotRegistered, TheDialogsBoxNamesTheIdentifiersTried)
{
    const ScratchFolder folder;
    const ProgramRun dialogs = runDialogs(L"", folder);
    EXPECT_EQ(dialogs.status, 1u) << dialogs.errors;
    // One box, titled as the program.
    ASSERT_EQ(dialogs.output.rfind("[Orvalen]", 0), 0u) << dialogs.output;
    EXPECT_EQ(std::count(dialogs.output.begin(), dialogs.output.end(), '['), 1) << dialogs.output;
    expectReport(dialogs.output);
}

// The help tells what a stopped run returns as Windows ends it, not as a signal would.
TEST(ConsoleProgram, HelpTellsHowAStoppedRunEnds)
{
    const ScratchFolder folder;
    const ProgramRun help = run(programUnderTest(ORVALEN_CONSOLE_PROGRAM), L"--help", folder);
    EXPECT_EQ(help.status, 0u) << help.errors;
    EXPECT_NE(help.output.find("1 a fault,"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("\n-1073741510 (STATUS_CONTROL_C_EXIT) stopped by Ctrl+C,"),
              std::string::npos)
        << help.output;
    EXPECT_EQ(help.output.find("signal"), std::string::npos) << help.output;
}

// Every help and usage text fits a console window of 80 columns, which wraps a line that reaches
// its last column in the middle of a word.
TEST(ConsoleProgram, HelpFitsAnEightyColumnConsole)
{
    const ScratchFolder folder;
    for (const wchar_t* arguments : {L"--help", L"lookup --help", L"check-host --help", L"lookup", L"find"}) {
        const ProgramRun shown = run(programUnderTest(ORVALEN_CONSOLE_PROGRAM), arguments, folder);
        const std::string text = shown.output + shown.errors;
        EXPECT_NE(text.find("Usage: orvalen "), std::string::npos) << text;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            EXPECT_LE(line.size(), 79u) << line;
            start = end + 1;
        }
    }
}

// A person's lookup through the dialogs, played by the user-script plugin: contacts with sales
// meeting a condition, the condition chosen in the editor, Done, OK.
TEST_F(DialogsThroughAutomation, MainDialogAndEditorMakeTheLookup)
{
    const ScratchFolder folder;
    const long viewsBefore = m_control.number(L"ViewCount");
    const ProgramRun dialogs = runDialogs(L"click optHave1\n"
                                          L"click cmdConditions\n"
                                          L"pick cmbMain0 Types\n"
                                          L"select lstMainCriteria0 Renewal\n"
                                          L"click cmdDone\n"
                                          L"click cmdOK\n",
                                          folder);

    EXPECT_EQ(dialogs.status, 0u) << dialogs.errors;
    // Every step taken, and no message box on the way.
    EXPECT_NE(dialogs.output.find("step: click cmdOK"), std::string::npos) << dialogs.output;
    EXPECT_EQ(dialogs.output.find('['), std::string::npos) << dialogs.output;
    ASSERT_EQ(m_control.number(L"ViewCount"), viewsBefore + 1);
    const auto shown =
        idsOf(*automation::toUtf8(m_control.text(L"ViewContacts", {int32Argument(viewsBefore)})));
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(sorted(shown), contactsWithType("Renewal"));
    EXPECT_EQ(*automation::toUtf8(m_control.text(L"ViewActiveTab", {int32Argument(viewsBefore)})),
              "Sales/Opportunities");
}

// Whether a console control event sent to the console reaches its processes: on Windows it does;
// Wine without a console window accepts the event and delivers it to nobody.
std::atomic<bool> g_eventArrived{false};
BOOL WINAPI noteArrival(DWORD)
{
    g_eventArrived = true;
    return TRUE;
}
bool consoleControlEventsArrive()
{
    g_eventArrived = false;
    SetConsoleCtrlHandler(noteArrival, TRUE);
    const bool sent = GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0);
    for (int waited = 0; sent && !g_eventArrived && waited < 40; ++waited)
        Sleep(50);
    SetConsoleCtrlHandler(noteArrival, FALSE);
    return g_eventArrived;
}

// Ctrl+Break in the console that runs the command (another program reaches a process group
// with Ctrl+Break only; Ctrl+C takes the same way in the program): the run stops before the host
// shows anything, and ends as a program stopped by Ctrl+C ends on Windows.
TEST_F(InterruptedCommand, StopsBeforeTheHostShowsAnything)
{
    // The command's console; a process that has one already cannot have another.
    ASSERT_TRUE(AllocConsole() || GetLastError() == ERROR_ACCESS_DENIED);
    if (!consoleControlEventsArrive()) {
        FreeConsole();
        GTEST_SKIP() << "this system delivers no console control events to a console's "
                        "processes (Wine without a console window)";
    }
    // The command runs in a group of its own: the event reaches it alone.
    const ScratchFolder folder;
    const long viewsBefore = m_control.number(L"ViewCount");
    const ProgramRun command =
        run(programUnderTest(ORVALEN_CONSOLE_PROGRAM), L"lookup --all", folder,
            CREATE_NEW_PROCESS_GROUP, [](DWORD processId) {
                Sleep(2000);
                EXPECT_TRUE(GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, processId));
            });
    FreeConsole();

    EXPECT_EQ(command.status, DWORD(STATUS_CONTROL_C_EXIT)) << command.errors;
    EXPECT_EQ(command.output, "");
    EXPECT_EQ(m_control.number(L"ViewCount"), viewsBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupCommandThroughAutomation, testing::ValuesIn(commandCases()),
                         [](const auto& testCase) { return testCase.param.name; });

} // namespace
