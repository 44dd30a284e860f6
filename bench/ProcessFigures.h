#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What the benchmarks that start copies of themselves need: the processor time and the peak
// memory of this process, and the start of a child.
namespace bench {

// The processor time this process has used so far, user and system, in seconds. The benchmark
// times with it rather than the wall clock: on a machine that others share, the wall clock
// mostly measures the neighbours.
double processorSeconds();

// The most memory this process has held resident so far, in megabytes (since it started: a
// process started from another does not inherit the other's figure).
double peakResidentMegabytes();

// Runs `program` with `arguments`, waits for it to end and gives what it printed on standard
// output; a child that fails is a std::runtime_error.
std::string runChild(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments);

// The program now running, so that it can start itself again.
std::filesystem::path thisProgram();

} // namespace bench
