// The earmarked transfer card: its record, the checks of its expense codes
// and income code, the execution amounts from the server, the document
// lists behind the amounts and the legal acts.
#include "books/transfers/PurposefulGrantDocument_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/DocProc.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/product/ProductDM.h"
#include "platform/product/Qelconst.h"
#include "platform/rtl/Classes.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::TObjectKind;
using testsupport::WindowOf;
using transfers::TPurposefulGrantDocumentForm;

// The wording with the colon is expected for a card with no rows or with the KCSR "0". The table
// of cases also has "Заполните поле \"КЦСР\"" without the colon, for an empty KCSR under the
// parameter "2", so the two texts must not be merged.
const std::string kFillKcsr = "Заполните поле \"КЦСР:\"";

// OpenCard and OpenStored keep the document in doc and return a reference to its window, and
// Refusal turns the outcome of Validate into text that a test can compare. The tests open another
// card after each kernel->CloseAll() and take the new reference; one from before the call must not
// be used again.
class PurposefulGrantTest : public testsupport::TBookSession {
protected:
    // The host opens the extended card for the book; these tests drive the
    // base card.
    PurposefulGrantTest()
    {
        kernel->OverrideClass(TObjectKind::Document, "PURPOSEFULGRANT", "PurposefulGrantDocument");
    }
    // Opens the card on the given record text without calling Load, which suits new transfers. The
    // cast is to a reference, so a window of another class throws std::bad_cast at once instead of
    // failing later in a check.
    TPurposefulGrantDocumentForm& OpenCard(const std::string& record)
    {
        doc = OpenDocument("PURPOSEFULGRANT", record);
        return dynamic_cast<TPurposefulGrantDocumentForm&>(WindowOf(doc.Get()));
    }
    // A stored transfer as the list hands it over, read from the server first.
    TPurposefulGrantDocumentForm& OpenStored(std::int64_t id)
    {
        // The element names just the action and the identifier; the Load(id) below brings in the
        // stored fields and lists that the tests then compare.
        doc =
            OpenDocument("PURPOSEFULGRANT", "<PURPOSEFULGRANT DocAction=\"Edit\" ID=\"" + std::to_string(id) + "\"/>");
        auto& card = dynamic_cast<TPurposefulGrantDocumentForm&>(WindowOf(doc.Get()));
        card.Load(id);
        return card;
    }
    // The message of the check that refuses the save, "" when it passes.
    static std::string Refusal(TPurposefulGrantDocumentForm& card)
    {
        // Whatever standard exception the check throws is reduced to its text. A test that must
        // tell error classes apart, or read an error code, has to call Validate itself.
        try {
            card.Validate();
        } catch (const std::exception& e) {
            return e.what();
        }
        // An empty result means that the check passed, so a refusal with an empty message could
        // not be told from success.
        return {};
    }
    com::ComPtr<host::IDocument> doc;
};

// ---- checks -----------------------------------------------------------------------------------------------

// Rows of the card: KCSR/KVR pairs of a new transfer in the current budget (12).
std::string NewTransfer(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    // The values are joined into the XML as they stand, so a code with a quote, an ampersand or an
    // angle bracket would break the record.
    std::string rows;
    // Each row gets its own identifier, counted up from 9001: two pairs give the rows 9001 and
    // 9002. With no pairs the list element is still written, but empty.
    int id = 9001;
    for (const auto& [kcsr, kvr] : pairs)
        rows += "<EXPKBK ID=\"" + std::to_string(id++) + "\" KCSR_CODE=\"" + kcsr + "\" KVR_CODE=\"" + kvr +
                "\" BUDGET_ID=\"12\"/>";
    // The code and the description are filled, so that their own fill-in refusals cannot take the
    // place of the expense-code refusal a case is after.
    return "<PURPOSEFULGRANT DocAction=\"Insert\" CODE=\"900\" DESCRIPTION=\"Новая субсидия\"><EXPKBK>" + rows +
           "</EXPKBK></PURPOSEFULGRANT>";
}

