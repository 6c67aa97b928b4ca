// The income codes of transfer receivers (list and card with its required
// name and coordinates) and the card of a KCSR and KVR pair.
#include "books/classification/ExpKBK_Form.h"
#include "books/classification/IBIncDocument_Form.h"
#include "books/classification/IBIncList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"
#include "platform/xml/XmlDom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using classification::TExpKBKForm;
using classification::TIBIncDocumentForm;
using classification::TIBIncListForm;
using testsupport::WindowOf;

// Keeps the open card in doc, because OpenCard returns only a reference to the form behind it. The
// list test needs no member and holds its module locally.
class IBIncTest : public testsupport::TBookSession {
protected:
    TIBIncDocumentForm& OpenCard(const std::string& record)
    {
        doc = OpenDocument("IBINC", record);
        return dynamic_cast<TIBIncDocumentForm&>(WindowOf(doc.Get()));
    }
    com::ComPtr<host::IDocument> doc;
};

TEST_F(IBIncTest, TheListShowsTheNamesWithTheCoordinates)
{
    com::ComPtr<host::IClientObject> module = OpenModule("IBINC");
    auto& list = dynamic_cast<TIBIncListForm&>(WindowOf(module.Get()));
    // The addresses are compared, so the list has to work on the shared store itself and not on a
    // copy with equal rows.
    EXPECT_EQ(list.cds->DataStore(), &classification::IBIncStore());
    EXPECT_EQ(list.cds->DataStore()->GetRecordCount(), 10);
    EXPECT_EQ(list.Grid->ColumnByName("DESCRIPTION").Title().Caption, "Наименование");
    // ColumnByName is expected to throw for a column the grid lacks, so the loop proves that each
    // coordinate has one.
    for (const char* field : {"KADMD_CODE", "KD_CODE", "KESD_CODE", "KDD_CODE", "FSD_ID"})
        EXPECT_NO_THROW(list.Grid->ColumnByName(field)) << field;
}

TEST_F(IBIncTest, ANewCodeStartsWithZeroCodesAndNeedsAName)
{
    TIBIncDocumentForm& card = OpenCard("<IBINC DocAction=\"Insert\"/>");
    // The zeros count as filled in. That is why, once a name is typed, FSD_ID is the first
    // coordinate the card complains about.
    for (const char* field : {"KADMD_CODE", "KD_CODE", "KESD_CODE", "KDD_CODE"})
        EXPECT_EQ(card.DocField(field).AsString(), "0") << field;
    EXPECT_TRUE(card.DocField("FSD_ID").IsNull()) << "not a coordinate of the zero profile";

    // The name is checked before the coordinates, although FSD_ID is empty at this point as well,
    // and the focus moves to the field to be filled.
    ExpectMessage(classification::SIBIncNoDescription);
    EXPECT_FALSE(card.OKClick());
    EXPECT_EQ(card.ActiveControl(), card.edtDescription);
    testsupport::TypeInto(card, "edtDescription", "Поступления");
    ExpectMessage("КВФО");
    EXPECT_FALSE(card.OKClick()) << "a coordinate left empty";
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
    // The dataset is put into edit state before the field is assigned directly, without going
    // through a control.
    card.cds_Doc_->Edit();
    card.DocField("FSD_ID").SetAsString("1");
    ASSERT_TRUE(card.OKClick());
    const std::string insert = RequestsTo("REFERENCE", "insert").back();
    EXPECT_EQ(testsupport::RecordAttr(insert, "DESCRIPTION"), "Поступления");
    EXPECT_EQ(testsupport::RecordAttr(insert, "KD_CODE"), "0");
}

TEST_F(IBIncTest, TheRequiredCoordinatesAreCheckedInOrder)
{
    // KD_CODE and KDD_CODE are both left out. The first try reports only КВД, and the additional
    // code is named once KD_CODE is filled, so one message comes per attempt.
    TIBIncDocumentForm& card =
        OpenCard("<IBINC DocAction=\"Edit\" ID=\"63001\" VERSION=\"1\" DESCRIPTION=\"x\" KADMD_CODE=\"182\" "
                 "KESD_CODE=\"120\" FSD_ID=\"1\"/>");
    ExpectMessage("КВД");
    EXPECT_FALSE(card.OKClick());
    card.cds_Doc_->Edit();
    card.DocField("KD_CODE").SetAsString("18210102010011000110");
    ExpectMessage("Доп. код дохода");
    EXPECT_FALSE(card.OKClick());
}

// ---- the KCSR and KVR pair ------------------------------------------------------------------------------

class ExpKbkTest : public testsupport::TBookSession {
protected:
    TExpKBKForm& OpenCard(const std::string& record)
    {
        doc = OpenDocument("EXPKBK", record);
        return dynamic_cast<TExpKBKForm&>(WindowOf(doc.Get()));
    }
    // Lets the card write itself into a blank element, so an attribute found there was put in by
    // FormToXML. The caller supplies the document, which therefore outlives the element returned.
    static xml::Element Written(TExpKBKForm& card, xml::Document& d)
    {
        d.loadXML("<EXPKBK/>");
        xml::Element e = d.documentElement();
        card.FormToXML(e);
        return e;
    }
    com::ComPtr<host::IDocument> doc;
};

TEST_F(ExpKbkTest, OneCodeIsEnoughAndTheBudgetIsTheCurrentOne)
{
    TExpKBKForm& card = OpenCard("<EXPKBK DocAction=\"Insert\" KVR_CODE=\"244\"/>");
    EXPECT_EQ(card.Caption(), "КЦСР и КВР");
    EXPECT_EQ(card.edtKVR->Text(), "244");
    EXPECT_EQ(card.edtKVR->Hint(), "Прочая закупка товаров, работ и услуг");
    EXPECT_NO_THROW(card.Validate());
    xml::Document d;
    xml::Element e = Written(card, d);
    EXPECT_EQ(e.getAttribute("KCSR_CODE"), "");
    EXPECT_EQ(e.getAttribute("KVR_CODE"), "244");
    // The record carries no budget, so the card has to take it from SysDM.
    EXPECT_EQ(e.getAttribute("BUDGET_ID"), std::to_string(deskpack::SysDM().CurrentBudgetID()));

    card.edtKVR->Clear();
    // Caught by hand because both the text and the error code are checked; reaching the line after
    // Validate is itself a failure.
    try {
        card.Validate();
        ADD_FAILURE() << "two empty codes";
    } catch (const nucpack::ENError& ex) {
        EXPECT_STREQ(ex.what(), classification::SExpKbkEmpty);
        EXPECT_EQ(ex.Code(), nucpack::NERR_INPUT);
    }
}

TEST_F(ExpKbkTest, ACodeTheBookLacksStillShows)
{
    // The ten digits are still split into groups of 2, 1, 2 and 5 for display. Only the hint stays
    // empty, and the code is written back without the dots.
    TExpKBKForm& card = OpenCard("<EXPKBK DocAction=\"Insert\" KCSR_CODE=\"7777777777\" KVR_CODE=\"\"/>");
    EXPECT_EQ(card.edtKCSR->Text(), "77.7.77.77777");
    EXPECT_EQ(card.edtKCSR->Hint(), "");
    EXPECT_EQ(card.edtKVR->Hint(), "");
    xml::Document d;
    EXPECT_EQ(Written(card, d).getAttribute("KCSR_CODE"), "7777777777");
}

} // namespace
