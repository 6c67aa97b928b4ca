// The classification frames of inter-budget lines: their edits and labels,
// typed codes, the XML of their coordinates and multiple selection.
#include "platform/product/IBClassificationFrame.h"

#include "tests/platform/product/ProductTestSupport.h"

#include "platform/deskpack/SysDM.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/User.h"
#include "platform/vcl/UserAgent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// A frame of the tests: one more edit whose name stands for another
// coordinate, as the book frames add them.
class TTestFrame : public product::TIBPayIncClassificationFrame {
public:
    explicit TTestFrame(vcl::TComponent* AOwner) : TIBPayIncClassificationFrame(AOwner)
    {
        // The base constructor has already made its edits, so this one comes last in Edits().
        // Virtual calls made from this body reach the overrides below.
        edtXKD = AddCodeEdit("XKD", 1);
    }
    // The edit's name still gives it the attribute XKD_CODE, while the book, label and mask are
    // those of KD. Other names pass through as the base class reads them.
    std::string GetCoordName(const std::string& EditName) override
    {
        const std::string coord = TIBPayIncClassificationFrame::GetCoordName(EditName);
        return coord == "XKD" ? "KD" : coord;
    }
    std::string GetLabelSuffix(const std::string& EditName) override
    {
        return TIBPayIncClassificationFrame::GetLabelSuffix(EditName) + (EditName == "edtXKD" ? " (x)" : "");
    }
    product::TIBCodeEdit* edtXKD;
};

// Both frames sit on one form, which owns them; product, agent and scope are declared before form
// and so outlive it.
class IBClassificationFrameTest : public ::testing::Test {
protected:
    IBClassificationFrameTest() : scope(agent)
    {
        product.ServeBudgetData();
        form = vcl::CreateForm<vcl::TForm>();
        exp = new product::TIBRecExpClassificationFrame(form.get());
        exp->SetParent(form.get());
        inc = new TTestFrame(form.get());
        inc->SetParent(form.get());
        form->Show();
    }
    // Joins attribute, book and label of each edit, as in "KD_CODE:KD:КД", so one comparison
    // covers all three and the order of the edits.
    std::vector<std::string> Names(product::TIBClassificationFrame& frame)
    {
        std::vector<std::string> names;
        for (product::TIBCodeEdit* edit : frame.Edits())
            names.push_back(edit->AttrName() + ":" + edit->RefName() + ":" + frame.LabelOf(edit)->Caption());
        return names;
    }

    producttest::TProductTest product;
    vcl::TScriptedUserAgent agent;
    vcl::TUserAgentScope scope;
    vcl::TOwnedPtr<vcl::TForm> form;
    product::TIBRecExpClassificationFrame* exp;
    TTestFrame* inc;
};

TEST_F(IBClassificationFrameTest, EditsTheirBooksAndLabelsComeFromTheirNames)
{
    // The book is not simply the attribute without "_CODE": KESR_CODE opens the book KES, while
    // KESD_CODE on the other frame opens KESD.
    EXPECT_THAT(Names(*exp), ElementsAre("KFSR_CODE:KFSR:КФСР", "KCSR_CODE:KCSR:КЦСР", "KVR_CODE:KVR:КВР",
                                         "KESR_CODE:KES:КОСГУ", "KADMR_CODE:KADMR:КВСР", "KDF_CODE:KDF:Доп. ФК",
                                         "KDE_CODE:KDE:Доп. ЭК", "KDR_CODE:KDR:Доп. КР"));
    EXPECT_THAT(Names(*inc), ElementsAre("KADMD_CODE:KADMD:Гл. администратор", "KD_CODE:KD:КД", "KESD_CODE:KESD:КОСГУ",
                                         "KDD_CODE:KDD:Доп. КД", "XKD_CODE:KD:КД (x)"));
    // Rows count from zero; the additional code KDF sits on the row below KADMR.
    EXPECT_EQ(exp->RowOf(exp->edtKADMR), 0);
    EXPECT_EQ(exp->RowOf(exp->edtKDF), 1);
    // The attribute name is matched without regard to case, and a name the frame does not have
    // gives null.
    EXPECT_EQ(inc->EditOf("xkd_code"), inc->edtXKD);
    EXPECT_EQ(inc->EditOf("KFSR"), nullptr);
    // The added edit takes the mask of the coordinate it stands for.
    EXPECT_EQ(inc->edtXKD->CodeMask(), "999.9.99.99999.99.9999.999");
}

