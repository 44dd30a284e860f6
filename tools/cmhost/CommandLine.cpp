/*
 * Runs one cmhost command and gives its exit status. run() hands the words to runCommand(), which
 * answers help requests, checks the command against the table in syntaxes(), parses the rest with
 * Arguments::parse and lets dispatch() call the handler. Handlers report to m_out, and
 * runCommand() turns the exceptions that escape them into a message on m_err and a status. After a
 * success, run() still flushes and checks the output. Handlers that need the host's state reach it
 * through a Session on m_sessionFolder.
 */
#include "CommandLine.h"

#include "DataImport.h"
#include "DemoDatabase.h"
#include "SampleData.h"
#include "StateReport.h"

#include "host/Fault.h"
#include "host/QuotedText.h"
#include "host/Utf8Path.h"
#include "host/cmhost/DatabaseFile.h"
#include "host/cmhost/Session.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string_view>

namespace cmhost::cli {

namespace fs = std::filesystem;

namespace {

// A file's name as the user's messages show it: a name may hold any character but '/' and NUL,
// and its control characters must not reach the terminal.
std::string shown(const fs::path& file)
{
    return host::printable(host::utf8FromPath(file));
}

// A command line that does not say what to do; reported with a pointer to --help.
class UsageProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An error of the user's files (not of the host), reported as it stands.
class FileProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one command accepts. Names in valueOptions need a value and names in flags take none; both
// operand limits are inclusive. operandsText completes the message that starts with the command's
// name and "takes".
struct Syntax {
    std::set<std::string, std::less<>> valueOptions;
    std::set<std::string, std::less<>> flags;
    std::size_t minimumOperands = 0;
    std::size_t maximumOperands = 0;
    const char* operandsText = "no arguments";
};

const std::map<std::string, Syntax, std::less<>>& syntaxes()
{
    // The largest size_t, so no operand count can exceed it and lookup has no upper limit.
    constexpr std::size_t Any = std::size_t(-1);
    static const std::map<std::string, Syntax, std::less<>> table{
        {"demo", {{"--contacts", "--sales", "--seed"}, {}, 0, 0, "no arguments"}},
        {"create", {{"--from"}, {}, 1, 1, "one FILE"}},
        {"open", {{}, {}, 1, 1, "one FILE"}},
        {"close", {{}, {}, 0, 0, "no arguments"}},
        {"quit", {{}, {}, 0, 0, "no arguments"}},
        {"lookup", {{}, {}, 1, Any, "\"all\" or contact IDs"}},
        {"show", {{}, {"--json"}, 0, 0, "no arguments"}},
    };
    return table;
}

std::string plural(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string readWholeFile(const fs::path& file)
{
    std::error_code error;
    // A directory or a pipe is refused before it is opened. error is set when the file's status
    // could not be read; otherwise the message says "not a file".
    if (!fs::is_regular_file(file, error))
        throw FileProblem("cannot read " + shown(file) + ": "
                          + (error ? error.message() : std::string("not a file")));
    // Opened at its end, so that tellg() gives the size. An empty file gives 0, reads nothing and
    // returns an empty text.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::string text;
    if (in && in.tellg() >= 0) {
        // One buffer of the file's size: data files of a million records are large.
        text.resize(std::size_t(in.tellg()));
        in.seekg(0);
        in.read(text.data(), std::streamsize(text.size()));
    }
    // Covers a failed open as well as a short read, since both leave the stream in a failed state.
    if (!in)
        throw FileProblem("cannot read " + shown(file));
    return text;
}

} // namespace

struct CommandLine::Arguments {
    std::vector<std::string> operands;
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> flags;

    static Arguments parse(const std::string& command, const std::vector<std::string>& words)
    {
        // at() throws for a name not in the table, so the caller checks the command first, as
        // runCommand() does.
        const Syntax& syntax = syntaxes().at(command);
        Arguments result;
        bool optionsEnded = false;
        // Word 0 is the command. option() returns the last index it used and the loop steps past
        // it: in "demo --sales 5 --seed=2", --sales at 1 takes word 2, and the loop goes on at 3.
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& word = words[i];
            // A lone "-" counts as an operand, and after "--" every word does, so "lookup -- -x"
            // looks up the ID "-x".
            if (optionsEnded || word.size() < 2 || word[0] != '-') {
                result.operands.push_back(word);
            } else if (word == "--") {
                optionsEnded = true;
            } else {
                i = result.option(command, syntax, words, i);
            }
        }
        if (result.operands.size() < syntax.minimumOperands
            || result.operands.size() > syntax.maximumOperands)
            throw UsageProblem(command + " takes " + syntax.operandsText);
        return result;
    }

    // Gives nullopt when the option was not given, but an empty string for "--name=".
    std::optional<std::string> value(std::string_view name) const
    {
        const auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }

