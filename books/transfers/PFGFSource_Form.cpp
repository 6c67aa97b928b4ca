/*
 * Shows the client data module's store of funding sources as a list form in which the new, edit,
 * copy and delete actions are kept disabled. Init takes an identifier list from the call
 * parameters and hands it to SetIDList, which splits it into items. The filter object installed by
 * the constructor then puts rows to cdsFilterRecord, which compares their ID with those items. The
 * registrations at the end tie the reference class to its reference name.
 */
#include "books/transfers/PFGFSource_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace transfers {

nucpack::TNDataStore& PFGFSourceStore()
{
    return product::ClientDM().PurposefulGrantFSources();
}

class TPFGFSourceForm::TOwnFilter : public deskpack::TFilter {
public:
    explicit TOwnFilter(const TPFGFSourceForm& Form) : FForm(Form) {}
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override
    {
        // Can only narrow the choice: a row already refused stays refused, and the form is not
        // asked about it.
        Accept = Accept && FForm.cdsFilterRecord(Store, Row);
    }

private:
    const TPFGFSourceForm& FForm;
};

TPFGFSourceForm::TPFGFSourceForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("PFGFSourceForm");
    SetCaption("Источники средств");
    cds->SetDataStore(&PFGFSourceStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "ID").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "VERSION").Hidden(),
        deskpack::Field(cdsCODE, "CODE", "Код"),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование"),
    });
    Grid->ColumnByName("CODE").SetWidth(99);
    Grid->ColumnByName("CAPTION").SetWidth(327);
    FFilter = std::make_unique<TOwnFilter>(*this);
    SetOwnRowFilter(FFilter.get());
}

TPFGFSourceForm::~TPFGFSourceForm()
{
    // FFilter is destroyed before the base class part, so the base must let go of the pointer
    // while the filter still exists.
    SetOwnRowFilter(nullptr);
}

void TPFGFSourceForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                           bool SelectMode)
{
    std::string list;
    try {
        list = rtl::TCallParams(Params).Value("IDLIST");
    } catch (const std::exception&) {
        // Parameters that cannot be read count as an empty list, which leaves the rows
        // unrestricted.
        list.clear();
    }
    // Set ahead of the base Init so that the filter already has its items when that call runs.
    SetIDList(list);
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
}

void TPFGFSourceForm::SetIDList(const std::string& Value)
{
    FIDList = Value;
    FItems.clear();
    rtl::TStringList items;
    items.SetCommaText(Value);
    for (int i = 0; i < items.Count(); ++i)
        FItems.push_back(items[i]);
    // An open dataset still shows rows judged by the previous list; a closed one has nothing to
    // judge again.
    if (cds->Active())
        cds->SoftRefresh();
}

void TPFGFSourceForm::CheckActionsEnabled()
{
    TStdListForm::CheckActionsEnabled();
    // Runs after the base method, which would otherwise have the last word on these actions.
    for (vcl::TAction* action : {NewAction, EditAction, CopyAction, DeleteAction})
        if (action)
            action->SetEnabled(false);
}

bool TPFGFSourceForm::cdsFilterRecord(nucpack::TNDataStore& Store, int Row) const
{
    if (FIDList.empty())
        return true;
    const std::string id = Store.GetAsString(Row, "ID");
    // Identifiers are compared as text: with the items 12 and 15, a row with ID 15 passes and one
    // with ID 5 does not.
    return std::find(FItems.begin(), FItems.end(), id) != FItems.end();
}

KADREF_REGISTER_OBJECT_CLASS(TPFGFSourceReference);
KADREF_REGISTER_REFERENCE_NAME("PURPOSEFULGRANT_FSOURCE", "PFGFSourceReference");

} // namespace transfers
