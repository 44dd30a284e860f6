/*
 * Surveys the host's sales records and drop-down lists and prints the findings as text lines or as
 * one JSON object. The arguments are parsed into options first; run() then wraps check(), which
 * attaches, loads, surveys, releases the host's objects and only then writes the report. A stop
 * leaves the survey as an exception and is handled in run(), which turns it, like other faults,
 * into an exit status. The two report forms are built from the same survey figures, and both
 * withhold field values unless the options ask for them.
 */
#include "cli/CheckHostCommand.h"

#include "app/FaultText.h"
#include "app/HostObjects.h"
#include "cli/InterruptWatch.h"
#include "cli/PlatformConsole.h"
#include "cli/StandardStreams.h"
#include "cli/TerminalProgress.h"
#include "host/LocalDateTime.h"
#include "host/QuotedText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cmath>

namespace cli {

namespace {

using conditions::FieldReading;
using conditions::FieldSurvey;
using conditions::SalesSurvey;
using ListSizes = std::vector<std::pair<std::string, std::int32_t>>;

// The largest signed 32-bit number; parse refuses a higher record count and quotes this limit in
// its message.
constexpr std::int64_t MostRecords = 2'147'483'647;

// The word serves both reports: the JSON takes it as it is, and fieldLine adds an "s" for the
// plural.
const char* kindName(FieldReading reading)
{
    switch (reading) {
    case FieldReading::Number:
        return "number";
    case FieldReading::Date:
        return "date";
    case FieldReading::Text:
        break;
    }
    return "text";
}

double seconds(const SalesSurvey& survey)
{
    return std::chrono::duration<double>(survey.elapsed).count();
}

// Rounded to a whole number: 3000 calls in 1.5 seconds give 2000. A survey with no measurable time
// gives 0 instead of a division by zero.
std::int64_t callsPerSecond(const SalesSurvey& survey)
{
    const double elapsed = seconds(survey);
    return elapsed > 0 ? std::llround(double(survey.hostCalls) / elapsed) : 0;
}

// Three significant digits, with a point as the decimal sign whatever the locale: 0.12345 gives
// "0.123", and 1234.5 gives "1.23e+03".
std::string number(double value)
{
    char buffer[32];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 3);
    return std::string(buffer, written.ptr);
}

// The parts of a date text by their letters, as a person reads a date form.
std::string partsRead(const std::string& form)
{
    std::string parts;
    char last = 0;
    for (const char part : form) {
        // Skips separators and repeats of the letter just taken, so a run of one letter counts
        // once: "dd/mm/yyyy" gives "day, month, year". A separator leaves `last` alone, so the
        // same letter on both sides of it still counts once.
        if (part == last || (part != 'd' && part != 'm' && part != 'y' && part != '?'))
            continue;
        last = part;
        if (!parts.empty())
            parts += ", ";
        parts += part == 'd'   ? "day"
                 : part == 'm' ? "month"
                 : part == 'y' ? "year"
                               : "day or month";
    }
    return parts;
}

// What the first value that is not empty was read as: the number or the day where the values
// may be shown, else only its kind, or the form of a date text.
std::string firstValueRead(const FieldSurvey& field, bool showValues)
{
    // The caller must have checked that the field has a first value; fieldLine does so before it
    // calls.
    const host::TypedValue& first = *field.first;
    std::string line = "first ";
    line += first.type;
    if (showValues) {
        line += ' ';
        line += host::quoted(first.value.toText());
    }
    // An unreadable value is reported as such, since that is what explains a record the lookup
    // misses. The number itself appears only when values may be shown.
    if (field.reading == FieldReading::Number) {
        if (!field.firstNumber)
            return line + " reads as no number";
        return line + " read as " + (showValues ? number(*field.firstNumber) : "a number");
    }
    if (field.reading == FieldReading::Date) {
        if (!field.firstDate)
            return line + " reads as no date";
        if (showValues)
            return line + " read as " + host::formatDateTime(*field.firstDate);
        // Only a text has a form to describe; a value of another kind read as a date is reported
        // without one.
        if (first.value.kind() != host::Value::Kind::Text)
            return line + " read as a date";
        // The form stands in for the withheld text: it tells which part was taken as day, month or
        // year without giving the date.
        const std::string form = conditions::dateForm(first.value.text(), *field.firstDate);
        return line + " of the form " + host::quoted(form) + " read as " + partsRead(form);
    }
    // Reached for text fields, which fieldLine passes on only when values are shown; the type and
    // the quoted value are then the whole answer.
    return line;
}

std::string fieldLine(const FieldSurvey& field, bool showValues)
{
    std::string line = "Field " + std::to_string(field.field) + ", " + field.name + ": ";
    bool firstType = true;
    for (const auto& [type, count] : field.types) {
        line += firstType ? "" : ", ";
        line += std::to_string(count);
        line += ' ';
        line += type;
        firstType = false;
    }
    // The counts per type include the empty values, so these are taken off the total: 900 of one
    // type and 100 of another with 250 empty leave 750 not empty.
    const std::int64_t filled = [&] {
        std::int64_t total = 0;
        for (const auto& entry : field.types)
            total += entry.second;
        return total - field.empty;
    }();
    line += "; " + std::to_string(filled) + " not empty";
    // A text field has nothing to convert, so a count of values read as its kind would say
    // nothing.
    if (field.reading != FieldReading::Text)
        line += ", " + std::to_string(field.readAsKind) + " of them read as "
                + kindName(field.reading) + "s";
    // For a text field without shown values, only the type would be left to tell, and the counts
    // above already give the types.
    if (field.first && (showValues || field.reading != FieldReading::Text))
        line += "; " + firstValueRead(field, showValues);
    return line + "\n";
}

// The ordered JSON type keeps the keys in the order they are set here, so moving an assignment
// changes the output.
nlohmann::ordered_json fieldJson(const FieldSurvey& field, bool showValues)
{
    nlohmann::ordered_json json;
    json["field"] = field.field;
    json["name"] = field.name;
    json["kind"] = kindName(field.reading);
    // Set before the loop so that a field with no types still gives an empty object.
    json["types"] = nlohmann::ordered_json::object();
    for (const auto& [type, count] : field.types)
        json["types"][type] = count;
    json["empty"] = field.empty;
    json["read_as_kind"] = field.readAsKind;
    // When no value was filled, "first" is left out altogether, so a reader of the JSON must not
    // count on the key.
    if (!field.first)
        return json;
    nlohmann::ordered_json first;
    first["type"] = field.first->type;
    if (showValues)
        first["value"] = field.first->value.toText();
    if (field.reading == FieldReading::Number) {
        // Tells whether the conversion succeeded even when values are withheld; the number itself
        // needs --show-values.
        first["read"] = field.firstNumber.has_value();
        if (showValues && field.firstNumber)
            first["number"] = *field.firstNumber;
    } else if (field.reading == FieldReading::Date) {
        first["read"] = field.firstDate.has_value();
        // Needs both a date that was read and a text it was read from. Unlike the date below, the
        // form is given without --show-values too.
        if (field.firstDate && field.first->value.kind() == host::Value::Kind::Text)
            first["form"] = conditions::dateForm(field.first->value.text(), *field.firstDate);
        if (showValues && field.firstDate)
            first["date"] = host::formatDateTime(*field.firstDate);
    }
    json["first"] = std::move(first);
    return json;
}

} // namespace