TEST_F(IBClassificationFrameTest, CodesGoToAndComeFromTheirAttributes)
{
    xml::Document doc;
    xml::Element record = doc.createElement("LINE");
    record.setAttribute("KD_CODE", "18210102010011000110");
    record.setAttribute("XKD_CODE", "1");
    record.setAttribute("KESD_CODE", "120");
    // A code is put in beforehand so that loading a record without KADMD_CODE has something to
    // empty.
    inc->edtKADMD->SetCode("803");
    inc->setXMLdata(record);
    EXPECT_EQ(inc->edtKD->Code(), "18210102010011000110");
    EXPECT_EQ(inc->edtKADMD->Code(), "") << "a missing attribute empties the edit";
    EXPECT_FALSE(inc->isReferencesClear());

    xml::Element out = doc.createElement("OUT");
    // The target element already holds a value, so the removal below differs from merely not
    // writing the attribute.
    out.setAttribute("KADMD_CODE", "stale");
    inc->getXMLdata(out);
    EXPECT_FALSE(out.hasAttribute("KADMD_CODE")) << "an empty edit removes its attribute";
    EXPECT_EQ(out.getAttribute("KD_CODE"), "18210102010011000110");
    EXPECT_EQ(out.getAttribute("XKD_CODE"), "1");
    inc->Clear();
    EXPECT_TRUE(inc->isReferencesClear());
}

TEST_F(IBClassificationFrameTest, TypedCodesAreKeptByTheMaskUnlessTypedTextIsOn)
{
    vcl::user::TypeInto(*exp->edtKFSR, "1.2");
    EXPECT_EQ(exp->edtKFSR->Code(), "0102");
    vcl::user::TypeInto(*exp->edtKVR, "1,2");
    // Text after the comma is dropped and the first code is padded to three digits: "1,2" gives
    // "001".
    EXPECT_EQ(exp->edtKVR->Code(), "001") << "one code without multiple selection";
    // From here the mask no longer touches this edit; "12" would otherwise become "012".
    exp->edtKVR->SetTypedText(true);
    vcl::user::TypeInto(*exp->edtKVR, "12");
    EXPECT_EQ(exp->edtKVR->Code(), "12") << "kept as typed";
    vcl::user::TypeInto(*exp->edtKFSR, "");
    EXPECT_EQ(exp->edtKFSR->Code(), "");
    exp->edtKCSR->SetReadOnly(true);
    vcl::user::TypeInto(*exp->edtKCSR, "1");
    EXPECT_EQ(exp->edtKCSR->Code(), "");
}

TEST_F(IBClassificationFrameTest, InitAndMultiselectSetTheBooksParameters)
{
    // The session answer is prepared before Init, which puts its BUDGET_ID into the parameters of
    // the books.
    product.Kernel.Answer("SYSTEM/get_session", R"(<SESSION USER_ID="1" BUDGET_ID="12" FINYEAR="2026" PREFIX="1"/>)");
    exp->Init(true);
    EXPECT_EQ(exp->edtKCSR->RefParams(), "BUDGET_ID=12");
    exp->setMultiselect(true);
    // The switch adds its parameter after those set by Init and does not replace them.
    EXPECT_EQ(exp->edtKCSR->RefParams(), "BUDGET_ID=12,MULTISELECT=1");
    EXPECT_TRUE(exp->edtKCSR->MultiSelect());
    vcl::user::TypeInto(*exp->edtKVR, "1, 2,,3");
    // The text is split at commas, spaces and the empty part are dropped, and each code is padded
    // on its own before they are joined again.
    EXPECT_EQ(exp->edtKVR->Code(), "001,002,003");
    exp->Init(false);
    // Init with false takes away the budget and also ends the multiple selection set above, so no
    // parameter is left.
    EXPECT_EQ(exp->edtKCSR->RefParams(), "") << "the other side, one code";
    EXPECT_FALSE(exp->Multiselect());
}

} // namespace