// Runs every set of rows against every value of the parameter, which makes 8 cases by 4 values, or
// 32 cards. The parameter decides both whether the codes are checked and whether uniqueness is
// judged by the KCSR alone or by the pair.
TEST_F(PurposefulGrantTest, TheExpenseCodeChecksFollowTheParameter)
{
    const std::string kcsrTaken = transfers::SKcsrNotUnique;
    const std::string pairTaken = transfers::SKbkNotUnique;
    using TPairs = std::vector<std::pair<std::string, std::string>>;
    struct TCase {
        const char* What;
        TPairs Pairs;
        // The refusal with the parameter unset, "0", "1", "2".
        std::string Unset, Off, One, Two;
    };
    // In each case the unset parameter acts like "1", and "0" turns the checks off. Under "1" a
    // KCSR "0" is refused but an empty one passes; under "2" it is the other way round. In the
    // last case "1" stops at the "0" of the second row before it looks for duplicates, while "2"
    // accepts that "0" and goes on to find the taken pair of the first row.
    const TCase cases[] = {
        {"no rows", {}, kFillKcsr, "", kFillKcsr, kFillKcsr},
        {"KCSR \"0\"", {{"0", "244"}}, kFillKcsr, "", kFillKcsr, ""},
        {"empty KCSR", {{"", "244"}}, "", "", "", "Заполните поле \"КЦСР\""},
        {"empty KVR", {{"0990000000", ""}}, "", "", "", "Заполните поле \"КВР\""},
        {"KCSR of another transfer, own KVR", {{"0110100000", "999"}}, kcsrTaken, "", kcsrTaken, ""},
        {"pair of another transfer", {{"0110100000", "244"}}, kcsrTaken, "", kcsrTaken, pairTaken},
        {"KCSR of another budget's transfer", {{"0220100000", "244"}}, "", "", "", ""},
        {"fill checked before uniqueness", {{"0110100000", "244"}, {"0", "1"}}, kFillKcsr, "", kFillKcsr, pairTaken},
    };
    for (const TCase& c : cases) {
        const std::pair<const char*, std::string> values[] = {{"", c.Unset}, {"0", c.Off}, {"1", c.One}, {"2", c.Two}};
        for (const auto& [value, refusal] : values) {
            // The value is set on the server, and the Refresh that follows lets the client see it.
            // Both must come before the card opens. The empty string plays the unset parameter.
            server.AppServer().SetParam(transfers::ParamFillKbk, value);
            deskpack::SysDM().Refresh();
            TPurposefulGrantDocumentForm& card = OpenCard(NewTransfer(c.Pairs));
            EXPECT_EQ(Refusal(card), refusal) << c.What << ", parameter \"" << value << "\"";
            // Closing the card here gives the next value a card of its own, with nothing left from
            // this one.
            kernel->CloseAll();
        }
    }
}

// Guards the search for duplicates against stopping too early. A lookup that takes the first
// matching row, sees that it belongs to the card and lets the save pass would miss the foreign row
// behind it.
TEST_F(PurposefulGrantTest, AForeignDuplicateBehindTheCardsOwnRowIsFound)
{
    // The shared list of pairs holds the card's own row first, then the
    // same pair of another transfer of the same budget.
    nucpack::TNDataStore& pairs = product::ClientDM().PurposefulGrantKbk();
    // The store is opened before the row is added, so that the stored pairs, with the card's own
    // among them, are already there and the new one falls in behind them.
    pairs.Open();
    xml::Document d;
    // The row belongs to the transfer 99000, in the same budget 12, and repeats both KCSR and KVR
    // of a pair of 24001. It therefore has to be refused by the KCSR check under "1" and by the
    // pair check under "2".
    d.loadXML("<ROW ID=\"99001\" VERSION=\"1\" PURPOSEFULGRANT_ID=\"99000\" BUDGET_ID=\"12\" "
              "KCSR_CODE=\"0110100000\" KVR_CODE=\"244\"/>");
    pairs.AddXMLRow(d.documentElement());
    const std::pair<const char*, const char*> refusals[] = {{"1", transfers::SKcsrNotUnique},
                                                            {"2", transfers::SKbkNotUnique}};
    for (const auto& [value, refusal] : refusals) {
        server.AppServer().SetParam(transfers::ParamFillKbk, value);
        deskpack::SysDM().Refresh();
        TPurposefulGrantDocumentForm& card = OpenStored(24001);
        // If the card did not know its own identifier, its own row would already count as foreign
        // and the refusal below would prove nothing. The test stops here in that case.
        ASSERT_EQ(card.OwnID(), 24001);
        EXPECT_EQ(Refusal(card), refusal) << value;
        kernel->CloseAll();
    }
}

