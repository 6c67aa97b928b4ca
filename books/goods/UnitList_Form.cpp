/*
 * Shows the units of measure in a list that can be narrowed by unit group. The constructor makes a
 * row filter that calls back into cdsFilterRecord, Init installs it ahead of the base
 * initialization, and a change in the group editor triggers filtering. FormShow hides the group
 * parts outside full planning, and CheckActionsEnabled sets the actions by the current row's ID.
 */
#include "books/goods/UnitList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/PlanningUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"

namespace goods {

nucpack::TNDataStore& UnitStore()
{
    return product::ClientDM().Units();
}

bool IsOwnUnitRecord(std::int64_t ID)
{
    // Integer division drops the last nine digits. With prefix 12, ID 12000000345 gives 12 and is
    // own, while 13000000001 gives 13 and is not.
    return ID / 1000000000 == deskpack::SysDM().InstallationPrefix();
}

// Passes the filter call on to the list. It holds a plain reference, so it must not be used after
// the form is gone.
class TUnitListForm::TRowFilter : public deskpack::TFilter {
public:
    explicit TRowFilter(TUnitListForm& List) : FList(List) {}
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override
    {
        FList.cdsFilterRecord(Store, Row, Accept);
    }

private:
    TUnitListForm& FList;
};

TUnitListForm::TUnitListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("UnitListForm");
    SetCaption(SUnitListCaption);
    cds->SetDataStore(&UnitStore());
    product::TClientDM& dm = product::ClientDM();
    // The returned store is not used here; the editor below fetches it again.
    dm.UnitGroups();
    using deskpack::Field;
    AddFields({
        Field(cdsID, "ID", "Ключ").Hidden(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        Field(cdsNAME, "NAME", "Наименование"),
        Field(cdsCAPTION, "CAPTION", "Описание"),
        Field(cdsUNITGROUP_ID, "UNITGROUP_ID", "Группа").Hidden().NoColumn(),
        deskpack::Lookup(cdsUnitGroupName, "UnitGroupName", "Группа", "UNITGROUP_ID", nullptr, "CAPTION"),
        Field(cdsOKEI, "OKEI", "Код ОКЕИ"),
    });
    cdsNAME->SetDisplayWidth(133);
    cdsCAPTION->SetDisplayWidth(341);
    cdsUnitGroupName->SetDisplayWidth(150);
    // Saved because CheckActionsEnabled replaces the hint on rows of other installations and needs
    // the original to restore it.
    FEditHint = EditAction->Hint();
    // Copying a unit is not offered.
    KeepActionsOff({CopyAction}, true);

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edtGroup = ui.RefEdit("edtGroup", {"lblGroup", "Группа единиц измерения:", &lblGroup},
                          {.RefName = "UNIT_GROUP",
                           .KeyField = "ID",
                           .ResultField = "CAPTION",
                           .RefParams = "MULTISELECT=1",
                           .LookupStore = &dm.UnitGroups()});
    edtGroup->OnChange = deskpack::Bind(this, &TUnitListForm::edtGroupClick);
    FRowFilter = std::make_unique<TRowFilter>(*this);
}

TUnitListForm::~TUnitListForm()
{
    // Detached before it is destroyed, so the base class, whose destructor runs later, is not left
    // with a dangling pointer.
    SetOwnRowFilter(nullptr);
    FRowFilter.reset();
}

void TUnitListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                         bool SelectMode)
{
    // The lookup field was declared with a null data set and gets it here. This, the client object
    // and the filter are set before the base Init, which may already need them.
    cdsUnitGroupName->SetLookupDataSet(&product::ClientDM().cds_UnitGroup_());
    edtGroup->SetClientObject(Obj);
    SetOwnRowFilter(FRowFilter.get());
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
}

void TUnitListForm::GetFormParams(rtl::TStringList& List)
{
    // The base saves the filter panel's controls, "edtGroup" among them.
    TStdListForm::GetFormParams(List);
}

void TUnitListForm::SetFormParams(const rtl::TStringList& List)
{
    TStdListForm::SetFormParams(List);
}

void TUnitListForm::cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // A row refused earlier stays refused; this filter can only narrow the result.
    if (!Accept)
        return;
    const int field = Store.GetFieldIndex("UNITGROUP_ID");
    // A store without the field gives an empty group instead of reading a negative index.
    const std::string group = field < 0 ? std::string() : Store.HandleAsString(Store.HandleOf(Row), field);
    const rtl::Variant& groups = edtGroup->KeyValue();
    // No key means no restriction by group. With the key "3,7" a unit of group 7 stays and one of
    // group 5 is refused.
    if (!rtl::VarIsNull(groups) && !rtl::VarIsClear(groups) && !deskpack::IsInCommaList(rtl::VarToStr(groups), group)) {
        Accept = false;
        return;
    }
    // Applies whatever was chosen, so units of the hidden group stay out even if the key lists it.
    if (group == std::to_string(HiddenUnitGroupID))
        Accept = false;
}

void TUnitListForm::edtGroupClick(vcl::TObject*)
{
    // A change made while the data set is closed triggers no filtering.
    if (cds->Active())
        FilterControlClick(edtGroup);
}

void TUnitListForm::FormShow(vcl::TObject* Sender)
{
    TStdListForm::FormShow(Sender);
    const bool full = frame::IsPlanningFull();
    act_RestoreFilter->SetVisible(full);
    FilterPnlAction->SetVisible(full);
    pnl_StdListFilter->SetVisible(full);
    // The column is looked up by field name and skipped if the grid has none.
    if (grid::TGridColumn* column = Grid->Columns().FindColumn("UnitGroupName"))
        column->SetVisible(full);
}

void TUnitListForm::CheckActionsEnabled()
{
    // The base goes first because the lines below overwrite its states for editing and deleting.
    TStdListForm::CheckActionsEnabled();
    const bool hasRow = cds->Active() && !cds->IsEmpty();
    const std::int64_t id = hasRow ? cdsID->AsLargeInt() : 0;
    // Units of other installations can still be opened; only the hint changes here, and the card
    // switches itself to view mode.
    EditAction->SetEnabled(hasRow && id > 0);
    EditAction->SetHint(hasRow && !IsOwnUnitRecord(id) ? std::string(SUnitViewHint) : FEditHint);
    // Reads EditAction's state, so it must come after that state is set. An own row is not enough:
    // the right to delete is needed too.
    DeleteAction->SetEnabled(hasRow && IsOwnUnitRecord(id) && CanDelete() && EditAction->Enabled());
}

KADREF_REGISTER_OBJECT_CLASS(TUnitModule);
KADREF_REGISTER_OBJECT_CLASS(TUnitReference);

} // namespace goods
