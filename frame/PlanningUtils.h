// PlanningUtils: the module's shared helpers for the goods and units books.
//   IsPlanningFull          the "planning.full" system parameter
//   SetControlEnabledLook   Enabled plus the read-only state and colour edits show
//   SetChildControlsEnabled disabling and re-enabling the children of a panel,
//                           remembering which ones it disabled itself
//   JoinQuotedLines         delimited text whose quoted fields run over lines,
//                           joined into one comma-text line per record
//   BuildTreeFromDataSet    a tree view from a data set with ID and parent fields
//
// All of it runs on the user-interface thread.
#pragma once

#include "platform/nucpack/NDataSet.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"

#include <string>
#include <vector>

namespace frame {

// Colours of the enabled look: edits show the window colour when they take
// input and the button-face colour when they do not.
inline constexpr vcl::TColor EnabledControlColor = vcl::clWindow;
inline constexpr vcl::TColor DisabledControlColor = vcl::clBtnFace;

// True exactly when the system parameter "planning.full" reads "1". Asks the
// system data module each time; its failures pass on.
bool IsPlanningFull();

// Sets the control's Enabled; then, each test on its own:
//   a plain edit (TEdit) and the data-aware date edit (TNDBDateEdit): read-only
//     when disabled, window colour when enabled, button face when disabled;
//   a reference edit (TReferenceEdit, TDBReferenceEdit): read-only when
//     disabled, colour left as it is;
//   a combo box: the colour only.
// A null control is left alone.
void SetControlEnabledLook(vcl::TControl* control, bool enabled);

// Walks the direct children of parent (not theirs) in order, skipping those
// in exclude.
//  Disabling: a child that is enabled, or that an earlier disabling call
//    disabled, gets the disabled look and is remembered (once); a child that
//    was already disabled by someone else is left alone, so that enabling
//    does not wake it.
//  Enabling: each remembered child gets the enabled look and is forgotten;
//    the others are left as they are.
// The remembered controls are one list for the whole module; a control freed
// while remembered leaves the list. A null parent does nothing.
void SetChildControlsEnabled(vcl::TWinControl* parent, bool enabled, const std::vector<vcl::TControl*>& exclude = {});
// The same with the arguments in the order (Enabled, Exclude, Parent).
void SetChildControlsEnabled(bool enabled, const std::vector<vcl::TControl*>& exclude, vcl::TWinControl* parent);

// Whether SetChildControlsEnabled holds the control as disabled by itself,
// and how many it holds.
bool IsRememberedDisabled(const vcl::TControl* control);
int RememberedDisabledCount();

// The message of JoinQuotedLines without a delta list.
inline constexpr const char* SDeltaListRequired = "Необходимо указать DeltaList";

// Rewrites lines (the physical lines of a delimited text) so that each record
// is one line, written as the comma text of its fields, and fills deltaList.
//
// A record starts on a physical line and is read character by character:
// quote switches the quoted state on and off and stays in the field's raw
// text; delim outside the quoted state ends a field and is dropped, inside it
// belongs to the field. A line that ends inside the quoted state goes on with
// the next line, the two pieces joined with nothing between them; a field
// still quoted when the lines run out ends there. A field whose raw text
// begins with quote becomes the text up to its closing quote (or to its end),
// doubled quotes made single, anything after the closing quote dropped (so an
// empty quoted field is empty); any other field keeps its raw text as it is.
// A trailing delim gives an empty last field, an empty line a record of one
// empty field (written "\"\"").
//
// deltaList is cleared; after each record, when the continuation lines of it
// and all earlier records add up to more than 0, deltaList gets
// "<records so far>=<that sum>". Record k (0-based) therefore begins on the
// physical line k + Values[k] (0 when absent).
//
// Nothing happens without lines. Without a delta list raises rtl::Exception
// SDeltaListRequired, lines unchanged. quote and delim are ASCII characters.
void JoinQuotedLines(rtl::TStrings* lines, char quote, char delim, rtl::TStrings* deltaList);

// Rebuilds all nodes of tree from the rows of dataSet (opened when closed).
//
// The fields idField, parentIDField and captionField must exist (else
// rtl::EAssertionFailed "IDField not assigned!", "ParentIDField not
// assigned!", "CaptionField not assigned!", raised before the tree changes);
// a "VERSION" field is used when there is one. Every row is read as text with
// the data set's controls disabled; the data set stays at its end.
//
// The nodes are then cleared and refilled within BeginUpdate/EndUpdate of
// the tree's nodes. When rootCaption is not empty a root node with that
// caption (ID -1, version -1, no node type) comes first. Rows are added in
// row order, each as the last child of the first node added before it whose
// ID text equals its parent ID text, else at the top (under the root when
// there is one). After each node is added, every node added earlier whose
// parent ID text equals the new node's ID text is moved under it as its last
// child, the most recently added first: children that waited for their
// parent end up in reverse row order, before the children that follow the
// parent. A move that would put a node under itself or its own descendant
// (a cycle in the data) is skipped, so every row appears exactly once.
//
// Nodes of the framework's class deskpack::TStdRefTreeNode get the ID as a
// 64-bit number (and as a variant; -1 when the text is not a number), the
// version likewise when the row has a VERSION text, and nodeType as their
// text field; other nodes get their caption only. Runs in O(n log n).
//
// Nothing happens without a tree or without a data set.
void BuildTreeFromDataSet(vcl::TCustomTreeView* tree, nucpack::TNDataSet* dataSet, const std::string& idField,
                          const std::string& parentIDField, const std::string& captionField,
                          const std::string& nodeType, const std::string& rootCaption);

} // namespace frame
