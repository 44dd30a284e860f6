#pragma once

#include "host/Fault.h"

#include <gtest/gtest.h>

#include <string>

// GoogleTest's form of the fault expectation (QtTests use ExpectFault.h):
//   EXPECT_HOST_FAULT(host::Fault::Overflow, value.toText());
//   const std::string description = hostFaultOf(host::Fault::HostCallFailed, [&] { ... });
// The statement must throw host::Fault with that number; otherwise the test fails there.

template <class Call>
::testing::AssertionResult throwsHostFault(int number, Call&& call, std::string* description)
{
    try {
        call();
    } catch (const host::Fault& fault) {
        if (description)
            *description = fault.description();
        if (fault.number() != number) {
            return ::testing::AssertionFailure() << "fault " << fault.number() << " instead of "
                                                 << number << ": " << fault.description();
        }
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no fault; expected " << number;
}

// The description of the fault that `call` throws; a test failure when it throws none or another.
template <class Call>
std::string hostFaultOf(int number, Call&& call)
{
    std::string description;
    EXPECT_TRUE(throwsHostFault(number, call, &description));
    return description;
}

#define EXPECT_HOST_FAULT(number, ...)                                                             \
    EXPECT_TRUE(throwsHostFault(number, [&] { __VA_ARGS__; }, nullptr))
#define ASSERT_HOST_FAULT(number, ...)                                                             \
    ASSERT_TRUE(throwsHostFault(number, [&] { __VA_ARGS__; }, nullptr))
