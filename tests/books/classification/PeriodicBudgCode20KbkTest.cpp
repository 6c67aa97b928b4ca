// The 20-digit code books as a user works with them: the list with one row
// per history line, its name, date and coordinate filters, the manual-fill
// restriction, the history tasks over marked lines, and the code card with
// its zero-code checks, composed line names and history questions.
#include "books/classification/PeriodicBudgCode20KbkDocument_Form.h"
#include "books/classification/PeriodicBudgCode20Kbk_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/CacheManager.h"
#include "platform/deskpack/SysDM.h"
#include "platform/rtl/StrUtils.h"
#include "platform/xml/XmlDom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

using classification::TPeriodicBudgCode20KbkDocumentForm;
using classification::TPeriodicBudgCode20KbkForm;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::Press;
using testsupport::TObjectKind;
using testsupport::WindowOf;

// The same string names a user right and a system parameter. Tests grant it with SetSysRight or
// set it with SetSysParam, and the two are separate settings.
constexpr const char* kManualFillRight = "References.KbkZuzIziduvManualFill";

// Returns the VALUE of the first PARAM child of the request's root whose NAME matches. The text
// "(absent)" tells a parameter that was never sent from one sent empty, so a check against ""
// fails when the parameter is missing.
std::string LoadParam(const std::string& request, const char* name)
{
    pugi::xml_document doc;
    doc.load_string(request.c_str());
    for (pugi::xml_node p : doc.document_element().children("PARAM"))
        if (std::string_view(p.attribute("NAME").value()) == name)
            return p.attribute("VALUE").value();
    return "(absent)";
}

// The task items: ID and VERSION of each.
std::vector<std::string> TaskKeys(const std::string& request)
{
    pugi::xml_document doc;
    doc.load_string(request.c_str());
    std::vector<std::string> keys;
    // Keys are collected in document order and joined as "ID/VERSION", for example "60003/1", so
    // one ElementsAre can check the items, their order and their versions together.
    for (pugi::xml_node item : doc.document_element().children())
        keys.push_back(std::string(item.attribute("ID").value()) + "/" + item.attribute("VERSION").value());
    return keys;
}

// Fixture for the three 20-digit books. OpenList and OpenCard keep the opened object in a member
// and return its window as the concrete form. Opening another one replaces that pointer, so a test
// should finish with the earlier form first.
class KbkTest : public testsupport::TBookSession {
protected:
    KbkTest()
    {
        // The three books share the same module, reference and document classes and differ by
        // name. The book name is also the profile name, which is why PROFILE_NAME is built from it
        // here and in the open helpers.
        for (const char* book : {"KBK_EXP_BUDGET", "KBK_INC_BUDGET", "KBK_SRC_BUDGET"}) {
            kernel->OverrideClass(TObjectKind::Module, book, "PeriodicBudgCode20KbkModule");
            kernel->OverrideClass(TObjectKind::Reference, book, "PeriodicBudgCode20KbkReference");
            kernel->OverrideClass(TObjectKind::Document, book, "PeriodicBudgCode20KbkDocument");
            kernel->SetObjectParams(book, std::string("PROFILE_NAME=") + book);
        }
    }

