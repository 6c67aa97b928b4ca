// The register of state services as a user works with it: the module's
// refusal while the exchange module is off, the local row filter with its
// whole-text and membership tests, the presets of the call parameters, the
// check-box cells and the payment-details layout.
#include "books/execution/StateServiceList_Form.h"

#include "tests/books/execution/OneTableBookSession.h"

#include "platform/com/ComBase.h"
#include "platform/deskpack/SysDM.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using execution::TStateServiceListForm;
using testsupport::TypeInto;

// The register is opened as a module or as a picker, its filter controls are set, and the codes of
// the rows left are compared with the expected ones. Filtering works on rows already loaded.
// Payment details are switched on before each test, and a test that needs another setting changes
// it before opening the list.
class StateServiceListTest : public onetable::TOneTableSession {
protected:
    void SetUp() override { Param("payment.details.module.enabled", "1"); }
    static void Param(const std::string& name, const std::string& value)
    {
        deskpack::SysDM().HasSysParam(name);
        deskpack::SysDM().SetSysParam(name, value);
    }
    TStateServiceListForm& Open(const std::string& params = {})
    {
        return OpenList<TStateServiceListForm>("STATESERVICE", params);
    }
    // The codes of the rows the list shows.
    static std::set<std::string> Shown(TStateServiceListForm& list)
    {
        std::set<std::string> codes;
        for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
            codes.insert(list.cdsCODE->AsString());
        return codes;
    }
    // Several keys go in as one comma-separated text; an empty text becomes Null, which means
    // nothing is chosen.
    static void Choose(deskpack::TReferenceEdit* edit, const std::string& keys)
    {
        edit->SetKeyValue(keys.empty() ? rtl::Variant::Null() : rtl::Variant(keys));
    }
};

TEST_F(StateServiceListTest, TheModuleOpensOnlyWhileTheExchangeModuleIsOnAndThePickerAlways)
{
    struct Case {
        const char* Value;
        bool Opens;
    };
    // An empty value counts as off, just like 0, while 2 counts as on: the test is not for exactly
    // 1.
    for (const Case& c : {Case{"0", false}, Case{"", false}, Case{"1", true}, Case{"2", true}}) {
        SCOPED_TRACE(c.Value);
        Param("gisgmp.module.enabled", c.Value);
        if (c.Opens) {
            EXPECT_EQ(Shown(Open()).size(), 12u);
        } else {
            // The message matters as well as the refusal, hence the catch. ADD_FAILURE records the
            // case in which nothing was thrown.
            try {
                OpenModule("STATESERVICE");
                ADD_FAILURE() << "the register opened";
            } catch (const std::exception& e) {
                EXPECT_THAT(e.what(), ::testing::HasSubstr("Модуль взаимодействия с ГИС ГМП не подключен"));
            }
            // Choosing a service from another card must work even with the exchange module off, so
            // the picker shows all 12 rows.
            auto& picker = OpenPicker<TStateServiceListForm>("STATESERVICE");
            EXPECT_EQ(Shown(picker).size(), 12u);
            // The picker is held by its own pointer, apart from the module, and is closed and
            // dropped before the general close.
            reference->Close();
            reference = nullptr;
        }
        kernel->CloseAll();
        module = nullptr;
    }
}

