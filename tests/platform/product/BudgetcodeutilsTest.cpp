/*
 * Checks how budget codes are laid out by masks such as 99.9.99, checked while typed, and
 * described from code books. The formatting functions work on text alone, while mask and
 * description lookups send requests that the test kernel answers, and the tests count those
 * requests to prove that replies are kept. The field formatter joins the two, taking the mask from
 * the field's name. The remaining tests cover padding, conversion, attribute copying, code lists
 * and key filtering.
 */
#include "platform/product/Budgetcodeutils.h"
#include "platform/product/Budgtreeutils.h"

#include "tests/platform/product/ProductTestSupport.h"

#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"

#include <gtest/gtest.h>

using namespace product::Budgetcodeutils;

TEST(Budgetcodeutils, LaysCodesOutByTheMask)
{
    struct Case {
        const char* Code;
        const char* Mask;
        char Blank;
        const char* WithDots;
        const char* NoDots;
    } cases[] = {
        {"7", "999", '0', "007", "007"}, // one group: a number, completed on the left
        {"012", "999", '0', "012", "012"},
        {"01", "99.99", '0', "01.00", "0100"}, // a leading part, completed at the end
        {"0102", "99.99", '0', "01.02", "0102"},
        {"1.2", "999.99", '0', "001.02", "00102"}, // laid out text: each group right-aligned
        {"01.02", "99.99", '0', "01.02", "0102"},
        {"", "99.9.99", '0', "00.0.00", "00000"},          // nothing: all blanks
        {"1_3", "999", '0', "103", "103"},                 // unfilled positions take the blank
        {"12a45", "99.AAA", '0', "12.A45", "12A45"},       // letters upper-cased where letters go
        {"0100Y", "99.9.99", '0', "01.0.0Y", "0100Y"},     // the mask says nothing of kinds here
        {"1234567", "999.99", '0', "123.4567", "1234567"}, // excess kept after the last group
        {"001.02.7", "999.99", '0', "001.02.7", "001027"},
        {" 12 ", "999", '_', "_12", "_12"},
        {"12.5", "", '0', "12.5", "125"}, // no mask: as it is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatCode(c.Code, c.Mask, c.Blank), c.WithDots) << c.Code << " by " << c.Mask;
        EXPECT_EQ(FormatCodeNoDots(c.Code, c.Mask, c.Blank), c.NoDots) << c.Code << " by " << c.Mask;
        // NormalizeCode takes the mask first and the code second, the reverse of FormatCode. Both
        // are strings, so swapped arguments would still compile.
        EXPECT_EQ(NormalizeCode(c.Mask, c.Code, c.Blank), c.NoDots) << c.Code << " by " << c.Mask;
        // The kept form lays out again to the same text.
        if (std::string(c.Mask).size() > 0 && CodeLength(c.Mask) == static_cast<int>(std::string(c.NoDots).size())) {
            // Reached only when the result fills the mask exactly. "1234567" by 999.99 keeps 7
            // characters where the mask has 5 positions, so it is left out.
            EXPECT_EQ(FormatCode(c.NoDots, c.Mask, c.Blank), c.WithDots) << c.Code << " by " << c.Mask;
        }
    }
}

TEST(Budgetcodeutils, ZeroCodesEditMasksAndDots)
{
    EXPECT_EQ(GetZeroCode("99.9.99", '0'), "00000");
    EXPECT_EQ(GetZeroCode("99.9.99", '0', true), "00.0.00");
    // Dots are not counted: 3+1+2+5+2+4+3 = 20.
    EXPECT_EQ(CodeLength("999.9.99.99999.99.9999.999"), 20);
    // Each position becomes the given character and the dots stay. The second part of the edit
    // mask says whether literals are saved with the text, 0 for false and 1 for true, and the
    // third is the blank character.
    EXPECT_EQ(MakeCodeEditMask("99.9.99", 'c', '_', false), "cc.c.cc;0;_");
    EXPECT_EQ(MakeCodeEditMask("999", '9', '_', true), "999;1;_");
    // An empty mask gives empty text, without the ";0;_" tail.
    EXPECT_EQ(MakeCodeEditMask("", '0'), "");
    EXPECT_EQ(RemoveDots("01.0.02"), "01002");
    EXPECT_EQ(RemoveDots("0"), "0");
}