// Starts from a stored transfer that passes and then blanks one field at a time, so that each
// refusal has a single cause.
TEST_F(PurposefulGrantTest, ASavedTransferPassesItsOwnChecksAndTheCodeAndNameComeFirst)
{
    TPurposefulGrantDocumentForm& card = OpenStored(24004);
    EXPECT_EQ(Refusal(card), "") << "two own rows of one KCSR, the same KCSR in budget 13";
    // Blanks alone count as an empty code. The name is still filled at this point.
    card.eCode->SetText("  ");
    EXPECT_EQ(Refusal(card), "Заполните поле \"Код\"");
    // The code has to be put back first; otherwise its refusal would come again and the check of
    // the name would not be reached.
    card.eCode->SetText("200");
    card.eDescription->SetText(" ");
    EXPECT_EQ(Refusal(card), "Заполните поле \"Наименование\"");
    EXPECT_NE(card.ActiveControl(), card.eDescription) << "the fill-in errors leave the focus";
}

// Follows the income code through its states: missing, taken by another transfer, "0", and finally
// the transfer's own stored code.
TEST_F(PurposefulGrantTest, TheIncomeCodeIsRequiredAndUniqueInTheBudgetWhenAsked)
{
    server.AppServer().SetParam(transfers::ParamFillKd, "1");
    deskpack::SysDM().Refresh();
    // The parameter for the expense codes is left unset here, and unset still checks them. The
    // pair is therefore one with a KCSR that no other transfer of the budget holds, so only the
    // income code can be refused.
    TPurposefulGrantDocumentForm& card = OpenCard(NewTransfer({{"0990000000", "244"}}));
    // Validate is called directly because Refusal would lose the class and the code of the error.
    // If nothing is thrown, ADD_FAILURE records it and the test goes on.
    try {
        card.Validate();
        ADD_FAILURE() << "no KD";
    } catch (const nucpack::ENError& e) {
        EXPECT_STREQ(e.what(), "Заполните поле \"КВД:\"");
        EXPECT_EQ(e.Code(), nucpack::NERR_INPUT);
    }
    // The refusal of a missing income code also moves the focus to its edit, unlike the refusal of
    // an empty name.
    EXPECT_EQ(card.ActiveControl(), card.edtKD);

    // Takes the income code that the stored transfer with the code 100 already holds in this
    // budget.
    card.edtKD->SetValue(rtl::Variant(std::string("09220202999020000150")), "09220202999020000150");
    // The ENError handler stands first so that an input error is reported as a failure. In the
    // other order its text could be compared as if it were the plain error expected here.
    try {
        card.Validate();
        ADD_FAILURE() << "the KD of transfer 100";
    } catch (const nucpack::ENError&) {
        ADD_FAILURE() << "a plain input error is expected";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), transfers::SKdNotUnique);
    }
    // "0" counts as filled, so it satisfies the required field and then skips the search for
    // duplicates.
    card.edtKD->SetValue(rtl::Variant(std::string("0")), "0");
    EXPECT_EQ(Refusal(card), "") << "a KD of \"0\" is not tested for uniqueness";
    kernel->CloseAll();

    // The stored transfer holds the very code refused above, and it must not be taken for a
    // duplicate of itself.
    TPurposefulGrantDocumentForm& own = OpenStored(24001);
    EXPECT_EQ(Refusal(own), "") << "its own KD";
}

TEST_F(PurposefulGrantTest, IsParamTrueReadsNumbersAndTheWordTrue)
{
    // A number other than zero is true, so "2" counts as well as "1". Of the words, "TRUE" is
    // true, while "false", "x" and the empty value are not.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"0", false}, {"TRUE", true}, {"false", false},
                                                  {"", false}, {"x", false}, {"2", true}};
    // Each value gets a parameter of its own, "test.switch.0" to "test.switch.6", so one Refresh
    // and one card serve them all.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        server.AppServer().SetParam("test.switch." + std::to_string(i), cases[i].first);
    deskpack::SysDM().Refresh();
    // The card has no rows, which would be refused on a save, but it is never validated here.
    TPurposefulGrantDocumentForm& card = OpenCard(NewTransfer({}));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(card.IsParamTrue("test.switch." + std::to_string(i)), cases[i].second) << cases[i].first;
}

// ---- the record ---------------------------------------------------------------------------------------------