    TPeriodicBudgCode20KbkForm& OpenList(const std::string& book = "KBK_EXP_BUDGET")
    {
        // The pointer is stored before the window is taken from it, so the module stays referenced
        // while the test uses the form. The cast to a reference throws if the window has another
        // class, so a wrong override ends the test here.
        module = OpenModule(book, "PROFILE_NAME=" + book);
        return dynamic_cast<TPeriodicBudgCode20KbkForm&>(WindowOf(module.Get()));
    }
    // The record is the XML element handed to the document. Its DocAction says whether a new code
    // is entered or a stored one is edited; StoredForEdit builds the second kind.
    TPeriodicBudgCode20KbkDocumentForm& OpenCard(const std::string& record, const std::string& book = "KBK_EXP_BUDGET")
    {
        doc = OpenDocument(book, record, "PROFILE_NAME=" + book);
        return dynamic_cast<TPeriodicBudgCode20KbkDocumentForm&>(WindowOf(doc.Get()));
    }
    // A stored record as the card's Edit element.
    std::string StoredForEdit(const std::string& book, std::int64_t id)
    {
        // A missing record is reported but does not stop the test, so the parse below falls back
        // to "<X/>" to have a root element that can take the DocAction attribute.
        const auto record = server.AppServer().FindRecord(book, id);
        EXPECT_TRUE(record.has_value());
        pugi::xml_document d;
        d.load_string(record ? record->Xml().c_str() : "<X/>");
        d.document_element().append_attribute("DocAction").set_value("Edit");
        std::ostringstream text;
        d.document_element().print(text, "", pugi::format_raw);
        return text.str();
    }
    // Writing the field runs the card's own change handling, which may ask about the history
    // lines. A test that expects such a question must therefore queue it before calling this.
    static void SetCode(TPeriodicBudgCode20KbkDocumentForm& card, const char* field, const char* value)
    {
        // A data set in browse state does not accept field values, so it is switched to edit
        // first. A card already inserting or editing is left in its state.
        if (card.cds_Doc_->State() == nucpack::TDataSetState::dsBrowse)
            card.cds_Doc_->Edit();
        if (value)
            card.cds_Doc_->FieldByName(field).SetAsString(value);
        else
            card.cds_Doc_->FieldByName(field).SetValue(rtl::Variant::Null());
    }
    // Puts a history line straight into the card's line store, past the NewAction button and its
    // zero-code check. The line is unapproved and has a fixed negative ID, so a second call on the
    // same card would add the same ID again.
    static void AddLine(TPeriodicBudgCode20KbkDocumentForm& card)
    {
        xml::Document d;
        d.loadXML("<L ID=\"-5\" CAPTION=\"x\" DESCRIPTION=\"x\" BEGIN_DATE=\"01.01.2026\" UNAPPROVED=\"1\"/>");
        card.strLines->AddXMLRow(d.documentElement());
    }

    com::ComPtr<host::IClientObject> module;
    com::ComPtr<host::IDocument> doc;
};

// ---- the list -----------------------------------------------------------------------------------------

TEST_F(KbkTest, TheListShowsOneRowPerHistoryLineKeyedByCodeAndDates)
{
    TPeriodicBudgCode20KbkForm& list = OpenList();
    EXPECT_EQ(list.CodeKind(), 1);
    // ID alone can't be the key, because the lines of one code share it. With both dates added, a
    // code with three history lines keeps three separate rows.
    EXPECT_EQ(list.str->Indexes(0).FieldNames(), "ID;BEGIN_DATE;END_DATE");
    // 30 codes with 1 to 3 lines: 10 of each.
    EXPECT_EQ(list.str->GetRecordCount(), 60);
    // Takes the newest load request. The checks on it cover the parameters an untouched filter
    // sends: they are present but empty, not left out.
    const std::string load = RequestsTo("KBK_EXP_BUDGET", "load").back();
    EXPECT_EQ(LoadParam(load, "MODE"), "1");
    EXPECT_EQ(LoadParam(load, "UNAPPROVED"), "0");
    EXPECT_EQ(LoadParam(load, "ACTUAL_DATE"), "");
    EXPECT_EQ(LoadParam(load, "BEGIN_DATE_FROM"), "") << "an empty date edit is an empty parameter";
    EXPECT_EQ(LoadParam(load, "KCSR_CODE"), "");
    // ColumnByName throws for a column the grid lacks, as the income book shows below, so not
    // throwing is the proof that the column exists.
    EXPECT_NO_THROW(list.Grid->ColumnByName("LIMITED_FLAG"));
    EXPECT_FALSE(list.edtActualDate->Visible());
    EXPECT_FALSE(list.ActApprove->Visible());

    // Opens a second book in the same test. The code kind, the MODE parameter and the filter frame
    // must all change together: 1 for expenses, 2 for income.
    TPeriodicBudgCode20KbkForm& income = OpenList("KBK_INC_BUDGET");
    EXPECT_EQ(income.CodeKind(), 2);
    EXPECT_THROW(income.Grid->ColumnByName("LIMITED_FLAG"), std::exception) << "a column of the expense book only";
    EXPECT_EQ(LoadParam(RequestsTo("KBK_INC_BUDGET", "load").back(), "MODE"), "2");
    EXPECT_EQ(income.BookFrame(), income.fr_IncBudgetCodesFilter);
}

