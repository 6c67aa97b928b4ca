// The payment identifier frame on the state service card: the ten-element
// value built from the nine fields, the clear action, the keys it swallows,
// the owner's changes coming into the value and the frame's own writes not,
// and a read-only frame that keeps its fields.
#include "books/execution/PayExtraFields_Frame.h"
#include "books/execution/StateServiceDocument_Form.h"
#include "books/execution/StateServiceList_Form.h"

#include "tests/books/execution/OneTableBookSession.h"

#include "tests/support/FakeObjects.h"

#include "platform/deskpack/SysDM.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The decoding book as the frame sees it: it keeps each preselection.
class TDecodingBook : public testfakes::TFakeClientObject<host::IReference> {
public:
    std::vector<std::string> Selected; // "NAME=VALUE" of each Select

    // Each call is logged before it is answered as found, so a test can compare the whole sequence
    // of selections, including their order.
    com::HRESULT Select(const std::string& names, const rtl::Variant& values, host::WordBool* found) override
    {
        Selected.push_back(names + "=" + rtl::VarToStr(values));
        *found = host::WordTrue;
        return com::S_OK;
    }
    // KeyString is the single field this book offers, and it is the name under which the expected
    // selections carry the identifier.
    com::HRESULT Get_FieldNames(std::string* names) override
    {
        *names = "KeyString";
        return com::S_OK;
    }
    com::HRESULT Get_FieldValues(const std::string&, rtl::Variant* value) override
    {
        *value = rtl::Variant::Null();
        return com::S_OK;
    }
    // Stays writable whatever Set_ReadOnly was given. The read-only state under test arrives
    // through Select instead, as "ReadOnly=0" or "ReadOnly=1".
    com::HRESULT Get_ReadOnly(host::WordBool* readOnly) override
    {
        *readOnly = host::WordFalse;
        return com::S_OK;
    }
    com::HRESULT Set_ReadOnly(host::WordBool) override { return com::S_OK; }
};

using execution::TStateServiceDocumentForm;
using execution::TStateServiceListForm;

class PayExtraFieldsTest : public onetable::TOneTableSession {
protected:
    void SetUp() override
    {
        deskpack::SysDM().HasSysParam("payment.details.module.enabled");
        // SetUp runs before the test body, so the module is already switched on when Card() opens
        // the list and the card.
        deskpack::SysDM().SetSysParam("payment.details.module.enabled", "1");
    }
    // Opens record 28001 through the list and overwrites its nine payment fields, so the tests
    // start from known texts and not from the sample record. The edit's value is not set here: it
    // has to follow from the field changes.
    TStateServiceDocumentForm& Card()
    {
        auto& list = OpenList<TStateServiceListForm>("STATESERVICE");
        auto& card = EditCard<TStateServiceDocumentForm>(list, 28001);
        // The document's data set must be in edit state before its fields can be written.
        card.cds_Doc_->Edit();
        // This is the order Fields() reads in, not the order of the value: PI_ANAL_KIND comes
        // second here but is element 8 of the value.
        const std::pair<const char*, const char*> values[] = {
            {"AUTHOR_ID", "8"},
            {"PI_ANAL_KIND", "1"},
            {"PI_BUDGET_CODE", "80311301992020000130"},
            {"PAY_OKTMO", "19701000"},
            {"GROUND_ID", "2"},
            {"TAXPERIOD", "МС.03.2026"},
            {"GRND_DOC_NUMBER", "15"},
            {"GRND_DOC_DATE", "01.03.2026"},
            {"PAYTYPE_ID", "3"},
        };
        for (const auto& [field, value] : values)
            card.DocField(field).SetAsString(value);
        return card;
    }
    // Gives the edit's key value as texts. A value that is no array, such as Null, gives an empty
    // vector, so a test that indexes the result asserts its size first.
    static std::vector<std::string> Value(TStateServiceDocumentForm& card)
    {
        std::vector<std::string> items;
        const rtl::Variant& v = card.fr_ExtraFields->edtPaymentIndex->KeyValue();
        if (v.IsArray())
            for (const rtl::Variant& item : v.AsArray())
                items.push_back(rtl::VarToStr(item));
        return items;
    }
    // Reads the fields back in the order Card() writes them. A cleared field reads as an empty
    // text, so an emptied card equals nine empty strings.
    static std::vector<std::string> Fields(TStateServiceDocumentForm& card)
    {
        std::vector<std::string> texts;
        for (const char* field : {"AUTHOR_ID", "PI_ANAL_KIND", "PI_BUDGET_CODE", "PAY_OKTMO", "GROUND_ID", "TAXPERIOD",
                                  "GRND_DOC_NUMBER", "GRND_DOC_DATE", "PAYTYPE_ID"})
            texts.push_back(card.DocField(field).AsString());
        return texts;
    }
};

