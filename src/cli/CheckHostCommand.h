#pragma once

#include "cli/LookupCommand.h"
#include "conditions/SalesSurvey.h"

#include <QStringList>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// `orvalen check-host`: what the host hands over, for a user to run and send when a lookup finds
// what it should not. It reaches the host as a lookup does, says which host it reached and
// whether a database is open, reads the first records of the sales table and reports, per field
// that a lookup reads, the types that came and how many values read as the field's kind, the
// item count of each drop-down list, and the host calls a second it measured. Field values only
// with --show-values. It changes nothing in the host.
class CheckHostCommand {
public:
    struct Options {
        std::int64_t records = 1000;
        bool showValues = false;
        bool json = false;
    };

    CheckHostCommand(Options options, CommandWiring wiring);

    // Runs the command and gives its exit status: 0 reported, 2 no database open (reported as
    // such), 1 a fault, status::Stopped when a signal stopped it.
    int run();

    // The command's arguments (after "check-host"): the options, or the problem with them; neither
    // for --help.
    struct Parsed {
        std::optional<Options> options;
        QString problem;
    };
    static Parsed parse(const QStringList& arguments);

    static const QString Usage;
    static const QString Help;

private:
    int check();
    std::string report(const conditions::SalesSurvey& survey,
                       const std::vector<std::pair<std::string, std::int32_t>>& lists) const;
    std::string jsonReport(const conditions::SalesSurvey* survey,
                           const std::vector<std::pair<std::string, std::int32_t>>& lists) const;

    Options m_options;
    CommandWiring m_wiring;
    std::string m_host;
    app::LookupRun m_run;
};

} // namespace cli