TEST_F(KbkTest, TheNameDateAndCoordinateFiltersGoToTheServer)
{
    TPeriodicBudgCode20KbkForm& list = OpenList();
    // Typing into the edit is enough to trigger a new load; no refresh is pressed. The row count
    // drops from 60 to 30 because one line per code passes the date.
    testsupport::TypeInto(list, "edt_flrBeginDateFrom", "01.01.2026");
    EXPECT_EQ(LoadParam(RequestsTo("KBK_EXP_BUDGET", "load").back(), "BEGIN_DATE_FROM"), "01.01.2026");
    EXPECT_EQ(list.str->GetRecordCount(), 30) << "the current line of each code";
    // The date is cleared first so that the coordinate filter below is tested alone and not
    // combined with it.
    testsupport::TypeInto(list, "edt_flrBeginDateFrom", "");
    // Several codes travel in one parameter, separated by commas, exactly as they were set in the
    // edit.
    list.fr_ZuzIziduvCodesFilter->edtKCSR->SetValue(rtl::Variant("0110100000,0110100010"), "");
    const std::string load = RequestsTo("KBK_EXP_BUDGET", "load").back();
    EXPECT_EQ(LoadParam(load, "KCSR_CODE"), "0110100000,0110100010");
    // This loop would pass on an empty list, so the check after it that some rows were returned is
    // needed too.
    for (int i = 0; i < list.str->GetRecordCount(); ++i)
        EXPECT_THAT(list.str->GetAsString(i, "KCSR_CODE"), ::testing::AnyOf("0110100000", "0110100010"));
    EXPECT_GT(list.str->GetRecordCount(), 0);
    // The check box takes every code of the coordinate.
    auto& kcsr = static_cast<const product::TLargeIntFieldDef&>(*list.fr_ZuzIziduvCodesFilter->FilterFields()[1]);
    // The two codes remain in the edit while the box is checked, yet all 60 rows return, so the
    // box overrides the chosen values. Clearing it puts the code filter back in force before the
    // description is typed.
    kcsr.Check()->SetChecked(true);
    EXPECT_EQ(list.str->GetRecordCount(), 60);
    kcsr.Check()->SetChecked(false);
    testsupport::TypeInto(list, "edt_flrDescription", "ред. 2024");
    EXPECT_EQ(LoadParam(RequestsTo("KBK_EXP_BUDGET", "load").back(), "DESCRIPTION"), "ред. 2024");
}

TEST_F(KbkTest, LimitedFlagText)
{
    // Null gives a blank text, zero gives "not used" and another number gives "used". The value 5
    // shows that the test is for non-zero and not for 1.
    EXPECT_EQ(classification::LimitedFlagText(rtl::Variant::Null()), "");
    EXPECT_EQ(classification::LimitedFlagText(rtl::Variant(0)), "не используется");
    EXPECT_EQ(classification::LimitedFlagText(rtl::Variant(5)), "используется");
    TPeriodicBudgCode20KbkForm& list = OpenList();
    // The display text belongs to the current record, so the data set must stand on the code
    // before the field is read. Code 60001 has the flag set; 60003 has none and shows a blank.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(60001)));
    EXPECT_EQ(list.cdsLIMITED_FLAG->DisplayText(), "используется");
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(60003)));
    EXPECT_EQ(list.cdsLIMITED_FLAG->DisplayText(), "");
}

