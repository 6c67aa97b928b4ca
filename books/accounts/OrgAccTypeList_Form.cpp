/*
 * Shows the organization account types and, for a caller that passes disabled ones, hides them and
 * refuses their choice. Init keeps the caller's list in two forms: as given, for the wording of
 * the refusal, and framed, for the lookup. The row filter, the state of the select action and the
 * choice itself then share one test, IsDisabled. The choice tests marked rows again before it
 * hands over to SelectRecord.
 */
#include "books/accounts/OrgAccTypeList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/controls/Qzutils.h"
#include "platform/deskpack/StdDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/UserAgent.h"

#include <vector>

namespace accounts {

nucpack::TNDataStore& OrgAccTypeStore()
{
    return deskpack::StdDM().OrgAccType();
}

namespace {

// The two lists callers pass, and the types their refusal names.
constexpr const char* FinOrganDisabled = "1,4,6,7";
constexpr const char* FinOrganAllowed = "2,3,5";
constexpr const char* TreasuryDisabled = "2,3,4,6,7,8,9";
constexpr const char* TreasuryAllowed = "1 и/или 5";

// An ID that is not a number comes back as -1, so the row stays shown unless the disabled list
// itself holds -1.
std::int64_t RowType(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row, int Field)
{
    std::int64_t id = 0;
    return nucpack::nd::ParseInt64(rtl::Trim(Store.HandleAsString(Row, Field)), id) ? id : -1;
}

} // namespace

TOrgAccTypeListForm::TOrgAccTypeListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("OrgAccTypeListForm");
    SetCaption("Типы счетов организаций");
    cds->SetDataStore(&OrgAccTypeStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Номер").SortedUp(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden().NoColumn(),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование").Size(100),
    });
    cds->SetIndexFields("ID");
    // Types are numbered by hand: no new record from the list, no copy.
    KeepActionsOff({CopyAction}, false);
    KeepActionsOff({NewAction}, true);
    cds->AfterScroll = deskpack::Bind(this, &TOrgAccTypeListForm::cdsAfterScroll);
    SelectAction->OnExecute = deskpack::BindShowingErrors(this, &TOrgAccTypeListForm::SelectActionExecute);
    FRowFilter = std::make_unique<deskpack::TMethodFilter<TOrgAccTypeListForm>>(*this, &TOrgAccTypeListForm::cdsFilter);
}

TOrgAccTypeListForm::~TOrgAccTypeListForm()
{
    // Init hands the list a bare pointer to the filter, so the filter is taken off before it is
    // destroyed.
    SetOwnRowFilter(nullptr);
    FRowFilter.reset();
}

void TOrgAccTypeListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                               bool SelectMode)
{
    const rtl::TCallParams params(Params);
    FDisabledList = rtl::Trim(params.Value("DISABLED_LIST"));
    FDisabledFramed = deskpack::FrameCommaList(FDisabledList);
    // The disabled list and the filter are both in place before the base Init runs, so rows that
    // appear during it are already tested.
    SetOwnRowFilter(FRowFilter.get());
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
}

bool TOrgAccTypeListForm::IsDisabled(std::int64_t TypeID) const
{
    return !FDisabledList.empty() && deskpack::IsInFramedList(FDisabledFramed, TypeID);
}

std::string TOrgAccTypeListForm::AllowedTypesText() const
{
    // The whole text is compared, not the set of types: "1,4,6,7" gets the fixed wording, while
    // "1,4,7,6" goes on to the list built from the shown rows.
    if (FDisabledList == FinOrganDisabled)
        return FinOrganAllowed;
    if (FDisabledList == TreasuryDisabled)
        return TreasuryAllowed;
    std::string shown;
    nucpack::TNDataStore* store = cds->DataStore();
    if (!store || !cds->Active())
        return shown;
    // The rows are read through the data set, where cdsFilter has already hidden the disabled
    // types, so shown types 2, 3 and 5 give "2,3,5".
    const int idField = nucpack::FieldIndexOrRaise(*store, "ID");
    for (int i = 0; i < cds->RecordCount(); ++i) {
        if (!shown.empty())
            shown += ',';
        shown += std::to_string(RowType(*store, cds->HandleAt(i), idField));
    }
    return shown;
}

void TOrgAccTypeListForm::cdsFilter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // Accept is left as it came unless the type is disabled, so this filter can refuse a row but
    // never brings one back.
    if (FDisabledList.empty())
        return;
    const int idField = nucpack::FieldIndexOrRaise(Store, "ID");
    if (IsDisabled(RowType(Store, Store.HandleOf(Row), idField)))
        Accept = false;
}

void TOrgAccTypeListForm::cdsAfterScroll(nucpack::TNDataSet*)
{
    if (!SelectMode())
        return;
    const bool hasRow = cds->Active() && !cds->IsEmpty();
    // An empty list has no current type to test, so hasRow is asked before the ID is read.
    SelectAction->SetEnabled(!RefReadOnly() && hasRow && !IsDisabled(cdsID->AsLargeInt()));
}

void TOrgAccTypeListForm::SelectActionExecute(vcl::TObject*)
{
    if (RefReadOnly()) {
        SelectAction->SetEnabled(false);
        return;
    }
    // One disabled row among the marked ones stops the whole choice. A mark whose row is no longer
    // in the store is passed over. With no marks the loop is skipped and SelectRecord is called at
    // once.
    const std::vector<std::int64_t> marked = Grid->SelectedRows().Items();
    if (!marked.empty()) {
        nucpack::TNDataStore& store = *cds->DataStore();
        const int idField = nucpack::FieldIndexOrRaise(store, "ID");
        for (std::int64_t rowId : marked) {
            const nucpack::TNRowHandle h = store.HandleOfRowID(rowId);
            if (h == nucpack::NoRowHandle || !IsDisabled(RowType(store, h, idField)))
                continue;
            controls::Qzutils::MsgBox(SOrgAccTypeOnly + AllowedTypesText() + "!", Caption(),
                                      vcl::MB_ICONEXCLAMATION | vcl::MB_TASKMODAL);
            return;
        }
    }
    SelectRecord();
}

KADREF_REGISTER_OBJECT_CLASS(TOrgAccTypeModule);
KADREF_REGISTER_OBJECT_CLASS(TOrgAccTypeReference);

} // namespace accounts
