#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace cmhost::cli {

// The `cmhost` command line: plays the user's part in the stand-in host (open a database, choose
// the current lookup, look at the views) and builds databases from JSON data or samples.
class CommandLine {
public:
    // Exit statuses.
    static constexpr int Success = 0;
    static constexpr int Failure = 1;    // a fault, or data that cannot be imported
    static constexpr int UsageError = 2; // the command line itself is wrong

    CommandLine(std::filesystem::path sessionFolder, std::ostream& out, std::ostream& err);

    // Runs the command in `arguments` (without the program name) and gives the exit status.
    int run(const std::vector<std::string>& arguments);

    static std::string usage();

private:
    struct Arguments;

    int runCommand(const std::vector<std::string>& arguments);
    int checkOutput();
    int dispatch(const std::string& command, const Arguments& arguments);
    int demo(const Arguments& arguments);
    int create(const Arguments& arguments);
    int open(const Arguments& arguments);
    int close();
    int quit();
    int lookup(const Arguments& arguments);
    int show(const Arguments& arguments);

    std::filesystem::path m_sessionFolder;
    std::ostream& m_out;
    std::ostream& m_err;
};

} // namespace cmhost::cli