TEST_F(PayExtraFieldsTest, TheValueFollowsTheOwnersFieldsInItsOrderWithTheGroundsType)
{
    auto& card = Card();
    // The kind "1" has moved from second place to element 8, and element 9 is derived from the
    // ground: GROUND_ID 2 gives type "2".
    EXPECT_EQ(Value(card), (std::vector<std::string>{"8", "80311301992020000130", "19701000", "2", "МС.03.2026", "15",
                                                     "01.03.2026", "3", "1", "2"}));
    struct Case {
        const char* Field;
        const char* Text;
        std::size_t Element;
        const char* Expected;
    };
    // The cases run on one card and their changes add up, so each checks just the element its own
    // field feeds. The last three show the derived type: ground 3 gives "3", no ground gives "1"
    // and ground 4 gives "0".
    for (const Case& c :
         {Case{"TAXPERIOD", "КВ.01.2026", 4, "КВ.01.2026"}, Case{"PI_ANAL_KIND", "2", 8, "2"},
          Case{"GROUND_ID", "3", 9, "3"}, Case{"GROUND_ID", "", 9, "1"}, Case{"GROUND_ID", "4", 9, "0"}}) {
        SCOPED_TRACE(std::string(c.Field) + "=" + c.Text);
        // An empty text stands for clearing the field, which is a different call from writing an
        // empty string.
        if (*c.Text)
            card.DocField(c.Field).SetAsString(c.Text);
        else
            card.DocField(c.Field).Clear();
        // Stops the test before the indexing below could run past a shorter value.
        ASSERT_EQ(Value(card).size(), 10u);
        EXPECT_EQ(Value(card)[c.Element], c.Expected);
    }
}

TEST_F(PayExtraFieldsTest, TheFramesOwnWritesDoNotComeBackIntoTheValue)
{
    auto& card = Card();
    auto* frame = card.fr_ExtraFields;
    rtl::VariantArray value;
    // Items are in the value's order. The closing "99" is a marker that matches none of the ground
    // types the other tests expect, so a rebuild from the fields would replace it.
    for (const char* item :
         {"1", "18210102010011000110", "19701000", "1", "ГД.00.2026", "7", "02.02.2026", "2", "0", "99"})
        value.emplace_back(std::string(item));
    frame->edtPaymentIndex->SetKeyValue(rtl::Variant(value));
    // Copies the edit's value into the fields, so the value has to be set first. These writes
    // change the same fields whose changes normally rebuild the value.
    frame->UpdateFieldsValues();
    // Back in field order, element 8 of the value, "0", lands in second place as PI_ANAL_KIND.
    EXPECT_EQ(Fields(card), (std::vector<std::string>{"1", "0", "18210102010011000110", "19701000", "1", "ГД.00.2026",
                                                      "7", "02.02.2026", "2"}));
    ASSERT_EQ(Value(card).size(), 10u);
    EXPECT_EQ(Value(card)[9], "99") << "the edit's value was rebuilt from the fields it wrote";
    // The guard that held back the rebuild must be released again once the writes are done.
    EXPECT_EQ(frame->GuardCount(), 0);
}

TEST_F(PayExtraFieldsTest, ClearingEmptiesTheNineFieldsAndTypingChangesNothing)
{
    auto& card = Card();
    auto* frame = card.fr_ExtraFields;
    // Both snapshots are copies, so they keep the state from before the keys are pressed.
    const auto before = Fields(card);
    const auto value = Value(card);
    vcl::user::Focus(*frame->edtPaymentIndex);
    vcl::user::Type(*frame->edtPaymentIndex, "12");
    vcl::user::PressKey(*frame->edtPaymentIndex, vcl::VK_BACK);
    vcl::user::PressKey(*frame->edtPaymentIndex, vcl::VK_DELETE);
    EXPECT_EQ(Fields(card), before);
    EXPECT_EQ(Value(card), value);

    // The action works out its enabled state in Update, so it is refreshed before Enabled is read.
    frame->actClearPayindex->Update();
    ASSERT_TRUE(frame->actClearPayindex->Enabled());
    frame->actClearPayindex->Execute();
    EXPECT_EQ(Fields(card), std::vector<std::string>(9));
    // The value is rebuilt rather than emptied: nine empty elements, then "1", the type that goes
    // with no ground.
    EXPECT_EQ(Value(card), (std::vector<std::string>{"", "", "", "", "", "", "", "", "", "1"}));
}

