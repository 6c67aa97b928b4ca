/*
 * Lists the sources of assignment changes from one shared store, limited to the current budget
 * and, if chosen, to one type. Two separate filters judge the rows: the window's TRowFilter passes
 * each row to cdsFilterRecord, which reads the radio group, while the reference object creates a
 * TAssignSourceFilter, which goes by its parameter text. Init adds the profile columns once and
 * installs the row filter before the base method runs; the destructor takes the filter off again.
 */
#include "books/execution/AssignSourceList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/Budget_dm.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

namespace {

// Reads the value as text and parses it. A field the store lacks, or text that is not a number,
// gives Default, which the caller picks to suit its test: -1 for a type, for instance, equals none
// of 0 to 2.
std::int64_t RowNumber(nucpack::TNDataStore& Store, int Row, const char* Field, std::int64_t Default)
{
    const int field = Store.GetFieldIndex(Field);
    std::int64_t value = Default;
    if (field < 0 || !nucpack::nd::ParseInt64(rtl::Trim(Store.HandleAsString(Store.HandleOf(Row), field)), value))
        value = Default;
    return value;
}

} // namespace

nucpack::TNDataStore& AssignSourceStore()
{
    return product::ClientDM().Store("AssignSource",
                                     deskpack::TableStore("ASSIGN_SOURCE", {{"BUDGET_ID", nucpack::ftLargeint},
                                                                            {"DESCRIPTION", nucpack::ftString, 2000},
                                                                            {"CODE", nucpack::ftString, 20},
                                                                            {"AS_TYPE", nucpack::ftLargeint}}));
}

// ---- the filter

void TAssignSourceFilter::Restore(const std::string& Params)
{
    // Starts from no limit, and only NEED_BUDGET=1 sets one; a missing entry, a 0 or unreadable
    // text leaves -1. The current budget is read once here, so a later change of budget does not
    // reach this filter until Restore runs again.
    BudgetID = -1;
    std::int64_t needBudget = -1;
    try {
        const rtl::TStringList items = rtl::ParseCallParams(Params);
        if (!nucpack::nd::ParseInt64(rtl::Trim(items.Values("NEED_BUDGET")), needBudget))
            needBudget = -1;
    } catch (const rtl::Exception&) {
        needBudget = -1; // not parameter text: no limit
    }
    if (needBudget == 1)
        BudgetID = deskpack::SysDM().CurrentBudgetID();
}

void TAssignSourceFilter::Filter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // Without a limit Accept is left as it came. With one, a row that has no readable budget
    // counts as budget 0.
    if (BudgetID != -1)
        Accept = RowNumber(Store, Row, "BUDGET_ID", 0) == BudgetID;
}

// ---- the list

class TAssignSourceListForm::TRowFilter : public deskpack::TFilter {
public:
    explicit TRowFilter(TAssignSourceListForm& List) : FList(List) {}
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override
    {
        FList.cdsFilterRecord(Store, Row, Accept);
    }

private:
    // The list owns the filter through FRowFilter, so the list outlives this reference.
    TAssignSourceListForm& FList;
};

TAssignSourceListForm::TAssignSourceListForm(vcl::TComponent* AOwner) : TAssignSourceListForm(AOwner, "Описание")
{
    // The delegated constructor builds the window with the given label but sets no name, so the
    // name is set here.
    SetName("AssignSourceListForm");
}

