/*
 * Checks how a request gets from ExecXML to a kernel and how the answer comes back as text, as a
 * parsed document or as an exception. The fake kernel records each request's text and answers
 * through OnExec, so a test swaps that function to move from success to failure. Failures reach
 * the caller as ENServerError, except an abort, which stays rtl::EAbort. ExecXML called without a
 * kernel uses the current one, which TKernelScope sets for the length of a block. The last test
 * covers the attribute helpers, whose rules for absent, empty and malformed values differ from one
 * reader to the next.
 */
#include "platform/nucpack/NucXML.h"

#include "platform/com/SafeCall.h"
#include "tests/support/FakeKernel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace nucpack;

namespace {

// A kernel whose ExecXML answers through a function (OnExec).
using TFakeKernel = testfakes::TFakeKernel;

// Answers every request with the reply text.
TFakeKernel::TExec Reply(std::string text)
{
    // The text is captured by value, because the function is stored in OnExec and runs after Reply
    // has returned.
    return [text](const std::string&, std::string* reply) {
        *reply = text;
        return com::S_OK;
    };
}

// Fails every request the way the host does: error information plus a
// failed HRESULT.
TFakeKernel::TExec Refuse(std::string message, com::HRESULT hr = com::E_FAIL)
{
    return [message, hr](const std::string&, std::string*) {
        // The exception has to be thrown inside SafeCall, which turns it into the returned
        // HRESULT. The value of hr only selects the exception: E_ABORT throws EAbort, and anything
        // else throws an Exception carrying the message.
        return com::SafeCall([&]() -> com::HRESULT {
            if (hr == com::E_ABORT)
                throw rtl::EAbort();
            throw rtl::Exception(message);
        });
    };
}

} // namespace

TEST(NucExecXML, SendsTheRequestAndGivesTheReply)
{
    TFakeKernel kernel;
    kernel.OnExec = Reply(R"(<RESULT ID="5" VERSION="1"/>)");
    EXPECT_EQ(ExecXML(&kernel, R"(<REFERENCE action="insert"/>)"), R"(<RESULT ID="5" VERSION="1"/>)");

    xml::Element request = NewRequest("REFERENCE", "delete");
    request.setAttribute("ID", 5);
    ExecXML(&kernel, request);
    // Fatal, because the next line indexes the second request. Both calls above are counted, the
    // one given text and the one given an element.
    ASSERT_EQ(kernel.Requests.size(), 2u);
    // Attributes are written in the order they were set: NewRequest puts action first, then ID
    // follows.
    EXPECT_EQ(kernel.Requests[1], R"(<REFERENCE action="delete" ID="5"/>)");
}

TEST(NucExecXML, ServerFailureRaisesTheServersMessage)
{
    TFakeKernel kernel;
    const std::string message = "Запись была изменена другим пользователем. Обновите данные.";
    kernel.OnExec = Refuse(message);
    try {
        ExecXML(&kernel, "<REFERENCE/>");
        // FAIL returns from the test, so the later steps, which reuse the same kernel, do not run
        // after a missing exception.
        FAIL() << "no exception";
    } catch (const ENServerError& e) {
        EXPECT_EQ(e.Message(), message);
        EXPECT_EQ(e.ErrorCode(), com::E_FAIL);
    }
    // The error information was taken: a later failure without any gives
    // its own text, not the stale message.
    kernel.OnExec = [](const std::string&, std::string*) { return com::E_FAIL; };
    try {
        ExecXML(&kernel, "<REFERENCE/>");
        FAIL() << "no exception";
    } catch (const ENServerError& e) {
        EXPECT_NE(e.Message(), message);
        EXPECT_FALSE(e.Message().empty());
    }
    // An aborted call stays a silent abort.
    kernel.OnExec = Refuse("", com::E_ABORT);
    EXPECT_THROW(ExecXML(&kernel, "<REFERENCE/>"), rtl::EAbort);
}

TEST(NucExecXML, ErrorReplyPassedAsSuccessStillRaises)
{
    TFakeKernel kernel;
    // The blanks before the tag are deliberate input: an error reply must be recognised behind
    // leading white space. The entities in MESSAGE must arrive decoded, as plain quotation marks.
    kernel.OnExec = Reply("  <ERROR MESSAGE=\"Нет прав &quot;на запись&quot;\"/>");
    try {
        ExecXML(&kernel, "<X/>");
        FAIL() << "no exception";
    } catch (const ENServerError& e) {
        EXPECT_EQ(e.Message(), "Нет прав \"на запись\"");
    }
    // An element merely starting with the letters is a normal reply.
    kernel.OnExec = Reply("<ERRORS COUNT=\"0\"/>");
    EXPECT_EQ(ExecXML(&kernel, "<X/>"), "<ERRORS COUNT=\"0\"/>");
}

TEST(NucExecXML, CurrentKernelServesRequestsWithoutOne)
{
    // The test needs to start with no current kernel. One left set by other code would answer the
    // first request and hide the error expected below.
    ASSERT_EQ(GetKernel(), nullptr);
    try {
        ExecXML("<X/>");
        FAIL() << "no exception";
    } catch (const ENServerError& e) {
        EXPECT_EQ(e.Message(), SNoServerConnection);
    }
    TFakeKernel kernel;
    kernel.OnExec = Reply(R"(<DATA RECORD_COUNT="1"><ROW ID="1"/></DATA>)");
    {
        // The scope makes this kernel current until the closing brace. The kernel is declared
        // outside the block, so it outlives the scope and its recorded requests can still be read
        // afterwards.
        TKernelScope scope(&kernel);
        EXPECT_EQ(GetKernel(), &kernel);
        xml::Document doc = ExecXMLResult(NewRequest("DATASTORE", "load"));
        EXPECT_EQ(doc.documentElement().getAttribute("RECORD_COUNT"), "1");
        EXPECT_EQ(doc.documentElement().childCount(), 1u);
    }
    EXPECT_EQ(GetKernel(), nullptr);
    // Comparing the whole vector checks the number of requests as well as the text.
    EXPECT_EQ(kernel.Requests, (std::vector<std::string>{R"(<DATASTORE action="load"/>)"}));
}