TEST_F(PurposefulGrantTest, TheRecordIsWrittenBackAsTheCardHoldsIt)
{
    // ParentAttr is spliced into the record's start tag, so a value that is not empty has to begin
    // with a blank. Written is the PARENT_ID expected back.
    struct TCase {
        const char* ParentAttr;
        const char* Written;
    };
    // Only "5" is kept as a parent. A missing attribute, "0" and the unreadable "x" all mean a
    // record without a parent and are written as an empty value.
    const TCase cases[] = {{"", ""}, {" PARENT_ID=\"0\"", ""}, {" PARENT_ID=\"5\"", "5"}, {" PARENT_ID=\"x\"", ""}};
    for (const TCase& c : cases) {
        TPurposefulGrantDocumentForm& card = OpenCard(std::string("<PURPOSEFULGRANT DocAction=\"Insert\"") +
                                                      c.ParentAttr + " CODE=\"1\" DESCRIPTION=\"x\" OTHER=\"kept\"/>");
        // The two edits are treated differently on writing: the code loses its outer blanks and
        // gives "77", while the description keeps them as typed.
        card.eCode->SetText("  77 ");
        card.eDescription->SetText("  Имя  ");
        xml::Document d;
        // FormToXML is given the card's own record and writes its fields over it, which is how an
        // attribute the card does not edit, such as OTHER, survives a save.
        d.loadXML(card.GetRecordXML());
        xml::Element e = d.documentElement();
        card.FormToXML(e);
        EXPECT_EQ(e.getAttribute("PARENT_ID"), c.Written) << c.ParentAttr;
        // Tested apart from the value: an empty result above does not prove that the attribute is
        // there at all.
        EXPECT_TRUE(e.hasAttribute("PARENT_ID"));
        EXPECT_EQ(e.getAttribute("CODE"), "77");
        EXPECT_EQ(e.getAttribute("DESCRIPTION"), "  Имя  ");
        EXPECT_EQ(e.getAttribute("OTHER"), "kept");
        // The record came without this flag, so the "0" is written by the card: an unset switch is
        // stated, not left out.
        EXPECT_EQ(e.getAttribute("CONTROLFK_FLAG"), "0");
        kernel->CloseAll();
    }
}

TEST_F(PurposefulGrantTest, TheParentShowsItsCaptionOrIsLookedUp)
{
    // A caption in the record wins over the lookup. Without one the text is the parent's code, a
    // blank and its description. For the unknown 77777 both parts are empty and only the blank
    // between them remains, whereas a record without a parent shows nothing.
    const std::pair<const char*, const char*> cases[] = {
        {" PARENT_ID=\"24001\" PARENT_CAPTION=\"Дано\"", "Дано"},
        {" PARENT_ID=\"24001\"", "100 Субсидии на развитие здравоохранения"},
        {" PARENT_ID=\"77777\"", " "},
        {"", ""},
    };
    for (const auto& [attrs, shown] : cases) {
        TPurposefulGrantDocumentForm& card =
            OpenCard(std::string("<PURPOSEFULGRANT DocAction=\"Insert\"") + attrs + "/>");
        EXPECT_EQ(card.edtParent->Text(), shown) << attrs;
        kernel->CloseAll();
    }
}

// Saves a stored transfer after adding an act, looks into the request that was sent, and then
// reads the transfer again to see that the lists came back.
TEST_F(PurposefulGrantTest, ASavedRecordCarriesEachListOnce)
{
    TPurposefulGrantDocumentForm& card = OpenStored(24001);
    ASSERT_EQ(card.ndsKBK->GetRecordCount(), 2);
    ASSERT_EQ(card.ndsLawAct->GetRecordCount(), 2);
    card.AddLawActs("24105");
    // A failed save ends the test here, before the last update request is taken from the list.
    ASSERT_TRUE(card.ApplyClick());
    const std::string update = RequestsTo("REFERENCE", "update").back();
    xml::Document d;
    d.loadXML(update);
    const xml::Element record = d.documentElement().firstChild();
    // The lists are counted by hand over the direct children, because fetching one by name would
    // not show that a second copy stands beside it.
    int kbk = 0, acts = 0;
    for (const xml::Element& child : record.childNodes()) {
        kbk += child.nodeName() == "EXPKBK";
        acts += child.nodeName() == "LAWACT_ID_LIST";
    }
    EXPECT_EQ(kbk, 1);
    EXPECT_EQ(acts, 1);
    // The two stored acts and the added 24105 make three.
    EXPECT_EQ(record.childByName("LAWACT_ID_LIST").childNodes().size(), 3u);

    // Read again: the stored lists are the card's.
    kernel->CloseAll();
    TPurposefulGrantDocumentForm& again = OpenStored(24001);
    EXPECT_EQ(again.ndsLawAct->GetRecordCount(), 3);
    EXPECT_EQ(again.ndsKBK->GetRecordCount(), 2);
}