TAssignSourceListForm::TAssignSourceListForm(vcl::TComponent* AOwner, const char* DescriptionLabel)
    : TStdListForm(AOwner)
{
    SetCaption("Источники изменения ассигнований и лимитов");
    cds->SetDataStore(&AssignSourceStore());
    using deskpack::Field;
    AddFields({
        Field(cdsID, "ID", "Ключ").Hidden().NoColumn(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden().NoColumn(),
        Field(cdsBUDGET_ID, "BUDGET_ID", "Бюджет").Hidden().NoColumn(),
        Field(cdsDESCRIPTION, "DESCRIPTION", DescriptionLabel).Size(2000),
        Field(cdsCODE, "CODE", "Код"),
        Field(cdsTYPE, "AS_TYPE", "Тип источника"),
    });
    cdsTYPE->OnGetText = deskpack::Bind(this, &TAssignSourceListForm::cdsTYPEGetText);

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    rgType = ui.Add<vcl::TRadioGroup>("rgType");
    rgType->SetCaption("Тип источника:");
    for (const char* item : {SAssignSourceByExpenses, SAssignSourceBySources, SAssignSourceOther, "все"})
        rgType->Items().Add(item);
    // Set before OnClick is attached, so the starting choice does not run the filter handler
    // during construction.
    rgType->SetItemIndex(AssignSourceAllTypes);
    rgType->OnClick = [this](vcl::TObject*) { FilterControlClick(rgType); };
    act_RestoreFilter->OnExecute = deskpack::BindShowingErrors(this, &TAssignSourceListForm::act_RestoreFilterExecute);
    FRowFilter = std::make_unique<TRowFilter>(*this);
}

TAssignSourceListForm::~TAssignSourceListForm()
{
    // The filter is taken off before it is freed; otherwise the base class, which is destroyed
    // later, could still hold a pointer to it.
    SetOwnRowFilter(nullptr);
    FRowFilter.reset();
}

void TAssignSourceListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                 bool SelectMode)
{
    // The flag keeps a repeated Init from adding the profile columns again.
    if (!FProfileColumns) {
        InitProfileColumns();
        FProfileColumns = true;
    }
    SetOwnRowFilter(FRowFilter.get());
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
}

bool TAssignSourceListForm::IsControlClearable(vcl::TControl* Control)
{
    // The group is left out of the general clearing because its neutral state is the "all" item,
    // which act_RestoreFilterExecute selects.
    return Control != rgType && TStdListForm::IsControlClearable(Control);
}

void TAssignSourceListForm::InitProfileColumns()
{
    for (const char* profile : {"EXPENSE_LINE", "SOURCE_LINE"}) {
        product::Budget_dm::ApplyProfileToGrid(*Grid, profile);
        product::Budget_dm::ApplyProfileToDataSet(*cds, profile);
    }
}

void TAssignSourceListForm::cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    const int type = rgType->ItemIndex();
    // An unreadable type counts as -1, so such a row appears only under "all". The budget test
    // applies whatever type is chosen.
    Accept = (type == AssignSourceAllTypes || RowNumber(Store, Row, "AS_TYPE", -1) == type) &&
             RowNumber(Store, Row, "BUDGET_ID", 0) == deskpack::SysDM().CurrentBudgetID();
}

void TAssignSourceListForm::cdsTYPEGetText(nucpack::TNField* Sender, std::string& Text, bool)
{
    Text.clear();
    // A null type stays blank, so that it is not taken for type 0.
    if (Sender->IsNull())
        return;
    switch (Sender->AsLargeInt()) {
    case 0: Text = SAssignSourceByExpenses; break;
    case 1: Text = SAssignSourceBySources; break;
    case 2: Text = SAssignSourceOther; break;
    default: break;
    }
}

void TAssignSourceListForm::act_RestoreFilterExecute(vcl::TObject*)
{
    // Set first, so that the "all" item is already selected when RestoreFilter runs.
    rgType->SetItemIndex(AssignSourceAllTypes);
    RestoreFilter();
}

std::unique_ptr<deskpack::TFilter> TAssignSourceReference::CreateFilter()
{
    return std::make_unique<TAssignSourceFilter>(GetParams());
}

KADREF_REGISTER_OBJECT_CLASS(TAssignSourceModule);
KADREF_REGISTER_OBJECT_CLASS(TAssignSourceReference);

KADREF_REGISTER_REFERENCE_NAME("ASSIGN_SOURCE", "AssignSourceModule");
KADREF_REGISTER_REFERENCE_NAME("ASSIGN_SOURCE", "AssignSourceReference");

} // namespace execution
