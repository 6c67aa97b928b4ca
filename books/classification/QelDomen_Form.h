// The product's domain tree: the domains filtered by name and, with the
// call-parameter word "ONLYOWN", limited to the user's own domain and the
// domains below it (the others stay in the tree, drawn grey, and cannot be
// chosen); its module and reference objects.
#pragma once

#include "books/classification/DomenList_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/vcl/StdCtrls.h"

namespace classification {

class TQelDomenForm : public TfrmDomenTree {
public:
    explicit TQelDomenForm(vcl::TComponent* AOwner = nullptr);

    // The only-own switch from "ONLYOWN" anywhere in the parameters.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using TfrmDomenTree::Init;
    // The tree rebuilt; with the only-own switch each node learns whether it
    // lies in the user's domain; then the name filter is applied.
    void FillTree() override;
    // False for a domain outside the user's domain while the switch is on.
    bool CanSelectItem(vcl::TTreeNode* Node) override;
    using TfrmDomenTree::CanSelectItem;
    // Keeps the domains whose name holds the trimmed filter text (case
    // counts), each under its nearest kept ancestor; a filtered tree is
    // rebuilt first.
    void ApplyFilter() override;

    void FilterTreeNode(vcl::TTreeNode* Node);
    bool NodeMatchesFilter(vcl::TTreeNode* Node) const;
    void edtCaptionChange(vcl::TObject* Sender);

    bool OnlyOwn() const { return FOnlyOwn; }
    bool TreeFiltered() const { return FTreeFiltered; }

    vcl::TLabel* lblCaption;
    vcl::TEdit* edtCaption;

private:
    bool FOnlyOwn = false;
    bool FTreeFiltered = false;
};

using TQelDomenModule = deskpack::TListModule<TQelDomenForm, DomenRefName>;
using TQelDomenReference = deskpack::TListReference<TQelDomenForm, DomenRefName, DomenTreeStore>;

} // namespace classification