// Tells a missing list from an empty one: a missing list leaves the rows on the card alone, and an
// empty one clears them.
TEST_F(PurposefulGrantTest, AnElementWithoutAListKeepsTheRows)
{
    TPurposefulGrantDocumentForm& card = OpenStored(24001);
    xml::Document d;
    d.loadXML("<PURPOSEFULGRANT ID=\"24001\" CODE=\"100\"/>");
    xml::Element e = d.documentElement();
    card.XMLToForm(e);
    EXPECT_EQ(card.ndsKBK->GetRecordCount(), 2);
    EXPECT_EQ(card.ndsLawAct->GetRecordCount(), 2);
    // The list lies one level down inside X, and its row has the same name as the list itself. One
    // record must come out of it, which replaces the two on the card. The empty LAWACT_ID_LIST
    // takes the acts away.
    d.loadXML("<PURPOSEFULGRANT ID=\"24001\"><X><EXPKBK><EXPKBK KCSR_CODE=\"1\" KVR_CODE=\"2\"/></EXPKBK></X>"
              "<LAWACT_ID_LIST/></PURPOSEFULGRANT>");
    // Loading the text again replaced the content of the document, so the element has to be
    // fetched anew; the earlier one belongs to the former content.
    e = d.documentElement();
    card.XMLToForm(e);
    EXPECT_EQ(card.ndsKBK->GetRecordCount(), 1) << "the first list at any depth";
    EXPECT_EQ(card.ndsLawAct->GetRecordCount(), 0);
}

TEST_F(PurposefulGrantTest, ADuplicatePairIsRefusedByTheList)
{
    TPurposefulGrantDocumentForm& card = OpenStored(24001);
    xml::Document d;
    // The identifier is new and only the pair repeats a row of the card, so the refusal must come
    // from comparing the codes and not the identifiers.
    d.loadXML("<EXPKBK ID=\"1\" KCSR_CODE=\"0110100000\" KVR_CODE=\"244\" BUDGET_ID=\"12\"/>");
    try {
        card.ndsKBK->AddXMLRow(d.documentElement());
        ADD_FAILURE() << "a second row of the pair";
    } catch (const nucpack::ENError& e) {
        EXPECT_STREQ(e.what(), transfers::SKbkDuplicate);
    }
    // The refused row must not stay behind in the list.
    EXPECT_EQ(card.ndsKBK->GetRecordCount(), 2);
}

// ---- amounts ------------------------------------------------------------------------------------------------

TEST_F(PurposefulGrantTest, TheAmountsComeFromTheServerAndAbsentOnesReadZero)
{
    TPurposefulGrantDocumentForm& card = OpenStored(24001);
    EXPECT_EQ(card.eChargeAmount->AsCurrency(), rtl::StrToCurr("1500000"));
    EXPECT_EQ(card.edtAssignAmountYear->AsCurrency(), rtl::StrToCurr("1500000"));
    EXPECT_EQ(card.Version(), 1);
    kernel->CloseAll();

    // The reply leaves out the version and most amounts, and gives one that is not a number.
    server.Reply("PURPOSEFULGRANT", "get_amounts", "<RESULT CHARGE_AMOUNT=\"12.5\" OUT_AMOUNT=\"x\"/>");
    TPurposefulGrantDocumentForm& fresh = OpenCard("<PURPOSEFULGRANT DocAction=\"Insert\"/>");
    const std::string request = RequestsTo("PURPOSEFULGRANT", "get_amounts").back();
    EXPECT_EQ(testsupport::RequestAttr(request, "ID"), std::to_string(fresh.ID())) << "a new record asks too";
    // A new record goes by a negative identifier until it is stored, and that number is what the
    // request carries.
    EXPECT_LT(fresh.ID(), 0);
    EXPECT_EQ(fresh.eChargeAmount->AsCurrency(), rtl::StrToCurr("12.5"));
    // The unreadable "x" reads as zero, just as an absent amount does, and does not stop the card
    // from opening.
    EXPECT_EQ(fresh.edtOutAmount->AsCurrency(), rtl::Currency());
    // Neither the new record nor the reply names a version, and the card then reports -1.
    EXPECT_EQ(fresh.Version(), -1);
}

