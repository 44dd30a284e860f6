/*
 * Turns the arguments after `lookup` into a request in one left-to-right pass that stops at the
 * first problem. parseLookupArguments() runs a fresh reader, whose read() hands each argument to a
 * take function; those that need a value draw it through valueOf(), which may move m_next past a
 * second argument. m_problem doubles as the stop signal: only while it is empty do the reading and
 * the closing checks of combinations go on. One table of mode names serves both the parsing and
 * modeName().
 */
#include "cli/LookupRequest.h"

#include "host/ContactId.h"
#include "host/QuotedText.h"

#include <array>
#include <utility>

namespace cli {

namespace {

using conditions::LookupMode;

// Both directions read this table, so a mode prints under the name that selects it; a mode left
// out could not be chosen and would print as empty text.
constexpr std::array<std::pair<LookupMode, const char*>, 4> ModeNames{{
    {LookupMode::Replace, "replace"},
    {LookupMode::Add, "add"},
    {LookupMode::Narrow, "narrow"},
    {LookupMode::Remove, "remove"},
}};

// An argument as a problem quotes it: a long one cut short.
QString quotedArgument(const QString& argument)
{
    return QString::fromStdString(host::shortened(argument.toStdString()));
}

std::optional<LookupMode> modeNamed(const QString& name)
{
    // The match is exact, case included: "Add" names no mode.
    for (const auto& [mode, modeText] : ModeNames) {
        if (name == QLatin1String(modeText))
            return mode;
    }
    return std::nullopt;
}

// Reads the arguments one by one; the first problem ends the reading.
class ArgumentReader {
public:
    ArgumentReader(const QStringList& arguments, const QList<QByteArray>& nativeArguments)
        : m_arguments(arguments), m_nativeArguments(nativeArguments)
    {
    }

    ParsedLookupArguments read()
    {
        // The request's mode starts as Replace, so its value cannot tell whether --mode was given.
        bool modeGiven = false;
        while (m_next < m_arguments.size() && m_problem.isEmpty()) {
            const QString argument = m_arguments[m_next++];
            // The text before the first '=': `--mode=add` gives `--mode`. Flags are compared with
            // the whole argument instead, so `--json=1` ends as an unknown option.
            const QString option = argument.section(QLatin1Char('='), 0, 0);
            // Help wins over whatever follows it, but a problem found before it is reported
            // instead, and in `--conditions --help` it is taken as the file name.
            if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
                return {};
            if (argument == QLatin1String("--all"))
                takeFlag(argument, m_sawAll);
            else if (argument == QLatin1String("--dry-run"))
                takeFlag(argument, m_request.dryRun);
            else if (argument == QLatin1String("--json"))
                takeFlag(argument, m_request.json);
            else if (argument == QLatin1String("--strict"))
                takeFlag(argument, m_request.strict);
            else if (argument == QLatin1String("--count"))
                takeFlag(argument, m_request.count);
            else if (option == QLatin1String("--explain"))
                takeExplainedContact(argument);
            else if (option == QLatin1String("--conditions"))
                takeConditionsFile(argument);
            else if (option == QLatin1String("--mode"))
                takeMode(argument, modeGiven);
            else if (argument.startsWith(QLatin1Char('-')))
                m_problem = QStringLiteral("unknown option '%1'").arg(quotedArgument(argument));
            else
                m_problem = QStringLiteral("unexpected argument '%1'").arg(quotedArgument(argument));
        }
        // Combinations are judged after the last argument, so the order of the options does not
        // matter.
        if (m_problem.isEmpty())
            checkTheSource();
        if (m_problem.isEmpty())
            checkTheOutput();
        if (!m_problem.isEmpty())
            return {std::nullopt, m_problem};
        m_request.allContacts = m_sawAll;
        // Counting and explaining only read the host.
        if (m_request.count || m_sawExplain)
            m_request.dryRun = true;
        return {m_request, {}};
    }

private:
    void takeFlag(const QString& argument, bool& flag)
    {
        // The flag's own value shows a repeat. That is why read() sets the dry run implied by
        // --count only after its loop: set earlier, `--count --dry-run` would be refused as a
        // repeat.
        if (flag)
            m_problem = QStringLiteral("%1 is given twice").arg(argument);
        flag = true;
    }

