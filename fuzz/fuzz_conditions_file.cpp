// The conditions file reader, as `orvalen lookup --conditions FILE` and standard input reach it:
// bounded reading in pieces, the JSON structure, the fields, items, bounds, relative days and
// periods of versions 1 and 2.
#include "FuzzChecks.h"

#include "conditionsfile/ConditionsFile.h"
#include "conditionsfile/ConditionsFileText.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using namespace std::chrono;

constexpr local_days Today{year{2025} / 1 / 15};

// Standard input hands the text over in pieces of its own size, which cut lines and characters
// anywhere.
conditionsfile::ConditionsFile readAsStandardInput(std::string_view text)
{
    std::size_t offset = 0;
    const auto readSome = [&](char* buffer, std::size_t size) -> long long {
        const std::size_t piece = std::min({size, text.size() - offset, std::size_t(7)});
        std::memcpy(buffer, text.data() + offset, piece);
        offset += piece;
        return static_cast<long long>(piece);
    };
    return conditionsfile::readConditionsStream(readSome, Today);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    const auto file = conditionsfile::readConditionsFile(text, Today);
    for (const auto& problem : file.problems)
        fuzz::requirePrintable(problem);
    fuzz::require(file.conditions.has_value() == file.problems.empty(),
                  "conditions are read exactly when there is no problem", text);

    const auto fromInput = readAsStandardInput(text);
    fuzz::require(fromInput.problems == file.problems && fromInput.conditions == file.conditions,
                  "standard input reads as the same text does", text);

    if (file.conditions) {
        // What reads without a problem is written back to a file that reads the same.
        const std::string written = conditionsfile::conditionsFileText(*file.conditions);
        const auto reread = conditionsfile::readConditionsFile(written, Today);
        fuzz::require(reread.problems.empty() && reread.conditions == file.conditions,
                      "the conditions written back read as the same conditions",
                      std::string(text) + "\n---\n" + written);
    }
    return 0;
}