TEST_F(PurposefulGrantTest, ChangedDocumentsOfTheClassesReadTheAmountsAndTheVersionAgain)
{
    TPurposefulGrantDocumentForm& card = OpenStored(24001);
    server.Reply("PURPOSEFULGRANT", "get_amounts", "<RESULT VERSION=\"7\" CHARGE_AMOUNT=\"5\"/>");
    // Announcing the last class of the list shows that the card does not listen to the first one
    // alone.
    EXPECT_EQ(deskpack::docProc.NotifyDocsChanged(product::Qelconst::PurposefulGrantClasses.back(), rtl::Variant()), 1);
    EXPECT_EQ(card.Version(), 7);
    EXPECT_EQ(card.eChargeAmount->AsCurrency(), rtl::StrToCurr("5"));
    // The reply did not mention this amount, so it reads zero after the refresh.
    EXPECT_EQ(card.eDistribAmount->AsCurrency(), rtl::Currency());

    // A refused request keeps what the edits show.
    server.Fail("PURPOSEFULGRANT", "get_amounts", "Нет связи");
    // The failure must also stay inside the card: an exception leaving this call would end the
    // test here.
    deskpack::docProc.NotifyDocsChanged(product::Qelconst::PurposefulGrantClasses.front(), rtl::Variant());
    EXPECT_EQ(card.eChargeAmount->AsCurrency(), rtl::StrToCurr("5"));
    EXPECT_EQ(card.Version(), 7);
}

TEST_F(PurposefulGrantTest, TheHiddenExecutionTabStillReadsAndWritesTheAmounts)
{
    // The parameter hides the tab only. The card must go on filling the edits on it, since a save
    // writes its amounts from them.
    server.AppServer().SetParam(transfers::ParamExecutingInvisible, "1");
    deskpack::SysDM().Refresh();
    TPurposefulGrantDocumentForm& card = OpenStored(24001);
    EXPECT_FALSE(card.tsExecuting->TabVisible());
    EXPECT_TRUE(card.tsLawAct->TabVisible());
    xml::Document d;
    // The element starts out empty, so any amount found in it was put there by FormToXML.
    d.loadXML("<PURPOSEFULGRANT/>");
    xml::Element e = d.documentElement();
    card.FormToXML(e);
    // Both sides are turned into currency, so the comparison does not depend on how the amount is
    // formatted as text.
    EXPECT_EQ(rtl::StrToCurr(e.getAttribute("CHARGE_AMOUNT")), rtl::StrToCurr("1500000"));
    EXPECT_FALSE(e.hasAttribute("REM_AMOUNT")) << "a remainder is not written";
}

// ---- document lists -----------------------------------------------------------------------------------------

TEST_F(PurposefulGrantTest, AnAmountOpensItsDocumentsOnceAndThenHandsOverParameters)
{
    // Another module class stands in for the document list. What matters here is how often it is
    // created and with which parameters.
    kernel->OverrideClass(TObjectKind::Module, transfers::DocumentListRefName, "RefinRateModule");
    TPurposefulGrantDocumentForm& card = OpenStored(24001);
    // The code holds a quote, a comma and an equals sign, which have a meaning of their own in a
    // parameter string, and blanks at both ends. It must reach the caption whole but trimmed.
    card.eCode->SetText(" 1\"00,A=1 ");
    // Reads the kernel's record afresh on each call, so the size of the result is the number of
    // lists created so far.
    const auto lists = [&] {
        std::vector<std::string> params;
        for (const testsupport::TCreation& c : kernel->Creations())
            if (c.ObjName == transfers::DocumentListRefName)
                params.push_back(c.Params);
        return params;
    };
    // ASSERT_EQ returns from the enclosing function, which must therefore return void. A failure
    // leaves this lambda only, and the test itself runs on.
    const auto press = [](controls::TQzNumEdit* edit) {
        const std::vector<vcl::TSpeedButton*> buttons = deskpack::EditButtons(edit);
        ASSERT_EQ(buttons.size(), 1u) << edit->Name();
        buttons.front()->Click();
    };
    press(card.eChargeAmount);
    ASSERT_EQ(lists().size(), 1u);
    // The string is parsed back instead of compared as text. Had the comma in the code not been
    // protected, the caption would be split there and the count would no longer be four.
    const rtl::TCallParams params(lists().front());
    EXPECT_EQ(params.List().Count(), 4);
    EXPECT_EQ(params.Value("PROVIDER"), "PURPOSEFULGRANTDOC");
    EXPECT_EQ(params.Value("FIELDNAME"), "CHARGE_AMOUNT");
    EXPECT_EQ(params.Value("PURPOSEFULGRANT_ID"), "24001");
    EXPECT_EQ(params.Value("CAPTION"), std::string(transfers::SDocumentsCaption) + "1\"00,A=1 (Зачислено)");
    // The child window's name joins the amount's field and the transfer's identifier, so each
    // amount of each transfer has a name of its own by which its open list can be told.
    EXPECT_TRUE(testsupport::FindChild(doc.Get(), "PurposefulGrantDocList_CHARGE_AMOUNT_24001"));

    press(card.eChargeAmount);
    EXPECT_EQ(lists().size(), 1u) << "the open list is reused";
    // Another amount is another field, so a second list is created although the first is still
    // open.
    press(card.edtAssignAmount2);
    EXPECT_EQ(lists().size(), 2u);
    EXPECT_TRUE(deskpack::EditButtons(card.eRemAmount).empty()) << "a remainder lists no documents";
}

