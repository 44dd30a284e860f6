#pragma once

#include "SampleData.h"

#include <filesystem>

namespace cmhost::cli {

// The sample generator is shared with the test automation server; the command line uses it as its
// own.
using sampledata::SampleData;
using sampledata::SampleParameters;

// The sample database `cmhost demo` opens: "demo.sqlite" in the host's session folder.
class DemoDatabase {
public:
    static constexpr const char* FileName = "demo.sqlite";

    struct Outcome {
        std::filesystem::path file;
        bool built = false; // false when the existing file already held this sample
    };

    // Makes sure the sample in `sessionFolder` was built with `parameters`: builds it when it is
    // missing and rebuilds it when it was built with other parameters (or cannot be read).
    // A rebuild creates a complete new file first and then puts it in the old one's place, so
    // that a failure leaves the old sample as it was.
    static Outcome ensure(const std::filesystem::path& sessionFolder,
                          const SampleParameters& parameters);
};

} // namespace cmhost::cli
