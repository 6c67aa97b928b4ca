// The sources of funds of earmarked transfers: a read-only list to choose
// from, limited to the identifiers of the call parameter IDLIST when it
// names any.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/StdListForm.h"

#include <memory>
#include <string>
#include <vector>

namespace transfers {

nucpack::TNDataStore& PFGFSourceStore();

class TPFGFSourceForm : public deskpack::TStdListForm {
public:
    explicit TPFGFSourceForm(vcl::TComponent* AOwner = nullptr);
    ~TPFGFSourceForm() override;

    // Takes IDLIST from the call parameters.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    void CheckActionsEnabled() override;

    // Every row without a list; else the rows whose ID is one of its items.
    bool cdsFilterRecord(nucpack::TNDataStore& Store, int Row) const;

    const std::string& IDList() const { return FIDList; }
    void SetIDList(const std::string& Value);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsCODE;
    nucpack::TNField* cdsCAPTION;

private:
    class TOwnFilter;
    std::unique_ptr<TOwnFilter> FFilter;
    std::string FIDList;
    std::vector<std::string> FItems;
};

inline constexpr const char* PFGFSourceRefName = "";

class TPFGFSourceReference final
    : public deskpack::TListReference<TPFGFSourceForm, PFGFSourceRefName, PFGFSourceStore> {
public:
    using TListReference::TListReference;
};

} // namespace transfers
