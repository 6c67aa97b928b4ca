// The account-number-mask picker of the spawn rules: one token per choice,
// a number generator named between percent signs.
#include "books/accounts/AccountMaskList_Form.h"

#include "tests/support/BookSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using accounts::Tfrm_AccountMaskReference;
using testsupport::Press;
using testsupport::WindowOf;

// Drives the mask picker through the host's reference object and checks the same token on both
// sides: the form's buttons and the reference's field values. Open() must run before Select(),
// which calls through ref. A chosen token sets a button, and that button decides whether the
// generator box can be edited.
class AccountMaskListTest : public testsupport::TBookSession {
protected:
    Tfrm_AccountMaskReference& Open()
    {
        ref = OpenReference("ACCOUNTMASK");
        com::OleCheck(ref->Show());
        return dynamic_cast<Tfrm_AccountMaskReference&>(WindowOf(ref.Get()));
    }
    bool Select(const std::string& field, const std::string& value)
    {
        // Starts as not found, and OleCheck raises on a failed call, so a refused value is told
        // apart from an error by this flag alone.
        host::WordBool found = host::WordFalse;
        com::OleCheck(ref->Select(field, rtl::Variant(value), &found));
        return found != host::WordFalse;
    }
    com::ComPtr<host::IReference> ref;
};

TEST_F(AccountMaskListTest, APresetTokenChoosesItsButtonAndComesBack)
{
    struct Case {
        const char* Field;
        const char* Value;
        bool Taken;
        const char* Button;
        const char* Token;
        bool GeneratorEditable;
    };
    // A text that is no preset is taken as a generator's name: "CASH" comes back as "%CASH%". "%%"
    // names no generator, so it is refused, yet it leaves the generator button on with an empty
    // token.
    const Case cases[] = {
        {"CODE", "%BALANCE%", true, "rbtnBalanceAccount", "%BALANCE%", false},
        {"CAPTION", "%ACC_NUM%", true, "rbtnAccountNumber", "%ACC_NUM%", false},
        {"", "%BALANCE_TYPE%", true, "rbtnAcctype", "%BALANCE_TYPE%", false},
        {"CODE", "%USER_STRING%", true, "rbtnUserString", "%USER_STRING%", false},
        {"CODE", "%SPAWN%", true, "rbtnNumgenerator", "%SPAWN%", true},
        {"CODE", "CASH", true, "rbtnNumgenerator", "%CASH%", true},
        {"CODE", "%%", false, "rbtnNumgenerator", "", true},
        {"CODE", "", false, "rbtnAccountNumber", "%ACC_NUM%", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + "=" + c.Value);
        auto& picker = Open();
        EXPECT_EQ(Select(c.Field, c.Value), c.Taken);
        EXPECT_TRUE(testsupport::Find<vcl::TRadioButton>(picker, c.Button).Checked());
        EXPECT_EQ(picker.cmb_Numgenerator->ReadOnly(), !c.GeneratorEditable);
        Press(picker, "OKAction");
        // Both fields must give the token, whichever field name the selection used, even an empty
        // one.
        for (const char* name : {"CODE", "CAPTION"}) {
            rtl::Variant v;
            com::OleCheck(ref->Get_FieldValues(name, &v));
            EXPECT_EQ(rtl::VarToStr(v), c.Token) << name;
        }
        // Closing the picker here keeps one case's button from being the next one's start.
        kernel->CloseAll();
    }
}

TEST_F(AccountMaskListTest, TheGeneratorButtonWithoutAGeneratorGivesNoToken)
{
    auto& picker = Open();
    EXPECT_TRUE(picker.rbtnAccountNumber->Checked()) << "the start";
    EXPECT_TRUE(picker.cmb_Numgenerator->ReadOnly());
    Press(picker, "rbtnNumgenerator");
    EXPECT_FALSE(picker.cmb_Numgenerator->ReadOnly());
    EXPECT_EQ(rtl::VarToStr(picker.GetFieldValues("CODE")), "");
    picker.cmb_Numgenerator->SetKeyValue(rtl::Variant(std::string("CASH")));
    // The names asked for do not matter: a made-up list still gives the one token.
    EXPECT_EQ(rtl::VarToStr(picker.GetFieldValues("ANY;NAMES")), "%CASH%");
    Press(picker, "rbtnUserString");
    EXPECT_TRUE(picker.cmb_Numgenerator->ReadOnly());
    EXPECT_EQ(rtl::VarToStr(picker.GetFieldValues("CODE")), "%USER_STRING%");
}

} // namespace
