/*
 * Checks the error boundary in both directions: SafeCall turns whatever a body throws into an
 * HRESULT plus a stored error record, and OleCheck turns a failed HRESULT back into an exception,
 * using that record when it fits the code. PeekErrorInfo reads the record and leaves it in place,
 * while GetErrorInfo takes it away, as does an OleCheck that raises from it. The record lives per
 * thread and outlasts a test body, so the fixture clears it before and after each test.
 */
#include "platform/com/SafeCall.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

using namespace com;

namespace {

struct SafeCallTest : ::testing::Test {
    void SetUp() override { ClearErrorInfo(); }
    void TearDown() override { ClearErrorInfo(); }
};

TEST_F(SafeCallTest, ExceptionsBecomeHResultsWithTheirMessage)
{
    struct TCase {
        const char* Name;
        // Returns nothing, so a code that matches Expected can only come from translating the
        // exception.
        std::function<void()> Body;
        HRESULT Expected;
        std::string Message;
    };
    const TCase cases[] = {
        {"rtl::Exception", [] { throw rtl::Exception("Поле \"ИНН\" не заполнено"); }, E_FAIL,
         "Поле \"ИНН\" не заполнено"},
        {"EAbort", [] { rtl::Abort(); }, E_ABORT, "Operation aborted"},
        {"EOleSysError", [] { throw EOleSysError("no class", REGDB_E_CLASSNOTREG); }, REGDB_E_CLASSNOTREG, "no class"},
        {"EOleException", [] { throw EOleException("inner", CO_E_ERRORINDLL, "Inner.Source"); }, CO_E_ERRORINDLL,
         "inner"},
        // An exception is never a success, whatever code it carries.
        {"EOleSysError with success code", [] { throw EOleSysError("odd", S_FALSE); }, E_UNEXPECTED, "odd"},
        {"std::exception", [] { throw std::runtime_error("plain"); }, E_FAIL, "plain"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY, "Out of memory"},
        {"int", [] { throw 42; }, E_UNEXPECTED, "Unknown exception"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SafeCall(c.Body, "Test.Source"), c.Expected);
        std::optional<TErrorInfo> info = PeekErrorInfo();
        // Has to stop the test: the lines below dereference the optional.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->Description, c.Message);
        EXPECT_EQ(info->Code, c.Expected);
        // The source given to SafeCall is a fallback; EOleException brings its own and keeps it.
        EXPECT_EQ(info->Source, std::string(c.Name) == "EOleException" ? "Inner.Source" : "Test.Source");
        // Peeking left the record in place. Without this a case that stored nothing would be
        // checked against the record of the case before it.
        ClearErrorInfo();
    }
}

TEST_F(SafeCallTest, BodiesWithoutExceptionPassTheirResult)
{
    EXPECT_EQ(SafeCall([] {}), S_OK);
    // Success or failure, a returned code passes through unchanged, and a returned failure stores
    // no record.
    EXPECT_EQ(SafeCall([] { return S_FALSE; }), S_FALSE);
    EXPECT_EQ(SafeCall([] { return E_NOINTERFACE; }), E_NOINTERFACE);
    EXPECT_FALSE(PeekErrorInfo());
}

TEST_F(SafeCallTest, OleCheckRaisesTheStoredMessageOnce)
{
    const HRESULT hr = SafeCall([] { throw rtl::Exception("Справочник закрыт"); }, "Kadref.OrgModule");
    try {
        OleCheck(hr);
        FAIL() << "OleCheck did not raise";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message(), "Справочник закрыт");
        EXPECT_EQ(e.ErrorCode(), E_FAIL);
        EXPECT_EQ(e.Source(), "Kadref.OrgModule");
    }
    // OleCheck took the information: the next failure without one reads generically.
    EXPECT_FALSE(PeekErrorInfo());
    try {
        // A code without a known name reads as its eight hex digits; CO_E_DLLNOTFOUND below gets
        // its name in parentheses as well.
        OleCheck(static_cast<HRESULT>(0x80041234u));
        FAIL() << "OleCheck did not raise";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<HRESULT>(0x80041234u));
        EXPECT_EQ(e.Message(), "OLE error 80041234");
    }
    try {
        OleCheck(CO_E_DLLNOTFOUND);
        FAIL() << "OleCheck did not raise";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message(), "OLE error 8004016F (CO_E_DLLNOTFOUND)");
    }
}

TEST_F(SafeCallTest, SuccessCodesDoNotRaise)
{
    SetErrorInfo("left over");
    EXPECT_NO_THROW(OleCheck(S_OK));
    EXPECT_NO_THROW(OleCheck(S_FALSE));
    EXPECT_TRUE(PeekErrorInfo()); // untouched by a success
}

TEST_F(SafeCallTest, AbortStaysSilentAcrossTheBoundary)
{
    const HRESULT hr = SafeCall([] { rtl::Abort(); });
    EXPECT_EQ(hr, E_ABORT);
    // SafeCall did store a message for this abort, yet OleCheck raises EAbort and not
    // EOleException: the code decides here, not the record.
    EXPECT_THROW(OleCheck(hr), rtl::EAbort);
    // E_ABORT without information is an abort too, not an OLE error.
    try {
        OleCheck(E_ABORT);
        FAIL();
    } catch (const EOleException&) {
        FAIL() << "E_ABORT raised EOleException";
    } catch (const rtl::EAbort&) {
    }
}

TEST_F(SafeCallTest, InformationStoredForAnotherFailureIsNotShown)
{
    // A stale message tied to one code must not explain a different failure.
    SetErrorInfo("stale", "", E_INVALIDARG);
    try {
        OleCheck(E_FAIL);
        FAIL();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message(), "OLE error 80004005 (E_FAIL)");
    }
    // Information not tied to a code explains whatever failure follows.
    SetErrorInfo("set by hand");
    try {
        OleCheck(E_INVALIDARG);
        FAIL();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message(), "set by hand");
    }
}

TEST_F(SafeCallTest, ErrorInformationIsPerThread)
{
    SetErrorInfo("main thread");
    // Starts out filled, so the empty value expected below proves that the thread assigned it.
    std::optional<TErrorInfo> seen = TErrorInfo{};
    std::thread([&] { seen = PeekErrorInfo(); }).join();
    EXPECT_FALSE(seen);
    // The first GetErrorInfo takes the record, which is why the second one finds nothing.
    EXPECT_EQ(GetErrorInfo()->Description, "main thread");
    EXPECT_FALSE(GetErrorInfo());
}

} // namespace
