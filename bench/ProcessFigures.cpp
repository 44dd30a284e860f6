/*
 * Reads this process's processor time and peak memory from the system, and starts a program with
 * its standard output caught in a pipe. A measurement can thus be made in a fresh process that
 * prints its figures for the parent to collect.
 */
#include "ProcessFigures.h"

#include <ctime>
#include <fstream>
#include <stdexcept>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace bench {

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// VmHWM of the process's own memory map, which starts afresh at exec; the resource usage that
// wait4 reports would also carry the parent's peak, from before the exec.
double peakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A line with 20480 kB gives 20: stod skips the blanks after the six-character prefix and
        // stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // kilobytes
    }
    throw std::runtime_error("no VmHWM in the process status");
}

std::string runChild(const fs::path& program, const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);

    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so that list must not change from here until
    // the child is started.
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the read loop below would never see the end
    // of the output.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + program.string());
    }

    std::string output;
    char buffer[4096];
    ssize_t got;
    // Reading comes before waiting, since a child with more output than the pipe holds would block
    // while the parent waited for it to exit.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, std::size_t(got));
    close(pipeEnds[0]);

    int status = 0;
    // A child ended by a signal counts as failed too, as WIFEXITED is then false.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program.filename().string() + " " + arguments.front() + " failed");
    return output;
}

fs::path thisProgram()
{
    return fs::read_symlink("/proc/self/exe");
}

} // namespace bench
