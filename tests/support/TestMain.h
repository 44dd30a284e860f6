#pragma once

#include "TestEnvironment.h"

#include <QtTest>

// Like QTEST_MAIN / QTEST_GUILESS_MAIN, but the process gets its own HOME and XDG folders before
// the application object exists. `testEnvironment()` gives the folders to the test.
TestEnvironment& testEnvironment();

#define ORVALEN_TEST_ENVIRONMENT_DEFINITION                                                        \
    static TestEnvironment* g_testEnvironment = nullptr;                                           \
    TestEnvironment& testEnvironment() { return *g_testEnvironment; }

#define ORVALEN_TEST_MAIN_WITH(AppClass, TestObject)                                               \
    ORVALEN_TEST_ENVIRONMENT_DEFINITION                                                            \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        TestEnvironment environment;                                                               \
        g_testEnvironment = &environment;                                                          \
        AppClass app(argc, argv);                                                                  \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// For tests of the core: no widgets.
#define ORVALEN_TEST_GUILESS_MAIN(TestObject) ORVALEN_TEST_MAIN_WITH(QCoreApplication, TestObject)
// For tests that drive the dialogs (offscreen unless QT_QPA_PLATFORM says otherwise).
#define ORVALEN_TEST_GUI_MAIN(TestObject) ORVALEN_TEST_MAIN_WITH(QApplication, TestObject)
