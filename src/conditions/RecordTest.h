#pragma once

#include "host/TextValueReader.h"
#include "host/Value.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace conditions {

// The test that one of the match operators applies to the tested field of each sales record.
class RecordTest {
public:
    virtual ~RecordTest() = default;
    // Whether a record whose tested field holds `value` passes. A text in a field of numbers or
    // dates is read as `texts` reads it: the rules of the host that gave it.
    virtual bool passes(const host::Value& value, const host::TextValueReader& texts) const = 0;
    // The same with the plain rules of the stand-in hosts.
    bool passes(const host::Value& value) const
    {
        return passes(value, host::TextValueReader::plain());
    }

    // The test of `operatorName` ("Equals", "Includes", "Between" or "BetweenDate", exactly) with
    // its arguments, or nothing for any other name. "Equals", "Between" and "BetweenDate" take one
    // value text, "Includes" the list of items; other arguments are std::invalid_argument.
    static std::unique_ptr<RecordTest> forOperator(std::string_view operatorName,
                                                   std::span<const std::string> values);
};

} // namespace conditions