TEST(NucParseResult, GivesTheDocumentOrAClearError)
{
    xml::Document doc = ParseResult(R"(<RESULT ID="12" VERSION="3"/>)");
    EXPECT_EQ(doc.documentElement().nodeName(), "RESULT");
    EXPECT_EQ(GetInt64Attr(doc.documentElement(), "ID"), 12);

    // Four ways of not being one well-formed document: nothing at all, no markup, an unclosed root
    // and two roots.
    for (const char* bad : {"", "not xml", "<RESULT ID=\"1\">", "<A/><B/>"}) {
        try {
            ParseResult(bad);
            // Unlike FAIL, this records the failure and lets the loop go on to the remaining
            // texts.
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const ENServerError& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(e.Message().rfind("Неверный ответ сервера: ", 0), 0u) << e.Message();
            EXPECT_NE(e.Message().find("line"), std::string::npos) << e.Message();
        }
    }
    try {
        ParseResult(R"(<ERROR MESSAGE="Код уже занят"/>)");
        FAIL();
    } catch (const ENServerError& e) {
        EXPECT_EQ(e.Message(), "Код уже занят");
    }
    // An ERROR element without a MESSAGE must raise too, and not pass as a normal document.
    EXPECT_THROW(ParseResult("<ERROR/>"), ENServerError);
}

TEST(NucXmlHelpers, AttributeReadersAndWriters)
{
    xml::Document doc;
    xml::Element e = doc.appendChild(doc.createElement("R"));
    // The number is the expected result: 1 true, 0 false, -1 for text that is not a boolean, where
    // the caller's default decides. The text "-1" itself reads as true.
    const std::pair<const char*, int> bools[] = {
        {"1", 1}, {"0", 0}, {"-1", 1}, {"True", 1}, {"TRUE", 1}, {"false", 0}, {"", -1}, {"yes", -1}, {"2", -1},
    };
    for (const auto& [text, expected] : bools) {
        e.setAttribute("B", text);
        if (expected < 0) {
            // Both defaults are tried, since a single one could agree by chance with a fixed
            // answer.
            EXPECT_TRUE(GetBoolAttr(e, "B", true)) << text;
            EXPECT_FALSE(GetBoolAttr(e, "B", false)) << text;
        } else {
            // The default passed is the opposite of the expected value, so a reader that merely
            // fell back to it would fail here.
            EXPECT_EQ(GetBoolAttr(e, "B", !expected), expected == 1) << text;
        }
    }
    EXPECT_TRUE(GetBoolAttr(e, "MISSING", true));
    SetBoolAttr(e, "F", true);
    EXPECT_EQ(e.getAttribute("F"), "1");
    EXPECT_STREQ(BoolTo01Str(false), "0");

    // Too large for 32 bits, so a narrower conversion on the way would show.
    e.setAttribute("N", "-9000000000123");
    EXPECT_EQ(GetInt64Attr(e, "N"), -9000000000123LL);
    EXPECT_EQ(GetInt64Attr(e, "MISSING", 7), 7);
    // A present but malformed number raises instead of giving the default. The list has a
    // fraction, a trailing letter, a leading blank, a double sign, a value beyond 64 bits and a
    // lone sign.
    for (const char* bad : {"1.5", "12a", " 1", "+-1", "99999999999999999999", "-"}) {
        e.setAttribute("N", bad);
        EXPECT_THROW(GetInt64Attr(e, "N"), rtl::EConvertError) << bad;
    }
    struct {
        const char* Text;
        int Index; // -1: refused
    } const indexes[] = {{"", 0}, {"abc", 0}, {"0", 0}, {"2", 2}, {"3", -1}, {"-1", -1}, {"99999999999", -1}};
    // With a count of 3 the valid indexes are 0 to 2, so "2" passes and "3" is refused. Text that
    // is no number gives 0, while a number out of range raises, even one too big for 32 bits.
    for (const auto& c : indexes) {
        e.setAttribute("K", c.Text);
        if (c.Index < 0)
            EXPECT_THROW(GetListIndexAttr(e, "K", 3), rtl::EConvertError) << c.Text;
        else
            EXPECT_EQ(GetListIndexAttr(e, "K", 3), c.Index) << c.Text;
    }
    EXPECT_EQ(GetListIndexAttr(e, "MISSING", 3), 0);
    // K is dropped here so that it does not appear in the copy compared below.
    e.removeAttribute("K");
    e.setAttribute("S", "");
    EXPECT_EQ(GetStrAttr(e, "S", "def"), "");
    EXPECT_EQ(GetStrAttr(e, "MISSING", "def"), "def");

    xml::Element target = doc.createElement("T");
    target.setAttribute("S", "old");
    target.setAttribute("Z", "z");
    CopyAttributes(e, target);
    // S is overwritten in its old place, Z is kept because the source lacks it, and the rest are
    // appended in source order. B="2" and N="-" are simply the last values the loops above left
    // behind.
    EXPECT_EQ(target.xml(), R"(<T S="" Z="z" B="2" F="1" N="-"/>)");
    EXPECT_EQ(XMLEncode("a<b"), "a&lt;b");
}
