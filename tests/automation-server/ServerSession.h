#pragma once

#include <windows.h>
#include <oleauto.h>

#include "SampleData.h"
#include "host/HostConnector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Raw automation calls to the test automation server, as a late-bound caller makes them, with
// every result, failure and reference kept for the test to look at.

// The server registered under test names for the life of the test program (in its own registry,
// e.g. a throw-away Wine prefix) and unregistered at its end.
namespace serverSession {
inline const wchar_t* ApplicationProgId = L"OrvalenTest.Application";
inline const wchar_t* DatabaseProgId = L"OrvalenTest.Database";
// Runs the server executable (in the working directory) with `arguments`; gives its exit status.
DWORD runServer(const std::wstring& arguments);

// The test thread in a single-threaded apartment and the server registered under the test names,
// for the life of the test program; each test program adds it once (AddGlobalTestEnvironment).
class Registration : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};
} // namespace serverSession

// A variant owned here and cleared once.
struct OwnedVariant {
    VARIANT value;
    OwnedVariant() { VariantInit(&value); }
    ~OwnedVariant() { VariantClear(&value); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
};

// Argument variants in the caller's order; cleared by the call helper.
VARIANT textArgument(const std::wstring& text);
VARIANT int16Argument(short value);
VARIANT int32Argument(long value);
VARIANT doubleArgument(double value);
VARIANT dateArgument(double value);
VARIANT emptyArgument();
// An argument passed by reference to the caller's `target` of kind `type` (VT_BSTR, VT_I2, ...).
VARIANT referenceArgument(VARTYPE type, void* target);

struct CallOutcome {
    HRESULT result = S_OK;
    OwnedVariant value;
    std::wstring source;
    std::wstring description;
    bool hasDescription = false;
    SCODE scode = 0;
    UINT argumentError = ~0u;
};

// One IDispatch, released exactly once.
class DispatchRef {
public:
    DispatchRef() = default;
    explicit DispatchRef(IDispatch* taken) : m_object(taken) {}
    ~DispatchRef() { reset(); }
    DispatchRef(DispatchRef&& other) noexcept : m_object(other.m_object)
    {
        other.m_object = nullptr;
    }
    DispatchRef& operator=(DispatchRef&& other) noexcept;
    DispatchRef(const DispatchRef&) = delete;
    DispatchRef& operator=(const DispatchRef&) = delete;

    void reset();
    IDispatch* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // GetIDsOfNames for `name`, then Invoke with `arguments` (in the caller's order, consumed).
    void call(const std::wstring& name, std::vector<VARIANT> arguments, CallOutcome& outcome,
              WORD flags = DISPATCH_METHOD) const;
    // A call that must succeed; gives its result.
    void mustCall(const std::wstring& name, std::vector<VARIANT> arguments = {},
                  OwnedVariant* result = nullptr, WORD flags = DISPATCH_METHOD) const;
    // A getter that must give an object.
    DispatchRef object(const std::wstring& name, std::vector<VARIANT> arguments = {}) const;
    std::wstring text(const std::wstring& name, std::vector<VARIANT> arguments = {}) const;
    long number(const std::wstring& name, std::vector<VARIANT> arguments = {}) const;

private:
    IDispatch* m_object = nullptr;
};

// Creates an object of the server's by programmatic identifier or by class ID, out of process.
DispatchRef createByProgId(const wchar_t* progId);
DispatchRef createControl();

namespace serverSession {
// Text from the server, in UTF-8; "<not UTF-16>" for a text that is none.
std::string utf8(const std::wstring& text);
// A text argument from UTF-8.
VARIANT utf8Argument(const std::string& text);
// The control object's host serves the sample database `demo`, its database open.
void serveDemo(const DispatchRef& control, const sampledata::SampleParameters& demo);
// The program's way to the server: the automation backend, under the test names.
std::shared_ptr<host::HostConnector> programConnector();
} // namespace serverSession
