// The book of operation kinds on personal accounts: its list window and its
// module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The book's reference name.
inline constexpr const char* OperKindRefName = "OPERKIND";
// The operation kinds of the product's standard data module.
nucpack::TNDataStore& OperKindStore();

class TOperKindListForm : public deskpack::TStdListForm {
public:
    explicit TOperKindListForm(vcl::TComponent* AOwner = nullptr);

    // The base's Init, then MULTISELECT=1 among the call parameters lets
    // the grid mark several rows.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using TStdListForm::Init;

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsCODE;
    nucpack::TNField* cdsDESCRIPTION;
};

// The objects bind the list's rows to the store themselves before its Init.
class TOperKindModule : public deskpack::TListModule<TOperKindListForm, OperKindRefName> {
public:
    using TListModule::TListModule;

protected:
    void BindDataSets(TOperKindListForm& List) override;
};

class TOperKindReference : public deskpack::TListReference<TOperKindListForm, OperKindRefName, OperKindStore> {
public:
    using TListReference::TListReference;

protected:
    void BindDataSets(TOperKindListForm& List) override;
};

} // namespace execution