TEST_F(PayExtraFieldsTest, AReadOnlyFrameKeepsItsFieldsOnAClickAndOffersNoClearing)
{
    auto& card = Card();
    auto* frame = card.fr_ExtraFields;
    const auto before = Fields(card);
    frame->SetReadOnly(true);
    // With Null in the edit, a click that did copy the value would empty all nine fields, so
    // unchanged fields prove that nothing was copied.
    frame->edtPaymentIndex->SetKeyValue(rtl::Variant::Null());
    vcl::user::Click(*frame->edtPaymentIndex);
    EXPECT_EQ(Fields(card), before);
    frame->actClearPayindex->Update();
    EXPECT_FALSE(frame->actClearPayindex->Enabled());

    // Editable again, the same click copies the Null value: the fields clear.
    frame->SetReadOnly(false);
    frame->edtPaymentIndex->SetKeyValue(rtl::Variant::Null());
    vcl::user::Click(*frame->edtPaymentIndex);
    EXPECT_EQ(Fields(card), std::vector<std::string>(9));
}

// The book's key is the kind, the ground's type and the value, joined by semicolons. A Null value
// gives an empty key without the two leading parts.
TEST_F(PayExtraFieldsTest, TheDecodingBookGetsTheKindAndGroundTypeInFront)
{
    auto& card = Card();
    auto* frame = card.fr_ExtraFields;
    EXPECT_EQ(frame->ValueToBook(rtl::Variant::Null()), "");
    // Kind 1 and ground 2 come from Card(), hence "1;2;" before the value.
    EXPECT_EQ(frame->ValueToBook(rtl::Variant(std::string("X"))), "1;2;X");
    card.DocField("PI_ANAL_KIND").Clear();
    card.DocField("GROUND_ID").Clear();
    // With both fields cleared the defaults show: kind "0" and ground type "1".
    EXPECT_EQ(frame->ValueToBook(rtl::Variant(std::string("X"))), "0;1;X");
}

TEST_F(PayExtraFieldsTest, TheDecodingBookGetsTheOptionsOfTheEditAndTheButtonComesBack)
{
    auto& card = Card();
    auto* frame = card.fr_ExtraFields;
    // The two leading parts "1;2;" are followed by the ten elements of the card's value, so the
    // kind and the type appear again at the end.
    const std::string value = "KeyString=1;2;8;80311301992020000130;19701000;2;МС.03.2026;15;01.03.2026;3;1;2";
    struct Case {
        const char* Params;
        bool ReadOnly;
        std::vector<std::string> Expected;
    };
    // One option alone is passed on by its name, but the two together cancel out and neither is
    // sent. ReadOnly comes first and the key last in each case.
    const Case cases[] = {
        {"OnlyIncomeClassificationEnabled", false, {"ReadOnly=0", "OnlyIncomeClassificationEnabled=", value}},
        {"OnlyIncomeClassificationEnabled", true, {"ReadOnly=1", "OnlyIncomeClassificationEnabled=", value}},
        {"ClassificationsReadOnly", false, {"ReadOnly=0", "ClassificationsReadOnly=", value}},
        {"ClassificationsReadOnly,OnlyIncomeClassificationEnabled", false, {"ReadOnly=0", value}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Params) + (c.ReadOnly ? ", read-only" : ""));
        // A fresh book for each case starts with an empty log and a zero show count.
        auto book = com::MakeComObject<TDecodingBook>();
        book->Name = frame->edtPaymentIndex->ChildName();
        // Registered under the child name the edit uses, so the button's click reaches this book.
        com::OleCheck(card.GetObj()->Set_Children(book->Name, book->AsObject()));
        frame->edtPaymentIndex->SetRefParams(c.Params);
        frame->edtPaymentIndex->SetReadOnly(c.ReadOnly);
        frame->btnRefClick(frame->btnRef);
        EXPECT_EQ(book->Selected, c.Expected);
        EXPECT_EQ(book->ShowCount, 1);
        frame->edtPaymentIndex->SetReadOnly(false);
    }

    // A failing book still gives the edit its own button back.
    auto book = com::MakeComObject<TDecodingBook>();
    book->FailShow = true;
    com::OleCheck(card.GetObj()->Set_Children(frame->edtPaymentIndex->ChildName(), book->AsObject()));
    // The error has to leave the handler, yet the click handler on the edit's button must still be
    // assigned afterwards.
    EXPECT_ANY_THROW(frame->btnRefClick(frame->btnRef));
    EXPECT_TRUE(static_cast<bool>(frame->edtPaymentIndex->Button()->OnClick));
}

} // namespace