TEST_F(KbkTest, TheManualFillRightOrParameterDecidesCreatingAndDeleting)
{
    // Filling by hand is allowed when the right is granted or when the parameter is "0". Without
    // the right, a parameter that is not set and a parameter of "1" both refuse it.
    struct Case {
        bool Right;
        const char* Param; // nullptr: not set
        bool Allowed;
    } cases[] = {{true, nullptr, true}, {false, "0", true}, {false, nullptr, false}, {false, "1", false}};
    for (const Case& c : cases) {
        // Clears what the previous case set. Otherwise the third case, which expects the parameter
        // to be missing, would inherit the "0" of the second and be allowed.
        deskpack::SysDM().Reset();
        deskpack::SysDM().SetSysRight(kManualFillRight, c.Right);
        // When the case has no value, an unrelated parameter is set instead, so the parameters are
        // not empty but this name is still not among them.
        if (c.Param)
            deskpack::SysDM().SetSysParam(kManualFillRight, c.Param);
        else
            deskpack::SysDM().SetSysParam("unrelated", "1");
        // The general right is granted in all four cases. The last two are refused all the same,
        // so it does not stand in for the manual-fill right.
        deskpack::SysDM().SetSysRight("References.All", true);
        TPeriodicBudgCode20KbkForm& list = OpenList();
        // Access is a bit mask, so creating and deleting are tested as separate bits. Both follow
        // the same decision.
        EXPECT_EQ((list.Access() & deskpack::laCreate) != 0, c.Allowed) << c.Right << (c.Param ? c.Param : "-");
        EXPECT_EQ((list.Access() & deskpack::laDelete) != 0, c.Allowed);
        // The record asks for Edit, but without permission the card opens for viewing, with its
        // flag box and line editing disabled.
        TPeriodicBudgCode20KbkDocumentForm& card = OpenCard(StoredForEdit("KBK_EXP_BUDGET", 60001));
        EXPECT_EQ(card.AutoLineNames(), !c.Allowed);
        EXPECT_EQ(card.cmbLimitedFlag->Enabled(), c.Allowed);
        EXPECT_EQ(card.fr_Lines->EditEnabled(), c.Allowed);
        EXPECT_EQ(card.CurMode(), c.Allowed ? deskpack::cmEdit : deskpack::cmView);
        xml::Document line;
        line.loadXML("<L DocAction=\"Edit\"/>");
        xml::Element element = line.documentElement();
        // For a line being edited, the card passes its restriction on through the LIMITED_EDIT
        // attribute, "1" when filling by hand is not allowed. An absent attribute reads as an
        // empty string.
        card.PrepareLineXML(element);
        EXPECT_EQ(element.getAttribute("LIMITED_EDIT"), c.Allowed ? "" : "1");
    }
}

TEST_F(KbkTest, TwoMarkedLinesOfOneCodeGoOnceInMarkOrderWithTheirVersion)
{
    TPeriodicBudgCode20KbkForm& list = OpenList();
    std::vector<std::int64_t> rows;
    // Marks three rows of two codes in the order 60003, 60001, 60003. The search restarts from the
    // first row for each entry.
    for (std::int64_t id : {60003, 60001, 60003}) { // 60003 has three lines
        list.cds->First();
        while (!list.cds->Eof()) {
            // A row that is already marked is skipped, so the second pass for 60003 marks another
            // of its lines and not the same row twice.
            if (list.cds->FieldByName("ID").AsString() == std::to_string(id) &&
                !list.Grid->SelectedRows().Contains(list.cds->GetRowID())) {
                list.Grid->SelectedRows().Add(list.cds->GetRowID());
                break;
            }
            list.cds->Next();
        }
    }
    // The question comes up while the action runs, so its answer has to be queued before the
    // button is pressed.
    ExpectMessage(classification::SFillCaptionQuery, vcl::IDYES);
    Press(list, "actFillCaption");
    const std::vector<std::string> tasks = RequestsTo("TASK");
    ASSERT_FALSE(tasks.empty());
    // Three marks become two items: the repeated 60003 is dropped and keeps the place of its first
    // mark. Version 1 is the one the list had loaded; the stored record has moved to 2 after the
    // task.
    EXPECT_THAT(TaskKeys(tasks.back()), ElementsAre("60003/1", "60001/1"));
    EXPECT_EQ(server.AppServer().FindRecord("KBK_EXP_BUDGET", 60003)->Version, 2);
    EXPECT_GE(RequestsTo("KBK_EXP_BUDGET", "load").size(), 2u) << "the rows are fetched again";
}

TEST_F(KbkTest, PresetIncomeFilterFillsTheIncomeFrameFromADocument)
{
    // A code of zeros only and an empty code must leave the frame as it was; a real code must be
    // filled in.
    struct Case {
        const char* Code;
        bool Preset;
    } cases[] = {{"00000000000000000000", false}, {"18210102010011000110", true}, {"", false}};
    for (const Case& c : cases) {
        std::string params = "PROFILE_NAME=KBK_INC_BUDGET,FROM_DOCUMENT=1";
        rtl::AddCallParam(params, "KD_CODE", c.Code);
        com::ComPtr<host::IReference> ref = OpenReference("KBK_INC_BUDGET", params);
        auto& list = dynamic_cast<TPeriodicBudgCode20KbkForm&>(WindowOf(ref.Get()));
        // The box is checked beforehand so that the effect can be seen either way: a preset code
        // clears it, while a zero or empty code leaves it checked.
        list.fr_IncBudgetCodesFilter->chkKD->SetChecked(true);
        list.PresetIncomeFilter(rtl::TCallParams(params));
        EXPECT_EQ(rtl::VarToStr(list.fr_IncBudgetCodesFilter->edtKD->KeyValue()), c.Preset ? c.Code : "") << c.Code;
        EXPECT_EQ(list.fr_IncBudgetCodesFilter->chkKD->Checked(), !c.Preset);
        // The last load proves that the preset reached the server and not just the edit. Without a
        // preset the parameter is sent empty.
        EXPECT_EQ(LoadParam(RequestsTo("KBK_INC_BUDGET", "load").back(), "KD_CODE"), c.Preset ? c.Code : "");
    }
}

