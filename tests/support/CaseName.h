#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a parameterized GoogleTest suite by its `name` member, so that a failure
// says which row of the table failed:
//   INSTANTIATE_TEST_SUITE_P(Dates, FormatsDates, ::testing::Values(...), caseName<DateCase>);
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& row)
{
    return row.param.name;
}
