// A tree's nodes as one line, "A(B(C) D) E": each node's text, its children
// in brackets after it.
#pragma once

#include "platform/vcl/ComCtrls.h"

#include <string>

namespace testsupport {

inline std::string SiblingsOutline(const vcl::TTreeNode* first)
{
    std::string out;
    for (const vcl::TTreeNode* n = first; n; n = n->GetNextSibling()) {
        if (!out.empty())
            out += ' ';
        out += n->Text();
        if (n->Count())
            out += "(" + SiblingsOutline(n->GetFirstChild()) + ")";
    }
    return out;
}

inline std::string TreeOutline(const vcl::TTreeView& tree)
{
    return SiblingsOutline(tree.Items().GetFirstNode());
}

} // namespace testsupport