// ---- the card -----------------------------------------------------------------------------------------

class KbkCardTest : public KbkTest {
protected:
    // Sets the parameter to "0", which allows filling by hand without the right. Cards in these
    // tests therefore open editable, and new lines can be added.
    KbkCardTest() { deskpack::SysDM().SetSysParam(kManualFillRight, "0"); }
};

TEST_F(KbkCardTest, ZeroCodesAreRefused)
{
    // Null counts as zero, and so does a string of zeros of any length used here. In "0.00" the
    // dot is a character other than zero, so it is not a zero code.
    struct Case {
        const char* Value;
        bool Zero;
    } cases[] = {{nullptr, true}, {"000", true}, {"0.00", false}, {"010", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(classification::IsZeroCode(c.Value ? rtl::Variant(c.Value) : rtl::Variant::Null()), c.Zero)
            << (c.Value ? c.Value : "null");
    }
    TPeriodicBudgCode20KbkDocumentForm& card = OpenCard("<KBK_EXP_BUDGET DocAction=\"Insert\"/>");
    EXPECT_EQ(card.CodeFieldList(), "KADMR_CODE,KFSR_CODE,KCSR_CODE,KVR_CODE");
    // The fields are checked in the order of CodeFieldList. KADMR_CODE "010" passes, KFSR_CODE
    // "0000" is the first zero code and is named in the message, although the two codes after it
    // are still unset.
    SetCode(card, "KADMR_CODE", "010");
    SetCode(card, "KFSR_CODE", "0000");
    try {
        // With false the message speaks of the record; the button for new lines gives a similar
        // text about lines. The text is compared exactly, which is why the exception is caught by
        // hand.
        card.CheckZeroCodes(false);
        ADD_FAILURE() << "a zero code";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Запрещено создавать запись справочника с нулевым Раздел, подраздел");
    }
    // A new line is refused before its card opens.
    ExpectMessage("Запрещено создавать строки с нулевым Раздел, подраздел");
    Press(*card.fr_Lines, "NewAction");
    EXPECT_EQ(card.strLines->GetRecordCount(), 0);
    ExpectMessage("Запрещено создавать запись справочника с нулевым Раздел, подраздел");
    // OKClick reports the refusal by a message and a false result, and the insert request must not
    // have been sent.
    EXPECT_FALSE(card.OKClick());
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
}

TEST_F(KbkCardTest, NewLinesAreNamedFromTheCodesComponents)
{
    TPeriodicBudgCode20KbkDocumentForm& card = OpenCard("<KBK_EXP_BUDGET DocAction=\"Insert\"/>");
    SetCode(card, "KADMR_CODE", "010");
    SetCode(card, "KFSR_CODE", "0901");
    SetCode(card, "KCSR_CODE", "0110100000");
    SetCode(card, "KVR_CODE", "100");
    // Builds a new line element on each call and lets the card fill it from the codes it holds at
    // that moment, so the same helper can be used again after the codes change.
    const auto prepared = [&] {
        xml::Document d;
        d.loadXML("<L DocAction=\"Insert\"/>");
        xml::Element e = d.documentElement();
        card.PrepareLineXML(e);
        return std::make_pair(e.getAttribute("DESCRIPTION"), e.getAttribute("CAPTION"));
    };
    EXPECT_EQ(prepared().first, "Государственная программа «Развитие здра Расходы на выплаты персоналу")
        << "the short names of KCSR and KVR";
    // The four parts are joined with dots even when they are empty, so no names at all still give
    // three dots.
    EXPECT_EQ(classification::ExpenseKbkCaption(false, "", "", "", ""), "...");
    EXPECT_EQ(classification::ExpenseKbkCaption(false, "А", "Б", "В", "Г"), "А.Б.В.Г");
    // Codes no classifier holds: the short name is a blank only, dropped.
    SetCode(card, "KCSR_CODE", "7777777777");
    SetCode(card, "KVR_CODE", "777");
    EXPECT_EQ(prepared().first, "");
}

TEST_F(KbkCardTest, TheLongExpenseNameAndTheCaptionFollowTheParameters)
{
    // This parameter switches the line name from the two short names to all four components joined
    // with dots.
    deskpack::SysDM().SetSysParam(classification::FullNameLineParam, "1");
    TPeriodicBudgCode20KbkDocumentForm& card = OpenCard("<KBK_EXP_BUDGET DocAction=\"Insert\"/>");
    SetCode(card, "KADMR_CODE", "010");
    SetCode(card, "KFSR_CODE", "0901");
    SetCode(card, "KCSR_CODE", "0110100000");
    SetCode(card, "KVR_CODE", "100");
    xml::Document d;
    d.loadXML("<L DocAction=\"Insert\"/>");
    xml::Element e = d.documentElement();
    card.PrepareLineXML(e);
    const std::string name = "Министерство здравоохранения.Стационарная медицинская помощь."
                             "Государственная программа «Развитие здра.Расходы на выплаты персоналу";
    EXPECT_EQ(e.getAttribute("DESCRIPTION"), name);
    EXPECT_EQ(e.getAttribute("CAPTION"), name) << "shorter than 254";

    // The long-name parameter is still on, so the name is again built from four parts. This second
    // parameter stops the caption from being filled.
    deskpack::SysDM().SetSysParam(classification::FillShortNameParam, "1");
    TPeriodicBudgCode20KbkDocumentForm& other = OpenCard("<KBK_EXP_BUDGET DocAction=\"Insert\"/>");
    // Only the last component is set. The first three are empty and leave their dots, which gives
    // "..." in front of the one name.
    SetCode(other, "KVR_CODE", "100");
    xml::Document d2;
    d2.loadXML("<L DocAction=\"Insert\"/>");
    xml::Element e2 = d2.documentElement();
    other.PrepareLineXML(e2);
    EXPECT_EQ(e2.getAttribute("DESCRIPTION"), "...Расходы на выплаты персоналу");
    EXPECT_EQ(e2.getAttribute("CAPTION"), "") << "only with the parameter at 0";
}

TEST_F(KbkCardTest, ALongIncomeNameIsCutForTheCaptionAndAMissingOneRefused)
{
    TPeriodicBudgCode20KbkDocumentForm& card = OpenCard("<KBK_INC_BUDGET DocAction=\"Insert\"/>", "KBK_INC_BUDGET");
    EXPECT_EQ(card.BookCaption(), "Наименования кодов доходов");
    SetCode(card, "KADMD_CODE", "182");
    SetCode(card, "KD_CODE", "18210102010011000110");
    xml::Document d;
    d.loadXML("<L DocAction=\"Insert\"/>");
    xml::Element e = d.documentElement();
    card.PrepareLineXML(e);
    EXPECT_EQ(e.getAttribute("DESCRIPTION"),
              "Налог на доходы физических лиц с доходов, источником которых является налоговый агент");
    // A name of 300 characters, added on the server: the income names are
    // read anew for each line.
    std::string longName;
    // Thirty pieces of 9 characters and 5 more make 275, which is over the 254 that fit into the
    // caption. The description keeps the whole text and the caption loses the last 21.
    for (int i = 0; i < 30; ++i)
        longName += "Доходы д ";
    longName += "конец";
    pugi::xml_document kd;
    pugi::xml_node row = kd.append_child("ROW");
    row.append_attribute("CODE").set_value("18210102010011000111");
    row.append_attribute("CAPTION").set_value("Длинное");
    row.append_attribute("DESCRIPTION").set_value(longName.c_str());
    server.AppServer().InsertRecord("KD", row);
    SetCode(card, "KD_CODE", "18210102010011000111");
    xml::Document d3;
    d3.loadXML("<L DocAction=\"Insert\"/>");
    xml::Element e3 = d3.documentElement();
    card.PrepareLineXML(e3);
    EXPECT_EQ(e3.getAttribute("DESCRIPTION"), longName);
    EXPECT_EQ(e3.getAttribute("CAPTION"), rtl::Copy(longName, 1, 254));
    EXPECT_EQ(rtl::Length(e3.getAttribute("CAPTION")), 254);

    SetCode(card, "KD_CODE", "18210503010011000110"); // a code without a name
    xml::Document d2;
    d2.loadXML("<L DocAction=\"Insert\"/>");
    xml::Element e2 = d2.documentElement();
    // The exception text is compared exactly, so it is caught here. ADD_FAILURE marks the test as
    // failed if the call returns normally.
    try {
        card.PrepareLineXML(e2);
        ADD_FAILURE() << "no match";
    } catch (const std::exception& ex) {
        EXPECT_STREQ(ex.what(), "Не найдено соответствие кодов в справочнике \"Наименования кодов доходов\"");
    }
    // A line is added so that saving is refused for the missing name and not for a missing
    // history. The same text now arrives as a message and not as an exception.
    AddLine(card);
    ExpectMessage("Не найдено соответствие кодов в справочнике \"Наименования кодов доходов\"");
    EXPECT_FALSE(card.OKClick());
}

TEST_F(KbkCardTest, ACodeNeedsAHistoryLine)
{
    TPeriodicBudgCode20KbkDocumentForm& card = OpenCard("<KBK_SRC_BUDGET DocAction=\"Insert\"/>", "KBK_SRC_BUDGET");
    SetCode(card, "KADMI_CODE", "092");
    SetCode(card, "KI_CODE", "01020000020000710");
    // Both codes are filled, so the refusal comes from the missing history line. The single insert
    // request at the end shows that this first attempt sent nothing.
    ExpectMessage(classification::SNoApprovedLine);
    EXPECT_FALSE(card.OKClick());
    AddLine(card); // not approved: still enough
    ASSERT_TRUE(card.OKClick());
    EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), 1u);
}

