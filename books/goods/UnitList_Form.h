// The units of measure: their list window with the group filter, and the
// module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"

#include <cstdint>
#include <memory>
#include <string>

namespace goods {

// The book's reference name.
inline constexpr const char* UnitRefName = "UNIT";
// The units store of the client data module.
nucpack::TNDataStore& UnitStore();

inline constexpr const char* SUnitListCaption = "Единицы измерения товаров и услуг";
inline constexpr const char* SUnitViewHint = "Просмотр";
// Units of this group are never listed.
inline constexpr std::int64_t HiddenUnitGroupID = 1;

// Whether the record of the ID belongs to this installation (its ID divided
// by 10^9 is the installation prefix).
bool IsOwnUnitRecord(std::int64_t ID);

class TUnitListForm : public deskpack::TStdListForm {
public:
    explicit TUnitListForm(vcl::TComponent* AOwner = nullptr);
    ~TUnitListForm() override;

    void GetFormParams(rtl::TStringList& List) override;
    void SetFormParams(const rtl::TStringList& List) override;
    void CheckActionsEnabled() override;
    void FormShow(vcl::TObject* Sender) override;
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;

    // A row passes unless a group filter is set and lacks its group, or it
    // is of the hidden group.
    void cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept);
    void edtGroupClick(vcl::TObject* Sender);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsNAME, *cdsCAPTION, *cdsUNITGROUP_ID, *cdsUnitGroupName, *cdsOKEI;
    vcl::TLabel* lblGroup;
    deskpack::TReferenceEdit* edtGroup;

private:
    class TRowFilter;
    std::unique_ptr<TRowFilter> FRowFilter;
    std::string FEditHint;
};

using TUnitModule = deskpack::TListModule<TUnitListForm, UnitRefName>;
using TUnitReference = deskpack::TListReference<TUnitListForm, UnitRefName, UnitStore>;

} // namespace goods