TEST(Budgetcodeutils, ValidatesTypedCodes)
{
    struct Case {
        const char* Text;
        const char* Mask;
        bool Valid;
    } cases[] = {
        {"12.3__", "99.999", true},                                // unfilled positions are allowed
        {"12.345", "99.999", true},   {"12345", "99.999", true},   // without dots
        {"123", "99.999", true},      {"1a.345", "99.999", false}, // a letter in a digit position
        {"123.45", "99.999", false},                               // the dot in the wrong place
        {"12.3456", "99.999", false},                              // too long
        {"123456", "99.999", false},  {"01.ab1", "99.AAA", true},  {"01.a.1", "99.AAA", false}, {"anything", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateCharCode(c.Text, c.Mask), c.Valid) << c.Text << " by " << c.Mask;
}

TEST(Budgetcodeutils, MasksComeFromTheServerOnce)
{
    producttest::TProductTest t;
    t.ServeBudgetData();
    EXPECT_EQ(GetCodeMask("KADM"), "999");
    EXPECT_EQ(GetCodeMask("kcsr"), "99.9.99.AAAAA");
    EXPECT_EQ(GetCodeMask("KFSR_CODE"), "99.99") << "a field name finds its book";
    EXPECT_EQ(GetCodeMask("NOSUCH"), "");
    // All four lookups above, the unknown name included, are served by one request.
    EXPECT_EQ(t.Kernel.Count("DATASTORE/CODEMASK"), 1);
    // The zero code of a book, as a filter compares it with a call parameter.
    EXPECT_EQ(GetZeroCode(GetCodeMask("KD")), "00000000000000000000");
}

TEST(Budgetcodeutils, ACodeFieldIsLaidOutByTheMaskOfItsName)
{
    producttest::TProductTest t;
    t.ServeBudgetData();
    nucpack::TNDataStore store;
    store.AddField("KFSR_CODE", nucpack::ftString, 20);
    store.AddField("NOTE", nucpack::ftString, 20);
    auto set = vcl::MakeComponent<nucpack::TNDataSet>();
    set->SetDataStore(&store);
    set->Open();
    set->Append();
    // The field holds the code without dots, and the mask is applied only when the field is
    // formatted. Values can be set because Append has put the data set into insert state, and Post
    // ends it.
    set->FieldByName("KFSR_CODE").SetAsString("0102");
    set->FieldByName("NOTE").SetAsString("0102");
    set->Post();
    EXPECT_EQ(FormatCodeFieldEx(&set->FieldByName("KFSR_CODE"), true), "01.02");
    EXPECT_EQ(FormatCodeFieldEx(&set->FieldByName("KFSR_CODE"), false), "0102");
    EXPECT_EQ(FormatCodeFieldEx(&set->FieldByName("NOTE"), true), "0102") << "a field without a mask";
    set->Edit();
    set->FieldByName("KFSR_CODE").Clear();
    set->Post();
    // A cleared field stays empty, whereas FormatCode turns empty text into a full code of blanks.
    EXPECT_EQ(FormatCodeFieldEx(&set->FieldByName("KFSR_CODE"), true), "");
    EXPECT_EQ(FormatCodeFieldEx(nullptr, true), "");
}

TEST(Budgetcodeutils, DescriptionsOfCodes)
{
    producttest::TProductTest t;
    t.ServeBudgetData();
    t.Kernel.Answer("DATASTORE/KFSR", R"(<DATA RECORD_COUNT="2">
        <ROW ID="11" CODE="0100" CAPTION="Общегосударственные вопросы"/>
        <ROW ID="12" CODE="0102" CAPTION="Функционирование высшего должностного лица"/></DATA>)");
    EXPECT_EQ(GetCodeDescription("KFSR", "0102"), "Функционирование высшего должностного лица");
    EXPECT_EQ(GetCodeDescription("KFSR", "01.00"), "Общегосударственные вопросы") << "laid out text";
    EXPECT_EQ(GetCodeDescription("KFSR", "01"), "Общегосударственные вопросы") << "completed by the mask";
    // Completed by the mask, "12" would be 1200, which no row has, so the row whose ID is 12
    // answers.
    EXPECT_EQ(GetCodeDescription("KFSR", "12"), "Функционирование высшего должностного лица") << "by ID";
    EXPECT_EQ(GetCodeDescription("KFSR", "0999"), "");
    EXPECT_EQ(GetCodeDescription("KFSR", "-1"), "");
    EXPECT_EQ(GetCodeDescription("KFSR", ""), "");
    // The seven lookups share one load, those that found nothing included.
    EXPECT_EQ(t.Kernel.Count("DATASTORE/KFSR"), 1);
}

TEST(Budgtreeutils, SmallHelpers)
{
    using namespace product::Budgtreeutils;
    EXPECT_EQ(CompliteCode("7", 2), "07");
    EXPECT_EQ(CompliteCode("7", "2"), "07");
    // Text longer than the width is kept whole, never cut.
    EXPECT_EQ(CompliteCode("123", 2), "123");
    // A width that is not a number leaves the code as it was.
    EXPECT_EQ(CompliteCode("7", "x"), "7");
    // Called qualified: unqualified, the run-time library's 32-bit one is
    // found by its argument's namespace.
    EXPECT_EQ(product::Budgtreeutils::VarToIntDef(rtl::Variant("42"), -1), 42);
    EXPECT_EQ(product::Budgtreeutils::VarToIntDef(rtl::Variant::Null(), -1), -1);
    // The whole text has to be a number; the leading 4 is not taken on its own.
    EXPECT_EQ(product::Budgtreeutils::VarToIntDef(rtl::Variant("4x"), -1), -1);
    // This is 2^53 + 1, which a double cannot hold, so a conversion through floating point would
    // return a neighbouring value.
    EXPECT_EQ(product::Budgtreeutils::VarToIntDef(rtl::Variant(9007199254740993LL), 0), 9007199254740993LL);

    xml::Document doc = xml::LoadXMLDocument(R"(<R><A X="1" Y="2"/><B Y="old" Z="3"/></R>)");
    xml::Element a = doc.documentElement().firstChild();
    xml::Element b = a.nextSibling();
    // The source comes first and the target second. Y exists in both and takes the source's value,
    // while Z exists only in the target and survives.
    copyAttributes(a, b);
    EXPECT_EQ(b.getAttribute("X"), "1");
    EXPECT_EQ(b.getAttribute("Y"), "2");
    EXPECT_EQ(b.getAttribute("Z"), "3");
}

TEST(Budgetcodeutils, CodeListsAndCodeKeys)
{
    struct Case {
        const char* Codes;
        const char* Mask;
        const char* Laid;
    } cases[] = {
        {"7, 12,", "999", "007,012"},         // blanks and empty items dropped
        {"01.02,0901", "99.99", "0102,0901"}, // dots of a laid-out code go
        {"", "999", ""},
        {"a,b", "", "a,b"}, // no mask: as they are
    };
    // Each item is laid out separately and joined without blanks: "7" gives 007, "12" gives 012,
    // and the empty item after the last comma disappears. An empty list stays empty and does not
    // become a zero code.
    for (const Case& c : cases)
        EXPECT_EQ(FormatCodeList(c.Codes, c.Mask), c.Laid) << c.Codes;
    for (char32_t key : {U'0', U'9', U',', U'\b'}) {
        // FSRKeyPress changes its argument, so it gets a copy and the original stays available for
        // the comparison.
        vcl::TKeyChar k = key;
        FSRKeyPress(k);
        EXPECT_EQ(k, key);
    }
    for (char32_t key : {U'a', U'.', U'Я', U' '}) {
        vcl::TKeyChar k = key;
        FSRKeyPress(k);
        // A refused key is set to 0. The dot is among them, although FormatCodeList accepts codes
        // written with dots.
        EXPECT_EQ(k, 0u) << static_cast<unsigned>(key);
    }
}