// ---- legal acts ---------------------------------------------------------------------------------------------

TEST_F(PurposefulGrantTest, LegalActsAreAddedOnceAndShownFromThePlanningModule)
{
    TPurposefulGrantDocumentForm& card = OpenCard("<PURPOSEFULGRANT DocAction=\"Insert\"/>");
    // The act 24103 comes twice within one call, and the next call repeats both acts in another
    // order with a blank after the comma. Two rows must remain, so repeats are dropped within a
    // call and across calls, and the blanks are ignored.
    card.AddLawActs("24103,24108,24103");
    card.AddLawActs("24108, 24103");
    ASSERT_EQ(card.ndsLawAct->GetRecordCount(), 2);
    card.cdsLawAct_->First();
    EXPECT_EQ(card.cdsLawAct_->FieldByName("PL_LAWACT_ID").AsString(), "24103");
    EXPECT_EQ(card.cdsLawAct_->FieldByName("clcLAWACTTYPE_CAPTION").AsString(), "Закон");
    // An act may have several issuing bodies: each name is put in quotes and the names are joined
    // by a comma without a blank.
    EXPECT_EQ(card.cdsLawAct_->FieldByName("clcLAWWRITER_CAPTION").AsString(),
              "\"Законодательное Собрание Вологодской области\",\"Правительство Вологодской области\"");
    EXPECT_EQ(card.cdsLawAct_->FieldByName("clcLAWACT_NUMBER").AsString(), "2871-ОЗ");
    // An act without an end date shows an empty text, not a zero date.
    EXPECT_EQ(card.cdsLawAct_->FieldByName("clcLAWACTENDDATE").AsString(), "");
    card.cdsLawAct_->Next();
    EXPECT_EQ(card.cdsLawAct_->FieldByName("PL_LAWACT_ID").AsString(), "24108");
    EXPECT_EQ(card.cdsLawAct_->FieldByName("clcLAWACTTYPE_CAPTION").AsString(), "Приказ");

    // An identifier that the planning module does not know is still added as a row, with an empty
    // caption, and raises no error.
    card.AddLawActs("99999");
    card.cdsLawAct_->Last();
    EXPECT_EQ(card.cdsLawAct_->FieldByName("clcLAWACT_CAPTION").AsString(), "") << "an act that is not known";
}

TEST_F(PurposefulGrantTest, TheCaptionFollowsTheRecordsIdentifier)
{
    // The record has a code, so it is the lack of a stored identifier, not an empty field, that
    // makes the caption that of a new transfer.
    TPurposefulGrantDocumentForm& fresh = OpenCard("<PURPOSEFULGRANT DocAction=\"Insert\" CODE=\"1\"/>");
    EXPECT_EQ(fresh.Caption(), transfers::SCaptionNew);
    kernel->CloseAll();
    TPurposefulGrantDocumentForm& stored = OpenStored(24002);
    EXPECT_EQ(stored.Caption(), transfers::SCaptionEdit);
    EXPECT_EQ(stored.eCode->Text(), "101");
    EXPECT_EQ(stored.edtParent->Text(), "100 Субсидии на развитие здравоохранения");
}

} // namespace
