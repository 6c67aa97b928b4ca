// The tree of domains: every domain under its parent, as the system data
// module's domain store holds them.
#pragma once

#include "platform/deskpack/StdItemsTreeReferenceForm.h"

namespace classification {

inline constexpr const char* DomenRefName = "DOMEN";
// The system data module's domains.
nucpack::TNDataStore& DomenTreeStore();

// A domain's node: whether the domain is the user's own or lies below it.
class TDomenTreeNode : public deskpack::TStdRefTreeNode {
public:
    using TStdRefTreeNode::TStdRefTreeNode;
    bool InUserDomain() const { return FInUserDomain; }
    void SetInUserDomain(bool Value) { FInUserDomain = Value; }

private:
    bool FInUserDomain = true;
};

class TfrmDomenTree : public deskpack::TStdItemsTreeReferenceForm {
public:
    explicit TfrmDomenTree(vcl::TComponent* AOwner = nullptr);

    // The tree rebuilt from the data set by ID and PARENT_ID, fully
    // expanded; each node keeps its row's ID and VERSION.
    void FillTree() override;

    nucpack::TNField *cdsID, *cdsPARENT_ID, *cdsCAPTION, *cdsVERSION;
};

} // namespace classification
