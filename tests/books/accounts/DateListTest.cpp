// The opening-date picker of the spawn rules: its preset by code or by
// caption, the empty choice only where allowed, and what it hands back.
#include "books/accounts/DateList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/nucpack/NucUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using accounts::Tfrm_DateReference;
using testsupport::Press;
using testsupport::WindowOf;

// Drives the picker as a host does, through IReference, and keeps the form at hand to look at its
// buttons.
class DateListTest : public testsupport::TBookSession {
protected:
    // Replaces ref, so Select and Chosen work on the picker opened last. The window is taken after
    // Show.
    Tfrm_DateReference& Open(const std::string& params = {})
    {
        ref = OpenReference("DATEREF", params);
        com::OleCheck(ref->Show());
        return dynamic_cast<Tfrm_DateReference&>(WindowOf(ref.Get()));
    }
    // Tells two outcomes apart: a call that fails is raised by OleCheck, while a value that is not
    // taken comes back as false.
    bool Select(const std::string& field, const std::string& value)
    {
        host::WordBool found = host::WordFalse;
        com::OleCheck(ref->Select(field, rtl::Variant(value), &found));
        return found != host::WordFalse;
    }
    std::string Chosen(const char* field)
    {
        rtl::Variant v;
        com::OleCheck(ref->Get_FieldValues(field, &v));
        return rtl::VarToStr(v);
    }
    com::ComPtr<host::IReference> ref;
};

TEST_F(DateListTest, APresetChoosesItsButtonAndIsHandedBack)
{
    // The expected code goes through nucpack's own conversion, so the table does not depend on how
    // that writes a date.
    const std::string date = nucpack::DateTimeToNString(rtl::EncodeDate(2026, 3, 15));
    struct Case {
        const char* Params;
        const char* Field;
        std::string Value;
        bool Taken;
        const char* Button;
        std::string Code, Caption;
    };
    // An unreadable code is still taken and falls back to the working date, or to no date where
    // ALLOWS_EMPTY is given. An unreadable caption is not taken: it leaves the date button chosen
    // with nothing in the edit. An unknown field is not taken either and ends on rbtn_None, though
    // that button is disabled. ALLOWS_EMPTY counts as a key, as a value or standing alone.
    const Case cases[] = {
        {"", "CODE", "WORK_DATE", true, "rbtn_Workday", "WORK_DATE", "Рабочая дата"},
        {"", "CODE", "OPER_DATE", true, "rbtn_Operday", "OPER_DATE", "Операционный день"},
        {"", "CODE", date, true, "rbtn_Date", date, "15.03.2026"},
        {"", "CODE", "", true, "rbtn_Workday", "WORK_DATE", "Рабочая дата"},
        {"", "CODE", "завтра", true, "rbtn_Workday", "WORK_DATE", "Рабочая дата"},
        {"X=1,ALLOWS_EMPTY=1", "CODE", "", true, "rbtn_None", "", ""},
        {"MODE=ALLOWS_EMPTY", "CODE", "не дата", true, "rbtn_None", "", ""},
        {"", "CAPTION", "Операционный день", true, "rbtn_Operday", "OPER_DATE", "Операционный день"},
        {"", "CAPTION", "15.03.2026", true, "rbtn_Date", date, "15.03.2026"},
        {"", "CAPTION", "", true, "rbtn_Workday", "WORK_DATE", "Рабочая дата"},
        {"ALLOWS_EMPTY", "CAPTION", "", true, "rbtn_None", "", ""},
        {"", "CAPTION", "не дата", false, "rbtn_Date", "", ""},
        {"", "NAME", "WORK_DATE", false, "rbtn_None", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Params) + " " + c.Field + "=" + c.Value);
        auto& picker = Open(c.Params);
        // The expectation is read from the row's own parameters, so a new row needs no extra
        // column for it.
        EXPECT_EQ(picker.rbtn_None->Enabled(), std::string(c.Params).find("ALLOWS_EMPTY") != std::string::npos);
        EXPECT_EQ(Select(c.Field, c.Value), c.Taken);
        EXPECT_TRUE(testsupport::Find<vcl::TRadioButton>(picker, c.Button).Checked());
        EXPECT_EQ(picker.DateEdit->ReadOnly(), std::string(c.Button) != "rbtn_Date");
        // A date button without a taken value happens in the row with the unreadable caption; the
        // bad text must not stay in the edit.
        if (std::string(c.Button) == "rbtn_Date" && !c.Taken) {
            EXPECT_EQ(picker.DateEdit->Text(), "");
        }
        // OK is pressed after a refused preset too, and the picker then hands back two empty
        // values.
        Press(picker, "OKAction");
        EXPECT_EQ(Chosen("CODE"), c.Code);
        EXPECT_EQ(Chosen("CAPTION"), c.Caption);
        // Closes the picker so that the next row starts from a fresh one and not from this choice.
        kernel->CloseAll();
    }
}

TEST_F(DateListTest, SeveralNamesGiveAnArrayAndLeavingTheDateClearsIt)
{
    auto& picker = Open();
    ASSERT_TRUE(Select("CODE", "01.02.2026"));
    // Names parted by semicolons give an array in the order asked. NAME is no field of the picker,
    // yet it keeps its place with an empty value, so the positions of the others hold.
    const rtl::Variant both = picker.GetFieldValues("CODE;CAPTION;NAME");
    ASSERT_TRUE(rtl::VarIsArray(both));
    const rtl::VariantArray& values = both.AsArray();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(rtl::VarToStr(values[0]), "01.02.2026");
    EXPECT_EQ(rtl::VarToStr(values[1]), "01.02.2026");
    EXPECT_EQ(rtl::VarToStr(values[2]), "");
    EXPECT_EQ(picker.GetFieldNames(), "CODE;CAPTION");
    // Choosing another button makes the date edit read-only and empty.
    Press(picker, "rbtn_Operday");
    EXPECT_TRUE(picker.DateEdit->ReadOnly());
    EXPECT_EQ(picker.DateEdit->Text(), "");
    // A single name gives the plain value, not an array of one. It also shows that the date chosen
    // before has been dropped.
    EXPECT_EQ(rtl::VarToStr(picker.GetFieldValues("CODE")), "OPER_DATE");
}

} // namespace
