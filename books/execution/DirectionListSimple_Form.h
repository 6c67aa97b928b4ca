// The simple list of expense obligations of the current budget, optionally
// of given types only, for other windows to choose obligations from; its
// module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"

#include <memory>
#include <string>

namespace execution {

// The book's reference name.
inline constexpr const char* DirectionSimpleRefName = "DIRECTION";
// The obligations of the client data module.
nucpack::TNDataStore& DirectionStore();

class TDirectionListSimpleForm : public deskpack::TStdListForm {
public:
    explicit TDirectionListSimpleForm(vcl::TComponent* AOwner = nullptr);
    ~TDirectionListSimpleForm() override;

    // Opens the list; DIRECTIONTYPE_LIST of the call parameters fixes the
    // types (reDirectionType is then locked).
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    // The types follow reDirectionType.
    void SetParamsDataStore() override;
    // An obligation saved by a card, wherever it was opened, refreshes the
    // list.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;

    // Rows of the current budget whose type is in the type list (any type
    // when it is empty).
    void cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept);
    // Filters again by the types chosen, then hands the choice back.
    void SelectActionExecute(vcl::TObject* Sender);

    // The comma list of type IDs; empty: every type.
    const std::string& TypeList() const { return FTypeList; }

    nucpack::TNField *cdsID, *cdsVERSION, *cdsDIRECTIONTYPE_ID, *cdsBUDGET_ID, *cdsDOC_NUMBER, *cdsDOC_DATE,
        *cdsDESCRIPTION, *cdsPURPOSE, *cdsAMOUNT, *cdsARTICLE_CODE;
    vcl::TLabel* lblDirectionType;
    deskpack::TReferenceEdit* reDirectionType;

private:
    class TRowFilter;
    std::unique_ptr<TRowFilter> FRowFilter;
    std::string FTypeList;
};

using TDirectionSimpleModule = deskpack::TListModule<TDirectionListSimpleForm, DirectionSimpleRefName>;
using TDirectionSimpleReference =
    deskpack::TListReference<TDirectionListSimpleForm, DirectionSimpleRefName, nullptr, deskpack::TStdReference>;

} // namespace execution
