#pragma once

#include "host/DatabaseContent.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sampledata {

// How big the sample database is, and the seed that decides everything else.
struct SampleParameters {
    std::uint64_t contacts = 300;
    std::uint64_t sales = 900;
    std::uint64_t seed = 1;

    friend bool operator==(const SampleParameters&, const SampleParameters&) = default;
};

// The sample database of `cmhost demo`: a small sales team's contacts and sales/opportunities,
// invented but believable, the same for the same parameters on every machine.
class SampleData {
public:
    // IDs are a letter and 11 digits, so no table can hold more records than this.
    static constexpr std::uint64_t MaximumRecords = 99'999'999'999;

    // `parameters.contacts` must be at least 1 and no count above MaximumRecords.
    static host::DatabaseContent generate(const SampleParameters& parameters);

    // The properties that generate() stores, so that a later run can tell whether an existing
    // sample database was built with the same parameters.
    static std::vector<std::pair<std::string, std::string>> propertiesFor(
        const SampleParameters& parameters);
    static bool builtWith(const std::map<std::string, std::string>& properties,
                          const SampleParameters& parameters);
};

} // namespace sampledata
