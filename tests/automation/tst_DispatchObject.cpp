/*
 * Checks how a DispatchObject remembers member lookups, counts references, passes arguments and
 * turns failures into host faults. A test scripts a ScriptedDispatch with the answers it gives,
 * hands it over together with one reference, makes calls, and reads back the recorded calls,
 * lookups or reference count. Counts that must come back to zero are read after an inner block has
 * destroyed the wrappers. The failure cases share one parameterized body, which makes an object of
 * its own instead of using the fixture.
 */
#include "host/automation/AutomationFault.h"
#include "host/automation/DispatchObject.h"
#include "host/automation/VariantConversion.h"

#include "CaseName.h"
#include "HostFaultExpectation.h"
#include "ScriptedDispatch.h"

#include <gtest/gtest.h>

#include <ostream>

using automation::DispatchObject;
using automation::Variant;

namespace {

// An object of the test's own, held by a DispatchObject that took one reference to it.
class DispatchObjectTest : public testing::Test {
protected:
    DispatchObject hold(ScriptedDispatch& object)
    {
        // DispatchObject takes over a reference and adds none, so the count goes up here first;
        // otherwise its release would have nothing to match.
        object.AddRef();
        return DispatchObject(&object);
    }

    ScriptedDispatch m_table;
};

TEST_F(DispatchObjectTest, looksUpEachMemberOnceAndNeverAgain)
{
    m_table.answer("MoveNext");
    m_table.answer("Data");
    {
        DispatchObject table = hold(m_table);
        for (int record = 0; record < 3; ++record) {
            Variant arguments[] = {automation::int16Variant(1)};
            table.invoke("Data", DispatchObject::Getter, arguments);
            table.invoke("MoveNext", DispatchObject::Method);
        }
        EXPECT_EQ(m_table.calls().size(), 6u);
        // Moving the object keeps what it looked up.
        DispatchObject moved = std::move(table);
        moved.invoke("MoveNext", DispatchObject::Method);
    }
    EXPECT_EQ(m_table.lookups("Data"), 1);
    EXPECT_EQ(m_table.lookups("MoveNext"), 1);
    // Another object of the same table looks up for itself.
    DispatchObject again = hold(m_table);
    // The count is kept by m_table and runs on, so one lookup by `again` takes it from 1 to 2.
    again.invoke("MoveNext", DispatchObject::Method);
    EXPECT_EQ(m_table.lookups("MoveNext"), 2);
}

// The count goes 1 (`first`), still 1 after the move to `second`, 2 with `third`, then 1 after the
// move assignment. At the end of the block only `third` holds a reference; the two moved-from
// objects must release nothing.
TEST_F(DispatchObjectTest, releasesItsReferenceExactlyOnce)
{
    {
        DispatchObject first = hold(m_table);
        DispatchObject second = std::move(first);
        DispatchObject third = hold(m_table);
        EXPECT_EQ(m_table.references(), 2u);
        third = std::move(second); // releases the reference `third` held
        EXPECT_EQ(m_table.references(), 1u);
    }
    EXPECT_EQ(m_table.references(), 0u);
}

TEST_F(DispatchObjectTest, objectResultsHoldAReferenceOfTheirOwn)
{
    ScriptedDispatch views;
    ScriptedDispatch application;
    application.answerWithObject("Views", views);
    {
        DispatchObject app = hold(application);
        // The Variant from invoke dies at the end of this statement, so the count of 1 afterwards
        // is the reference that fromResult took.
        DispatchObject collection =
            DispatchObject::fromResult(app.invoke("Views", DispatchObject::Getter));
        EXPECT_EQ(views.references(), 1u); // the result's own reference went with the result
    }
    EXPECT_EQ(views.references(), 0u);
    EXPECT_EQ(application.references(), 0u);
}

TEST_F(DispatchObjectTest, resultsThatAreNoObjectAreFaults)
{
    m_table.answerWithValue("Number", automation::int16Variant(3));
    // The result has an object's kind but a null pointer, which must be told apart from a value of
    // the wrong kind.
    m_table.answer("Nothing", [](std::span<VARIANTARG>, VARIANT* result, EXCEPINFO*) {
        result->vt = VT_DISPATCH;
        result->pdispVal = nullptr;
        return S_OK;
    });
    DispatchObject table = hold(m_table);
    EXPECT_HOST_FAULT(host::Fault::TypeMismatch,
                      DispatchObject::fromResult(table.invoke("Number", DispatchObject::Getter)));
    EXPECT_HOST_FAULT(host::Fault::ObjectNotSet,
                      DispatchObject::fromResult(table.invoke("Nothing", DispatchObject::Getter)));
}

TEST_F(DispatchObjectTest, passesArgumentsInTheirOrderAndByReference)
{
    m_table.answer("Create");
    m_table.answer("SetScope", [](std::span<VARIANTARG> arguments, VARIANT*, EXCEPINFO*) {
        *arguments[0].piVal = 3;
        return S_OK;
    });
    m_table.answer("CreateLookup", [](std::span<VARIANTARG> arguments, VARIANT*, EXCEPINFO*) {
        // By the COM rule for in/out strings, the callee frees the old string before it stores a
        // new one; without this the old one would leak.
        SysFreeString(*arguments[0].pbstrVal);
        *arguments[0].pbstrVal = SysAllocString(L"written back");
        return S_OK;
    });
    DispatchObject object = hold(m_table);

    Variant create[] = {automation::textVariant("CV"), automation::int16Variant(1)};
    object.invoke("Create", DispatchObject::Method, create);
    EXPECT_EQ(m_table.calls().back(),
              (ScriptedDispatch::Call{"Create", DISPATCH_METHOD, {VT_BSTR, VT_I2}, {"CV", "1"}}));

    SHORT scope = 1;
    Variant byNumber[] = {Variant::byReference(&scope)};
    object.invoke("SetScope", DispatchObject::Method, byNumber);
    EXPECT_EQ(scope, 3);

    Variant text = automation::textVariant("C00000000001");
    // Points at the string pointer inside `text`, not at the characters, so the handler can
    // replace the string and `text` then holds the new one.
    Variant byText[] = {Variant::byReference(&text.get().bstrVal)};
    object.invoke("CreateLookup", DispatchObject::Method, byText);
    EXPECT_EQ(automation::textFromBstr(text.get().bstrVal), "written back");
}

// ---- Failed calls ------------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    ScriptedDispatch::Handler handler;
    int fault;
    // What the description must be; "" for the system's text of `systemError`.
    std::string description;
    // Read only when `description` is empty; the other cases leave it at S_OK.
    HRESULT systemError = S_OK;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class FailedCalls : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedCalls, areFaultsWithTheHostsDescription)
{
    ScriptedDispatch object;
    object.answer("Data", GetParam().handler);
    object.AddRef();
    {
        DispatchObject data(&object);
        const std::string description =
            hostFaultOf(GetParam().fault, [&] { data.invoke("Data", DispatchObject::Getter); });
        if (GetParam().description.empty()) {
            const std::string systemText = automation::systemMessage(GetParam().systemError);
            // Without this check, two empty strings would compare equal and the case would pass
            // with no description at all.
            ASSERT_FALSE(systemText.empty());
            EXPECT_EQ(description, systemText);
        } else {
            EXPECT_EQ(description, GetParam().description);
        }
    }
    EXPECT_EQ(object.references(), 0u);
}