TEST_F(KbkCardTest, ChangingACoordinateAsksBeforeTheHistoryGoes)
{
    TPeriodicBudgCode20KbkDocumentForm& card = OpenCard("<KBK_EXP_BUDGET DocAction=\"Insert\"/>");
    SetCode(card, "KVR_CODE", "100"); // no lines: no question
    EXPECT_TRUE(Messages().empty());
    AddLine(card);
    SetCode(card, "KVR_CODE", "100"); // the same value
    EXPECT_TRUE(Messages().empty());

    // Answering No restores both sides: the line stays and the field goes back from "244" to
    // "100".
    ExpectMessage("Изменилость поле Вид расходов. Строки истории будут очищены. Продолжить?", vcl::IDNO);
    SetCode(card, "KVR_CODE", "244");
    EXPECT_EQ(card.strLines->GetRecordCount(), 1);
    EXPECT_EQ(card.cds_Doc_->FieldByName("KVR_CODE").AsString(), "100") << "No brings the old value back";

    // A zero code has its own question, because lines may not exist under it. Refusing brings
    // "100" back again, so the next change starts from the same state.
    ExpectMessage("Запрещено создавать строки с нулевым Вид расходов. Строки будут удалены. Продолжить?", vcl::IDNO);
    SetCode(card, "KVR_CODE", "000");
    EXPECT_EQ(card.cds_Doc_->FieldByName("KVR_CODE").AsString(), "100");

    // Yes lets the new value stand and removes the lines that belonged to the old code.
    ExpectMessage("Изменилость поле Вид расходов. Строки истории будут очищены. Продолжить?", vcl::IDYES);
    SetCode(card, "KVR_CODE", "244");
    EXPECT_EQ(card.strLines->GetRecordCount(), 0);
    EXPECT_EQ(card.cds_Doc_->FieldByName("KVR_CODE").AsString(), "244");
}

