// The classification frames of transfer lines: the return codes behave as
// KD and KESD with their own labels and attributes, and can be hidden.
#include "books/transfers/PurposeFulGrantClassificationFrame.h"

#include "tests/support/BookSession.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/User.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The form is the owner and the parent of both frames, so it frees them. The frame pointers are
// plain and stay valid as long as the form does.
class PurposeFulGrantClassificationFrameTest : public testsupport::TBookSession {
protected:
    PurposeFulGrantClassificationFrameTest()
    {
        form = vcl::CreateForm<vcl::TForm>();
        pay = new transfers::TPurposeFulGrantPayClassificationFrame(form.get());
        pay->SetParent(form.get());
        rec = new transfers::TPurposeFulGrantRecClassificationFrame(form.get());
        rec->SetParent(form.get());
        form->Show();
    }
    vcl::TOwnedPtr<vcl::TForm> form;
    transfers::TPurposeFulGrantPayClassificationFrame* pay;
    transfers::TPurposeFulGrantRecClassificationFrame* rec;
};

TEST_F(PurposeFulGrantClassificationFrameTest, ReturnCodesAreKdAndKesdWithTheirOwnLabels)
{
    // Coord is the coordinate the frame reports for the edit's name and Book the reference it
    // opens. They can differ: edtKESR has the coordinate KESR and the book KES.
    struct TCase {
        product::TIBClassificationFrame* Frame;
        product::TIBCodeEdit* Edit;
        const char* Coord;
        const char* Book;
        const char* Label;
        const char* Attr;
    };
    // FROMRETKD and TORETKD share the coordinate and book of the ordinary KD, so the label and the
    // attribute are what tells them apart.
    const TCase cases[] = {
        {pay, pay->edtFROMRETKD, "KD", "KD", "КД от возвратов", "FROMRETKD_CODE"},
        {pay, pay->edtFROMRETKESD, "KESD", "KESD", "КОСГУ от возвратов", "FROMRETKESD_CODE"},
        {pay, pay->edtKESR, "KESR", "KES", "КОСГУ", "KESR_CODE"},
        {rec, rec->edtTORETKD, "KD", "KD", "КД по возврату", "TORETKD_CODE"},
        {rec, rec->edtTORETKESD, "KESD", "KESD", "КОСГУ по возврату", "TORETKESD_CODE"},
        {rec, rec->edtKD, "KD", "KD", "КД", "KD_CODE"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Attr);
        EXPECT_EQ(c.Frame->GetCoordName(c.Edit->Name()), c.Coord);
        EXPECT_EQ(c.Edit->RefName(), c.Book);
        EXPECT_EQ(c.Frame->LabelOf(c.Edit)->Caption(), c.Label);
        EXPECT_EQ(c.Edit->AttrName(), c.Attr);
    }
    // Init takes the names again (the same answers).
    pay->Init(false);
    EXPECT_EQ(pay->LabelOf(pay->edtFROMRETKD)->Caption(), "КД от возвратов");
    // The paying frame has eight expenditure codes and two return codes, the receiving frame four
    // income codes and two return codes. A second Init must not add the paying edits again.
    EXPECT_EQ(pay->Edits().size(), 10u);
    EXPECT_EQ(rec->Edits().size(), 6u);
}

TEST_F(PurposeFulGrantClassificationFrameTest, AReturnCodeIsTypedByTheMaskOfItsCoordinate)
{
    // Typing stops after the second group: 1 and 2 fill the first two groups, and the third is
    // completed with 0, giving 120.
    vcl::user::TypeInto(*rec->edtTORETKESD, "1.2");
    EXPECT_EQ(rec->edtTORETKESD->Code(), "120") << "the KESD mask 9.9.9, group by group";
    xml::Document doc;
    xml::Element line = doc.createElement("LINE");
    rec->getXMLdata(line);
    // The value goes out under the edit's own attribute. Under the coordinate's name it would be
    // taken for the ordinary KESD of the line.
    EXPECT_EQ(line.getAttribute("TORETKESD_CODE"), "120");
    EXPECT_FALSE(line.hasAttribute("KESD_CODE"));
}

TEST_F(PurposeFulGrantClassificationFrameTest, ReturnCodesCanBeHidden)
{
    // The edits are hidden together with their labels, and the ordinary codes of the same frame,
    // such as KD, stay visible.
    pay->SetReturnCodesVisible(false);
    rec->SetReturnCodesVisible(false);
    EXPECT_FALSE(pay->edtFROMRETKD->Visible());
    EXPECT_FALSE(pay->LabelOf(pay->edtFROMRETKESD)->Visible());
    EXPECT_FALSE(rec->edtTORETKESD->Visible());
    EXPECT_TRUE(rec->edtKD->Visible());
    pay->SetReturnCodesVisible(true);
    EXPECT_TRUE(pay->edtFROMRETKD->Visible());
}

} // namespace