    // Reads a whole number option; absent gives `fallback`.
    std::uint64_t number(std::string_view name, std::uint64_t fallback, std::uint64_t minimum,
                         std::uint64_t maximum) const
    {
        const auto text = value(name);
        if (!text)
            return fallback;
        std::uint64_t result = 0;
        const char* end = text->data() + text->size();
        // For an unsigned type from_chars takes digits only: "-1", "+1" and an empty text are
        // errors, as is a number over 64 bits. It stops at the first other character, so stop !=
        // end refuses "12x".
        const auto [stop, error] = std::from_chars(text->data(), end, result);
        if (error != std::errc() || stop != end || result < minimum || result > maximum)
            throw UsageProblem(std::string(name) + " takes a whole number from "
                               + std::to_string(minimum) + " to " + std::to_string(maximum)
                               + ", not " + host::quoted(*text));
        return result;
    }

private:
    // Takes the option at `words[i]` ("--name value" or "--name=value"); gives the index of the
    // last word it used.
    std::size_t option(const std::string& command, const Syntax& syntax,
                       const std::vector<std::string>& words, std::size_t i)
    {
        const std::string& word = words[i];
        const auto equals = word.find('=');
        const std::string name = word.substr(0, equals);
        // A flag written with a value, as in "--json=1", fails this test and is refused below as
        // an unknown option. A repeated flag does no harm, as the set holds it once.
        if (syntax.flags.count(name) && equals == std::string::npos) {
            flags.insert(name);
            return i;
        }
        if (!syntax.valueOptions.count(name))
            throw UsageProblem(command + " has no option " + host::quoted(word));
        if (values.count(name))
            throw UsageProblem(name + " is given twice");
        if (equals != std::string::npos) {
            values[name] = word.substr(equals + 1);
            return i;
        }
        // The next word is the value whatever it looks like: "--seed -5" takes "-5", which
        // number() then refuses.
        if (i + 1 >= words.size())
            throw UsageProblem(name + " needs a value");
        values[name] = words[i + 1];
        return i + 1;
    }
};

CommandLine::CommandLine(fs::path sessionFolder, std::ostream& out, std::ostream& err)
    : m_sessionFolder(std::move(sessionFolder)), m_out(out), m_err(err)
{
}

// The option names and the demo defaults are written out by hand here, so a change to syntaxes()
// or SampleParameters must be repeated in this text.
std::string CommandLine::usage()
{
    return "Usage: cmhost COMMAND [ARGUMENTS]\n"
           "\n"
           "The stand-in contact-manager host. Its session (whether it runs, its open database,\n"
           "current lookup and views) lives in $XDG_DATA_HOME/cmhost, else ~/.local/share/cmhost.\n"
           "\n"
           "Commands:\n"
           "  demo [--contacts N] [--sales M] [--seed S]\n"
           "                      create the sample database if missing (rebuilt when N, M or S\n"
           "                      differ; defaults 300, 900 and 1), start the host with it open\n"
           "  create FILE --from DATA.json\n"
           "                      create a database from JSON data (checked first: nothing is\n"
           "                      written on an error; an existing FILE is never overwritten)\n"
           "  open FILE           start the host (if needed) with FILE open\n"
           "  close               the host keeps running with no database open\n"
           "  quit                the host stops running\n"
           "  lookup all | lookup ID...\n"
           "                      set the current lookup (what the contact view shows)\n"
           "  show [--json]       the host's state: open database, current lookup, the newest\n"
           "                      contact view with its active tab, its contacts and their\n"
           "                      sales/opportunities\n"
           "\n"
           "  -h, --help          show this help\n"
           "  --                  ends the options (for contact IDs that begin with '-')\n"
           "\n"
           "Exit status: 0 done, 1 failed, 2 wrong command line.\n";
}

int CommandLine::run(const std::vector<std::string>& arguments)
{
    const int status = runCommand(arguments);
    return status == Success ? checkOutput() : status;
}

// A report that did not reach its reader (a full disk, a closed pipe) is no success: whoever reads
// the output would take a cut-off report for the whole one.
int CommandLine::checkOutput()
{
    // Cleared so that a reason read after the flush belongs to the flush. If an earlier write had
    // already broken the stream, flush() writes nothing, errno stays 0 and the message names no
    // reason.
    errno = 0;
    m_out.flush();
    if (m_out)
        return Success;
    // Saved before writing to m_err, which can change errno.
    const int error = errno;
    m_err << "cmhost: cannot write the output"
          << (error ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    return Failure;
}

int CommandLine::runCommand(const std::vector<std::string>& arguments)
{
    // Help is looked for before anything is checked, so it wins over an unknown command or bad
    // options; after "--" the same words are plain operands.
    for (const auto& word : arguments) {
        if (word == "--")
            break;
        if (word == "--help" || word == "-h") {
            m_out << usage();
            return Success;
        }
    }
    // UsageProblem derives from std::exception, so its handler must come first, or a wrong command
    // line would give Failure instead of UsageError.
    try {
        if (arguments.empty())
            throw UsageProblem("no command given");
        const std::string& command = arguments.front();
        if (command == "help") {
            m_out << usage();
            return Success;
        }
        if (!syntaxes().count(command))
            throw UsageProblem("unknown command " + host::quoted(command));
        return dispatch(command, Arguments::parse(command, arguments));
    } catch (const UsageProblem& problem) {
        m_err << "cmhost: " << problem.what() << "\nTry 'cmhost --help' for more information.\n";
        return UsageError;
    } catch (const host::Fault& fault) {
        m_err << "cmhost: " << fault.description() << "\n";
        return Failure;
    } catch (const std::exception& error) {
        m_err << "cmhost: " << error.what() << "\n";
        return Failure;
    }
}

// Runs the handler of a command that runCommand() found in the table. show is what remains, so a
// command added to syntaxes() without a branch here would run show.
int CommandLine::dispatch(const std::string& command, const Arguments& arguments)
{
    if (command == "demo")
        return demo(arguments);
    if (command == "create")
        return create(arguments);
    if (command == "open")
        return open(arguments);
    if (command == "close")
        return close();
    if (command == "quit")
        return quit();
    if (command == "lookup")
        return lookup(arguments);
    return show(arguments);
}

int CommandLine::demo(const Arguments& arguments)
{
    const SampleParameters defaults;
    SampleParameters parameters;
    parameters.contacts =
        arguments.number("--contacts", defaults.contacts, 1, SampleData::MaximumRecords);
    parameters.sales = arguments.number("--sales", defaults.sales, 0, SampleData::MaximumRecords);
    parameters.seed = arguments.number("--seed", defaults.seed, 0, UINT64_MAX);

    const auto outcome = DemoDatabase::ensure(m_sessionFolder, parameters);
    Session(m_sessionFolder).open(outcome.file);
    m_out << (outcome.built ? "Built the sample database " : "The sample database ")
          << shown(outcome.file) << (outcome.built ? ": " : " is up to date: ")
          << plural(parameters.contacts, "contact", "contacts") << ", "
          << plural(parameters.sales, "sale/opportunity", "sales/opportunities") << ", seed "
          << parameters.seed << ".\nThe host is running with it open.\n";
    return Success;
}

int CommandLine::create(const Arguments& arguments)
{
    const auto from = arguments.value("--from");
    if (!from)
        throw UsageProblem("create needs --from DATA.json");
    const fs::path file = arguments.operands.front();
    // symlink_status does not follow links, so a link whose target is gone also counts as an
    // existing file and is left alone.
    if (fs::exists(fs::symlink_status(file))) {
        m_err << "cmhost: " << shown(file) << " already exists; nothing was written\n";
        return Failure;
    }
    std::string text;
    try {
        text = readWholeFile(*from);
    } catch (const FileProblem& problem) {
        m_err << "cmhost: " << problem.what() << "\n";
        return Failure;
    }
    const ImportResult result = DataImport::fromJson(text);
    if (!result.ok()) {
        m_err << "cmhost: " << *from << ": "
              << plural(result.problems.size(), "problem", "problems")
              << ", nothing was written:\n";
        for (const auto& problem : result.problems)
            m_err << problem << "\n";
        return Failure;
    }
    // Reached only when the target name is free, the data was read and the whole text was
    // accepted, so no failure above leaves a partial database behind.
    DatabaseFile::create(file, result.content);
    m_out << "Created " << shown(file) << ": "
          << plural(result.content.contacts.size(), "contact", "contacts") << ", "
          << plural(result.content.sales.size(), "sale/opportunity", "sales/opportunities")
          << ".\n";
    return Success;
}

int CommandLine::open(const Arguments& arguments)
{
    const fs::path file = Session::resolved(arguments.operands.front());
    Session(m_sessionFolder).open(file);
    m_out << "The host is running with " << shown(file) << " open.\n";
    return Success;
}

int CommandLine::close()
{
    Session(m_sessionFolder).close();
    m_out << "The host is running with no database open.\n";
    return Success;
}

int CommandLine::quit()
{
    Session(m_sessionFolder).quit();
    m_out << "The host is not running.\n";
    return Success;
}

int CommandLine::lookup(const Arguments& arguments)
{
    Session session(m_sessionFolder);
    const auto& ids = arguments.operands;
    // front() exists because syntaxes() asks for at least one operand. Only the first word is
    // compared, so "lookup all 7" is refused, while in "lookup 7 all" the word "all" is an ID.
    const bool all = ids.front() == "all";
    if (all && ids.size() > 1)
        throw UsageProblem("lookup takes \"all\" alone or contact IDs");
    if (all)
        session.setLookupAll();
    else
        session.setLookup(ids);
    // The size is read back from the session, as the operands do not give it for "all".
    m_out << "Current lookup: " << plural(session.currentLookupSize(), "contact", "contacts")
          << "\n";
    return Success;
}

int CommandLine::show(const Arguments& arguments)
{
    // One state feeds both forms. A newline is added after the JSON, while the text is written as
    // it comes.
    const SessionState state = Session(m_sessionFolder).state();
    if (arguments.flags.count("--json")) {
        m_out << StateReport::json(state) << "\n";
        return Success;
    }
    m_out << StateReport::text(state);
    return Success;
}

} // namespace cmhost::cli