TEST_F(KbkCardTest, AnExistingCodeKeepsItsCoordinatesAndItsMark)
{
    TPeriodicBudgCode20KbkDocumentForm& card = OpenCard(StoredForEdit("KBK_EXP_BUDGET", 60001));
    // The coordinates of a stored code are read-only, while those of a new card further down can
    // be edited.
    EXPECT_TRUE(card.CoordinateForm->EditOf("KCSR_CODE")->ReadOnly());
    EXPECT_EQ(card.cmbLimitedFlag->ItemIndex(), 1);
    EXPECT_TRUE(card.cmbLimitedFlag->Visible());
    EXPECT_THAT(card.CoordinateForm->EditOf("KCSR_CODE")->RefParams(), HasSubstr("UNAPPROVED=0"));
    // The handler is called by hand after the index is set, so that the choice reaches the record.
    // Index 0 is then saved as the flag "0".
    card.cmbLimitedFlag->SetItemIndex(0);
    card.cmbLimitedFlagChange(nullptr);
    ASSERT_TRUE(card.OKClick());
    EXPECT_EQ(testsupport::RecordAttr(RequestsTo("REFERENCE", "update").back(), "LIMITED_FLAG"), "0");

    TPeriodicBudgCode20KbkDocumentForm& fresh = OpenCard("<KBK_EXP_BUDGET DocAction=\"Insert\"/>");
    EXPECT_EQ(fresh.cds_Doc_LIMITED_FLAG->AsString(), "0");
    EXPECT_FALSE(fresh.CoordinateForm->EditOf("KCSR_CODE")->ReadOnly());
    TPeriodicBudgCode20KbkDocumentForm& income = OpenCard("<KBK_INC_BUDGET DocAction=\"Insert\"/>", "KBK_INC_BUDGET");
    EXPECT_FALSE(income.cmbLimitedFlag->Visible());
}

} // namespace