const QString CheckHostCommand::Usage =
    QStringLiteral("Usage: orvalen check-host [--records N] [--show-values] [--json]\n");

// The default of 1000 repeats the one in Options; change both together.
const QString CheckHostCommand::Help = QStringLiteral(
    "orvalen check-host reaches the host as a lookup does and reports what it hands\n"
    "over, for you to send when a lookup finds what it should not: the host reached,\n"
    "whether a database is open, and for the first sales/opportunity records the\n"
    "types of each field that a lookup reads, how many values read as numbers or\n"
    "dates, the item count of each list, and the host calls a second. It changes\n"
    "nothing in the host.\n"
    "  --records N     read the first N records (default 1000)\n"
    "  --show-values   also show the first value of each field; without it the\n"
    "                  report holds no field values\n"
    "  --json          one JSON object instead of lines\n"
    "\n"
    "Exit status: 0 reported, 2 bad usage or no database open, 1 a fault.\n");

CheckHostCommand::CheckHostCommand(Options options, CommandWiring wiring)
    : m_options(options), m_wiring(std::move(wiring))
{
}

// Stops at the first argument that settles the answer: --help after a bad option still gives the
// bad option's problem. A repeated --records takes the last number.
CheckHostCommand::Parsed CheckHostCommand::parse(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Neither options nor a problem: the caller takes this pair of empties as the request for
        // help.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return {};
        if (argument == QLatin1String("--show-values")) {
            options.showValues = true;
        } else if (argument == QLatin1String("--json")) {
            options.json = true;
        } else if (argument == QLatin1String("--records")) {
            // Steps on to the value, whatever it looks like: in "--records --json" the second word
            // is taken as the number and refused.
            if (++i == arguments.size())
                return {std::nullopt, QStringLiteral("--records needs a number")};
            bool read = false;
            const qlonglong records = arguments.at(i).toLongLong(&read);
            // The conversion accepts a leading sign, so the first character is checked as well and
            // "+5" is refused. An empty argument already fails the conversion, which keeps front()
            // from being called on empty text.
            if (!read || records < 1 || records > MostRecords
                || !arguments.at(i).front().isDigit())
                return {std::nullopt,
                        QStringLiteral("--records takes a whole number from 1 to %1, not '%2'")
                            .arg(MostRecords)
                            .arg(QString::fromStdString(
                                host::shortened(arguments.at(i).toStdString())))};
            options.records = records;
        } else {
            return {std::nullopt,
                    QStringLiteral("unknown option '%1'")
                        .arg(QString::fromStdString(host::shortened(argument.toStdString())))};
        }
    }
    return {options, {}};
}

