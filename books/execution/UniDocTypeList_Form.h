// The book of universal document types: its list window and its module and
// reference objects. A type's ID is its code.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The book's reference name.
inline constexpr const char* UniDocTypeRefName = "UNIDOCTYPE";
// The universal document types of the client data module.
nucpack::TNDataStore& UniDocTypeStore();
// The definition of a store of document types (provider as given).
deskpack::TStoreDefinition DocTypeStoreDefinition(const std::string& Provider);

class TUniDocTypeListForm : public deskpack::TStdListForm {
public:
    explicit TUniDocTypeListForm(vcl::TComponent* AOwner = nullptr);

    // Edit and Delete only on a row whose ID is above 0.
    void CheckActionsEnabled() override;

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsNAME;
    nucpack::TNField* cdsDESCRIPTION;
};

using TUniDocTypeModule = deskpack::TListModule<TUniDocTypeListForm, UniDocTypeRefName>;
using TUniDocTypeReference = deskpack::TListReference<TUniDocTypeListForm, UniDocTypeRefName, UniDocTypeStore>;

} // namespace execution