TEST_F(StateServiceListTest, EachFilterTestNarrowsTheLoadedRowsWithoutAskingTheServer)
{
    auto& list = Open();
    ASSERT_EQ(Shown(list).size(), 12u);
    // Taken after the rows have loaded. The same count at the end proves that neither applying nor
    // restoring a filter sent a request.
    const size_t before = Requests().size();
    struct Case {
        const char* What;
        std::function<void(TStateServiceListForm&)> Set;
        std::set<std::string> Codes;
    };
    // Typed text must equal the whole value, including case. Chosen keys are tested for
    // membership: "3,12" and "1,13" give sets without a common code, so key 1 does not catch 12 by
    // its first digit. Two boxes narrow together: 004, 005 and 012 are the codes found by both
    // single-box cases.
    const Case cases[] = {
        {"whole code", [](auto& l) { TypeInto(l, "edtCodeFlt", "004"); }, {"004"}},
        {"part of a code", [](auto& l) { TypeInto(l, "edtCodeFlt", "00"); }, {}},
        {"whole name", [](auto& l) { TypeInto(l, "edtCaptionFlt", "Плата за питание в школе"); }, {"010"}},
        {"first word of a name", [](auto& l) { TypeInto(l, "edtCaptionFlt", "Плата"); }, {}},
        {"name in other case", [](auto& l) { TypeInto(l, "edtCaptionFlt", "плата за питание в школе"); }, {}},
        {"chief administrators 3 and 12",
         [](auto& l) { Choose(l.edtMainAdminFlt, "3,12"); },
         {"002", "004", "009", "011"}},
        {"chief administrators 1 and 13",
         [](auto& l) { Choose(l.edtMainAdminFlt, "1,13"); },
         {"001", "005", "008", "012"}},
        {"administrator", [](auto& l) { Choose(l.edtAdminFlt, "4"); }, {"002", "005"}},
        {"receiver", [](auto& l) { Choose(l.edtRecName, "5,9"); }, {"001", "008", "009"}},
        {"supplier",
         [](auto& l) { TypeInto(l, "edtSupplierName", "УФНС России по Вологодской области"); },
         {"002", "005"}},
        {"receiver's account", [](auto& l) { Choose(l.edtRecAcc, "101"); }, {"001", "002", "004", "005"}},
        {"personal account", [](auto& l) { Choose(l.edtFaceAccount, "121"); }, {"001"}},
        {"state service asks for 1, not 2",
         [](auto& l) { l.cbIsStateService->SetChecked(true); },
         {"001", "004", "005", "007", "009", "012"}},
        {"traffic code", [](auto& l) { l.cbIsTrafficCode->SetChecked(true); }, {"002", "004", "005", "008", "012"}},
        {"portal", [](auto& l) { l.cbSendToRpguFlag->SetChecked(true); }, {"001", "005", "006", "008", "009"}},
        {"two boxes together",
         [](auto& l) {
             l.cbIsStateService->SetChecked(true);
             l.cbIsTrafficCode->SetChecked(true);
         },
         {"004", "005", "012"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Set(list);
        // Applies the values set in the controls, as the filter button would; the sender is not
        // needed.
        list.FilterControlClick(nullptr);
        EXPECT_EQ(Shown(list), c.Codes);
        // Clears the controls again. All cases share one list, so a leftover value would narrow
        // the next result.
        list.RestoreFilter();
        EXPECT_EQ(Shown(list).size(), 12u);
    }
    EXPECT_EQ(Requests().size(), before);
}

TEST_F(StateServiceListTest, CallParametersPresetTheTwoBoxes)
{
    struct Case {
        const char* Params;
        bool Traffic, State;
        size_t Rows;
    };
    // Only the value 1 ticks a box; 0 and "yes" leave it clear and the list whole. The row counts
    // agree with the filter cases above: 5 for the traffic code and 3 for both boxes.
    for (const Case& c :
         {Case{"IS_TRAFFIC_CODE=1", true, false, 5}, Case{"IS_TRAFFIC_CODE=0", false, false, 12},
          Case{"IS_STATESERVICE=1,IS_TRAFFIC_CODE=1", true, true, 3}, Case{"IS_STATESERVICE=yes", false, false, 12}}) {
        SCOPED_TRACE(c.Params);
        auto& list = Open(c.Params);
        EXPECT_EQ(list.cbIsTrafficCode->Checked(), c.Traffic);
        EXPECT_EQ(list.cbIsStateService->Checked(), c.State);
        EXPECT_FALSE(list.cbSendToRpguFlag->Checked());
        // No filter is applied by hand here: the presets must already be in force when the list
        // opens.
        EXPECT_EQ(Shown(list).size(), c.Rows);
        kernel->CloseAll();
        module = nullptr;
    }
}

TEST_F(StateServiceListTest, CheckBoxCellsTickAnyValueButZero)
{
    auto& list = Open();
    auto& column = list.Grid->ColumnByName("IS_STATESERVICE");
    struct Case {
        const char* Code;
        grid::TCheckBoxState State;
    };
    // Row 011 is ticked here, yet the state service filter does not find it: the cell accepts any
    // value except zero, while the filter asks for exactly 1.
    for (const Case& c : {Case{"001", grid::TCheckBoxState::cbChecked}, Case{"011", grid::TCheckBoxState::cbChecked},
                          Case{"002", grid::TCheckBoxState::cbUnchecked}}) {
        SCOPED_TRACE(c.Code);
        ASSERT_TRUE(list.cds->Locate("CODE", rtl::Variant(c.Code)));
        // The grid row is found through the dataset's current record, so the Locate above has to
        // succeed first.
        EXPECT_EQ(list.Grid->CellParams(list.Grid->RowOfID(list.cds->GetRowID()), column).CheckState, c.State);
    }
    EXPECT_THAT(list.Grid->FooterText(list.Grid->ColumnByName("CAPTION")), ::testing::HasSubstr("12"));
    // The loop left the dataset on row 002, so it is moved before the description is read.
    ASSERT_TRUE(list.cds->Locate("CODE", rtl::Variant("001")));
    EXPECT_EQ(list.cdsMainAdminDescription->AsString(), "Департамент финансов Вологодской области");
}

TEST_F(StateServiceListTest, WithoutPaymentDetailsTheirFiltersHideButStillFilter)
{
    struct Case {
        const char* Value;
        bool Details;
    };
    // Here just the value 1 shows the details; an empty value and 2 hide them, unlike on the
    // service card.
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"", false}, Case{"2", false}}) {
        SCOPED_TRACE(c.Value);
        Param("payment.details.module.enabled", c.Value);
        auto& list = Open();
        // A hidden panel keeps its position and size, so these numbers serve both layouts.
        const int detailsTop = list.pnlPaymentDetailsFilter->Top();
        const int detailsHeight = list.pnlPaymentDetailsFilter->Height();
        EXPECT_EQ(list.pnlPaymentDetailsFilter->Visible(), c.Details);
        EXPECT_EQ(list.cbSendToRpguFlag->Visible(), c.Details);
        // When the details are hidden, the check boxes move up into their place and the whole
        // filter panel, 220 high with details, shrinks by the same height.
        EXPECT_EQ(list.pnlCheckboxes->Top(), c.Details ? detailsTop + detailsHeight : detailsTop);
        EXPECT_EQ(list.pnl_StdListFilter->Height(), c.Details ? 220 : 220 - detailsHeight);
        EXPECT_NE(list.Grid->Columns().FindColumn("SEND_TO_RPGU_FLAG"), nullptr);
        // The box is set from code although the user cannot see it. The filter still obeys it and
        // leaves 5 rows, as many as in the portal case above.
        list.cbSendToRpguFlag->SetChecked(true);
        list.FilterControlClick(nullptr);
        EXPECT_EQ(Shown(list).size(), 5u);
        kernel->CloseAll();
        module = nullptr;
    }
}

} // namespace