    // "--name VALUE" or "--name=VALUE".
    std::optional<QString> valueOf(const QString& argument)
    {
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        // Only the first '=' separates: `--conditions=a=b` gives `a=b`, and `--conditions=` gives
        // an empty value, not the next argument.
        if (argument.contains(QLatin1Char('=')))
            return argument.section(QLatin1Char('='), 1);
        // The next argument is taken whatever it looks like, so `--conditions -` works; stepping
        // m_next keeps read() from judging it again.
        if (m_next < m_arguments.size())
            return m_arguments[m_next++];
        m_problem = QStringLiteral("%1 needs a value").arg(name);
        return std::nullopt;
    }

    // The path of the file named by `value`, which valueOf() has just taken from `option`.
    std::filesystem::path pathOf(const QString& option, const QString& value) const
    {
        // In both forms the argument consumed last holds the value: `--conditions x` has moved
        // m_next past `x`, `--conditions=x` only past itself.
        const qsizetype last = m_next - 1;
        // Without a native counterpart the path is built from the decoded text.
        if (last >= m_nativeArguments.size())
            return std::filesystem::path(value.toStdU16String());
        QByteArray native = m_nativeArguments[last];
        // Only the joined form matches here, and its native bytes lose everything up to the first
        // '='; a separate file name such as `a=b` stays whole.
        if (m_arguments[last] == option + QLatin1Char('=') + value)
            native = native.mid(native.indexOf('=') + 1);
        return std::filesystem::path(native.toStdString());
    }

    void takeConditionsFile(const QString& argument)
    {
        const bool given = m_sawConditions;
        const auto file = valueOf(argument);
        if (!file)
            return;
        if (given)
            m_problem = QStringLiteral("--conditions is given twice");
        else if (file->isEmpty())
            m_problem = QStringLiteral("--conditions needs a file name");
        // The fields are filled even after a problem, since read() then returns no request.
        m_sawConditions = true;
        m_request.conditionsFile = *file;
        m_request.conditionsPath = pathOf(QStringLiteral("--conditions"), *file);
    }

    void takeMode(const QString& argument, bool& modeGiven)
    {
        const auto name = valueOf(argument);
        if (!name)
            return;
        const auto mode = modeNamed(*name);
        // A repeat is reported ahead of an unknown name: `--mode add --mode bad` is "given twice".
        if (modeGiven)
            m_problem = QStringLiteral("--mode is given twice");
        else if (!mode)
            m_problem = QStringLiteral("unknown mode '%1' (replace, add, narrow or remove)")
                            .arg(quotedArgument(*name));
        else
            m_request.mode = *mode;
        modeGiven = true;
    }

    void takeExplainedContact(const QString& argument)
    {
        const bool given = m_sawExplain;
        const auto id = valueOf(argument);
        if (!id)
            return;
        const std::string text = id->toStdString();
        if (given)
            m_problem = QStringLiteral("--explain is given twice");
        else if (!host::ContactId::isWellFormed(text))
            m_problem = QStringLiteral("--explain: '%1' is no contact ID (12 printable ASCII "
                                       "characters)")
                            .arg(QString::fromStdString(host::printable(host::shortened(text))));
        m_sawExplain = true;
        m_request.explainContact = text;
    }

    void checkTheOutput()
    {
        if (m_request.count && m_sawExplain)
            m_problem = QStringLiteral("--count and --explain cannot be given together");
    }

    void checkTheSource()
    {
        // Exactly one source must be given, for --count and --explain too.
        if (m_sawAll && m_sawConditions)
            m_problem = QStringLiteral("--all and --conditions cannot be given together");
        else if (!m_sawAll && !m_sawConditions)
            m_problem = QStringLiteral("give --all or --conditions FILE");
    }

    // Only references are held, so both lists must outlive the reader.
    const QStringList& m_arguments;
    const QList<QByteArray>& m_nativeArguments;
    qsizetype m_next = 0;
    LookupRequest m_request;
    bool m_sawAll = false;
    bool m_sawConditions = false;
    bool m_sawExplain = false;
    QString m_problem;
};

} // namespace

ParsedLookupArguments parseLookupArguments(const QStringList& arguments,
                                           const QList<QByteArray>& nativeArguments)
{
    return ArgumentReader(arguments, nativeArguments).read();
}

QString modeName(conditions::LookupMode mode)
{
    for (const auto& [each, name] : ModeNames) {
        if (each == mode)
            return QLatin1String(name);
    }
    return {};
}

} // namespace cli