// The inner try handles a stop, and the outer one also covers that handler: a fault while the
// objects are being released ends as a fault, not as a stop.
int CheckHostCommand::run()
{
    try {
        try {
            return check();
        } catch (const conditions::RunStopped&) {
            m_run.releaseApplication();
            // The stop may come before a database was set, and releaseDatabase would then fault on
            // the missing object.
            if (m_run.objects().objDB)
                m_run.releaseDatabase();
            writeError(QStringLiteral("Stopped: the host is left as it was."));
            return status::Stopped;
        }
    } catch (...) {
        app::writeFaultText(app::currentFault());
        return status::Fault;
    }
}

int CheckHostCommand::check()
{
    // Must come before the connector is used, both for the description here and for attach.
    m_wiring.findHost();
    m_host = app::hostConnector().description();
    if (!m_run.attach()) {
        // A failed attach has let go of the application but still holds its views; this drops them
        // too.
        m_run.releaseApplication();
        // The finding goes to standard output even though the command is refused, so a script
        // using --json still gets an object, with "database_open" false.
        writeToStandardOutput(m_options.json ? jsonReport(nullptr, {})
                                             : "Host: " + m_host + "\nDatabase: none open\n");
        writeError(QStringLiteral("Please open a database before running Orvalen!"));
        return status::Refused;
    }
    // No saved lookup: the check writes nothing, not even the host's current lookup.
    m_run.load([] { return std::string(); });
    // Declared outside the block so that the progress object is gone, on a stop as well, before
    // anything else is written.
    SalesSurvey survey;
    {
        TerminalProgress progress(platform::progressLineFor(stderr),
                                  &InterruptWatch::stopRequested);
        survey = conditions::surveySales(m_run.salesTable(), m_options.records, progress);
    }
    const ListSizes lists = conditions::listSizes(m_run.dropDownLists());
    // Comes before the report is written: if closing the database faults, the command ends with
    // the fault and prints no report.
    m_run.release();
    writeToStandardOutput(m_options.json ? jsonReport(&survey, lists) : report(survey, lists));
    return status::Found;
}

std::string CheckHostCommand::report(const SalesSurvey& survey, const ListSizes& lists) const
{
    std::string text = "Host: " + m_host + "\nDatabase: open\n";
    text += "Sales/opportunity records read: " + std::to_string(survey.records)
            + (survey.wholeTable ? ", the whole table\n"
                                 : ", the first of the table (--records for more)\n");
    text += "Host calls: " + std::to_string(survey.hostCalls) + " in " + number(seconds(survey))
            + " s, " + std::to_string(callsPerSecond(survey)) + " a second\n";
    for (const FieldSurvey& field : survey.fields)
        text += fieldLine(field, m_options.showValues);
    text += "Lists:";
    for (const auto& [name, count] : lists)
        text += " " + name + " " + std::to_string(count) + (name == lists.back().first ? "" : ",");
    return text + "\n";
}

// A null survey means that no database was open: the object then holds just the host and
// "database_open".
std::string CheckHostCommand::jsonReport(const SalesSurvey* survey, const ListSizes& lists) const
{
    nlohmann::ordered_json json;
    json["host"] = m_host;
    json["database_open"] = survey != nullptr;
    if (survey) {
        json["records"] = survey->records;
        json["whole_table"] = survey->wholeTable;
        json["host_calls"] = survey->hostCalls;
        json["seconds"] = seconds(*survey);
        json["calls_per_second"] = callsPerSecond(*survey);
        json["fields"] = nlohmann::ordered_json::array();
        for (const FieldSurvey& field : survey->fields)
            json["fields"].push_back(fieldJson(field, m_options.showValues));
        json["lists"] = nlohmann::ordered_json::object();
        for (const auto& [name, count] : lists)
            json["lists"][name] = count;
    }
    // Written on one line. Bytes that are not valid UTF-8, which host texts may contain, become
    // replacement characters; by default dump would throw and the report would be lost.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace cli