namespace {

TEST_F(KbkCardTest, ACardSavedFromTheListFetchesTheRowsAgainSoEveryLineStays)
{
    TPeriodicBudgCode20KbkForm& list = OpenList();
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(60003))); // three lines
    // The number of loads before editing is kept so that a further load after saving can be told
    // apart from the one made on opening.
    const std::size_t loads = RequestsTo("KBK_EXP_BUDGET", "load").size();
    Press(list, "EditAction");
    // The card opened by the list is a child of the module, found under a name made from the
    // record ID.
    auto& card = dynamic_cast<TPeriodicBudgCode20KbkDocumentForm&>(
        WindowOf(testsupport::Child(module.Get(), TPeriodicBudgCode20KbkForm::EditChildName(60003)).Get()));
    card.cmbLimitedFlag->SetItemIndex(1);
    card.cmbLimitedFlagChange(nullptr);
    ASSERT_TRUE(card.OKClick());
    EXPECT_GT(RequestsTo("KBK_EXP_BUDGET", "load").size(), loads);
    int lines = 0;
    // The flag belongs to the code and not to one line, so after a single save it must show on all
    // three rows. The total of 60 shows that no row was lost or doubled.
    for (int i = 0; i < list.str->GetRecordCount(); ++i)
        if (list.str->GetAsString(i, "ID") == "60003") {
            ++lines;
            EXPECT_EQ(list.str->GetAsString(i, "LIMITED_FLAG"), "1");
        }
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(list.str->GetRecordCount(), 60);
}

} // namespace

namespace {

TEST_F(KbkTest, TheReferenceListsTheCachedStoreKeyedByCodeAndLineDates)
{
    com::ComPtr<host::IReference> ref = OpenReference("KBK_SRC_BUDGET", "PROFILE_NAME=KBK_SRC_BUDGET");
    auto& list = dynamic_cast<TPeriodicBudgCode20KbkForm&>(WindowOf(ref.Get()));
    // The two pointers are equal: the reference works on the shared store kept under the book's
    // name and does not load one of its own.
    EXPECT_EQ(list.str, deskpack::CacheManager.FindExisting("KBK_SRC_BUDGET"));
    EXPECT_EQ(list.str->Indexes(0).FieldNames(), "ID;BEGIN_DATE;END_DATE");
    EXPECT_EQ(list.str->KeyFields(), "ID;BEGIN_DATE;END_DATE");
    // The third book completes the numbering: kind 3 for the sources, sent to the server as MODE
    // 3.
    EXPECT_EQ(list.CodeKind(), 3);
    EXPECT_EQ(list.str->GetRecordCount(), 60) << "every line of the 30 codes";
    EXPECT_EQ(LoadParam(RequestsTo("KBK_SRC_BUDGET", "load").back(), "MODE"), "3");
    EXPECT_EQ(list.fr_SrcBudgetCodesFilter->edtKI->RefParams(), "MULTISELECT=1");
}

} // namespace
