/*
 * Passes the command-line arguments, without the program name, to CommandLine and returns its exit
 * code; a std::exception that escapes becomes one line on stderr and Failure.
 */
#include "CommandLine.h"

#include "host/Fault.h"
#include "host/cmhost/Session.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        cmhost::cli::CommandLine commandLine(cmhost::Session::defaultFolder(), std::cout, std::cerr);
        return commandLine.run(arguments);
    } catch (const std::exception& error) {
        std::cerr << "cmhost: " << error.what() << "\n";
        return cmhost::cli::CommandLine::Failure;
    }
}
