// The tree of public-law entities: filtered by name and by the user's
// access to each entity ("ONLYOWN" keeps those the user may change); its
// module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/vcl/StdCtrls.h"

namespace classification {

inline constexpr const char* PpoRefName = "PPO";
// The client data module's entities.
nucpack::TNDataStore& PpoTreeStore();

// An entity's node: the user's access level to it.
class TPpoTreeNode : public deskpack::TStdRefTreeNode {
public:
    using TStdRefTreeNode::TStdRefTreeNode;
    int AccessMode() const { return FAccessMode; }
    void SetAccessMode(int Value) { FAccessMode = Value; }

private:
    int FAccessMode = 0;
};

class TPpoForm : public deskpack::TStdItemsTreeReferenceForm {
public:
    explicit TPpoForm(vcl::TComponent* AOwner = nullptr);

    // "ONLYOWN" anywhere in the parameters raises the minimum access from 0
    // to 2.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using TStdItemsTreeReferenceForm::Init;
    // A record its card saved is read again with the others, so that it
    // comes with the user's access to it.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // The tree rebuilt with each node's access level, then filtered.
    void FillTree() override;
    // Keeps the entities above the minimum access whose name holds the
    // trimmed filter text (case counts), each under its nearest kept
    // ancestor; a filtered tree is rebuilt first.
    void ApplyFilter() override;

    void FilterTreeNode(vcl::TTreeNode* Node);
    bool NodeMatchesFilter(vcl::TTreeNode* Node) const;
    void edtCaptionChange(vcl::TObject* Sender);

    int MinAccess() const { return FMinAccess; }
    bool TreeFiltered() const { return FTreeFiltered; }

    nucpack::TNField *cdsID, *cdsPARENT_ID, *cdsCAPTION, *cdsACCESS_MODE, *cdsVERSION;
    vcl::TLabel* lblCaption;
    vcl::TEdit* edtCaption;

private:
    bool FOnlyOwn = false;
    int FMinAccess = 0;
    bool FTreeFiltered = false;
};

using TPpoModule = deskpack::TListModule<TPpoForm, PpoRefName>;
using TPpoReference = deskpack::TListReference<TPpoForm, PpoRefName, PpoTreeStore>;

} // namespace classification
