#pragma once

#include "host/Fault.h"

#include <QtTest>

#include <string>

// Runs `call`, which must throw host::Fault with `number`; gives the fault's description. A test
// failure is recorded at `file`:`line` otherwise. Use it through the macros below.
template <class Call>
std::string expectFault(int number, Call&& call, const char* file, int line)
{
    try {
        call();
    } catch (const host::Fault& fault) {
        if (fault.number() != number) {
            QTest::qFail(("fault " + std::to_string(fault.number()) + " instead of " +
                          std::to_string(number) + ": " + fault.description())
                             .c_str(),
                         file, line);
        }
        return fault.description();
    }
    QTest::qFail(("no fault; expected " + std::to_string(number)).c_str(), file, line);
    return {};
}

// EXPECT_FAULT(host::Fault::FileAccess, store.write(x));
// The statement must throw host::Fault with that number; the test function stops when it does not.
#define EXPECT_FAULT(number, ...)                                                                  \
    do {                                                                                           \
        expectFault(number, [&] { __VA_ARGS__; }, __FILE__, __LINE__);                             \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Like EXPECT_FAULT, and the fault's description must contain `text`.
#define EXPECT_FAULT_MENTIONING(number, text, ...)                                                 \
    do {                                                                                           \
        const std::string description_ =                                                           \
            expectFault(number, [&] { __VA_ARGS__; }, __FILE__, __LINE__);                         \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
        QVERIFY2(description_.find(text) != std::string::npos, description_.c_str());              \
    } while (false)
