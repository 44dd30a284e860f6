#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a table of cases after its `name`, so a failure says which row it was.
struct NameOfCase {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};