// Leaves the EXCEPINFO untouched, so the caller has only the HRESULT to describe the failure from.
HRESULT failWith(HRESULT error)
{
    return error;
}

// Has the signature of EXCEPINFO's pfnDeferredFillIn. The description exists only once the caller
// has run this, which it must do before reading the exception.
HRESULT STDAPICALLTYPE fillInLater(EXCEPINFO* exception)
{
    exception->bstrDescription = SysAllocString(L"Filled in when asked");
    exception->scode = E_FAIL;
    return S_OK;
}

// The description comes from the exception if it has one, otherwise from the system's text for the
// error, and for a code without such text, from its hexadecimal number. DISP_E_MEMBERNOTFOUND
// stands apart: it becomes MemberNotFound even though the lookup of "Data" succeeded.
const FailureCase failureCases[] = {
    {"hostDescription",
     [](std::span<VARIANTARG>, VARIANT*, EXCEPINFO* exception) {
         return raiseException(exception, L"Field 99 does not exist \u2013 sales", E_INVALIDARG);
     },
     host::Fault::HostCallFailed, "Field 99 does not exist \xE2\x80\x93 sales"},
    {"noDescriptionGivesTheErrorsText",
     [](std::span<VARIANTARG>, VARIANT*, EXCEPINFO* exception) {
         return raiseException(exception, nullptr, E_ACCESSDENIED);
     },
     host::Fault::HostCallFailed, "", E_ACCESSDENIED},
    {"deferredDescription",
     [](std::span<VARIANTARG>, VARIANT*, EXCEPINFO* exception) {
         exception->pfnDeferredFillIn = fillInLater;
         return DISP_E_EXCEPTION;
     },
     host::Fault::HostCallFailed, "Filled in when asked"},
    {"errorWithoutException",
     [](std::span<VARIANTARG>, VARIANT*, EXCEPINFO*) { return failWith(E_OUTOFMEMORY); },
     host::Fault::HostCallFailed, "", E_OUTOFMEMORY},
    {"serverGone",
     [](std::span<VARIANTARG>, VARIANT*, EXCEPINFO*) {
         return failWith(HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE));
     },
     host::Fault::HostCallFailed, "", HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)},
    {"errorWithoutText",
     [](std::span<VARIANTARG>, VARIANT*, EXCEPINFO*) { return failWith(HRESULT(0x8004DEAD)); },
     host::Fault::HostCallFailed, "Automation error 0x8004DEAD"},
    {"memberNotFoundOnInvoke",
     [](std::span<VARIANTARG>, VARIANT*, EXCEPINFO*) { return failWith(DISP_E_MEMBERNOTFOUND); },
     host::Fault::MemberNotFound, "Object doesn't support this property or method"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, FailedCalls, testing::ValuesIn(failureCases),
                         caseName<FailureCase>);

TEST_F(DispatchObjectTest, unknownMemberIsFault438AndIsAskedForAgain)
{
    DispatchObject table = hold(m_table);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(hostFaultOf(host::Fault::MemberNotFound,
                              [&] { table.invoke("Frobnicate", DispatchObject::Method); }),
                  "Object doesn't support this property or method");
    }
    // A failed lookup is not remembered, so two attempts ask twice. The empty call list shows that
    // the fault arises before anything is invoked.
    EXPECT_EQ(m_table.lookups("Frobnicate"), 2);
    EXPECT_TRUE(m_table.calls().empty());
}

} // namespace
