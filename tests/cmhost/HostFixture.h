#pragma once

#include "host/Fault.h"
#include "host/cmhost/DatabaseContent.h"

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <string>
#include <vector>

// A small database whose table order differs from the order of its IDs, so that a reader that
// sorts by ID instead of following the table shows up:
//   contacts  ZZZZZZ000001 (Zoe), AAAAAA000002 (Al), MMMMMM000003 (Mo), BBBBBB000004 (Bo, no sales)
//   sales     S00000000009 Zoe   Widget New   ""       Prospect 50 3 1200.5 2024-02-29
//             S00000000002 Al    every optional field empty
//             S00000000005 Zoe   Gadget Renewal Rival Co Won  0 1 -5     2024-03-01 13:45:10
//             S00000000001 Mo    Widget New   (empty)  Lost     100 2.5 0  1999-12-31 23:59:59
//   lists     products Widget, Gadget, Gizmo; types New, Renewal; competitors empty
namespace fixture {

cmhost::DatabaseContent sampleContent();
std::vector<std::string> sampleContactIds(); // in table order

// A fresh folder per test, removed afterwards.
class Folder {
public:
    Folder();
    std::filesystem::path path() const;
    std::filesystem::path operator/(const std::string& name) const { return path() / name; }

private:
    QTemporaryDir m_dir;
};

// Creates `file` from `content` and gives its path.
std::filesystem::path makeDatabase(const std::filesystem::path& file,
                                   const cmhost::DatabaseContent& content = sampleContent());

// Runs `call`, which must throw host::Fault with `number`; gives its description. A test failure
// is recorded at `file`:`line` otherwise.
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

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& text);

} // namespace fixture

// Runs a call that must fault with `number`; stops the test function when it does not.
#define EXPECT_FAULT(number, ...)                                                                  \
    do {                                                                                           \
        fixture::expectFault(number, [&] { __VA_ARGS__; }, __FILE__, __LINE__);                    \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Like EXPECT_FAULT, and the description must contain `text`.
#define EXPECT_FAULT_MENTIONING(number, text, ...)                                                 \
    do {                                                                                           \
        const std::string description_ =                                                           \
            fixture::expectFault(number, [&] { __VA_ARGS__; }, __FILE__, __LINE__);                \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
        QVERIFY2(description_.find(text) != std::string::npos, description_.c_str());              \
    } while (false)
