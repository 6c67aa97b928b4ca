// The classification frames of inter-budget lines: one code edit per
// coordinate of one side of a line (the expense codes the paying budget pays
// from, the income codes the receiving budget books to), each with its label.
//
//     frPay->Init(false);              // the other budget's side
//     frRec->Init(true);               // the current budget's side
//     frRec->setXMLdata(record);       // codes from <... KD_CODE="..."/>
//     frRec->getXMLdata(record);       // and back
//
// An edit is named "edt" + its code name ("edtKFSR"); it keeps its code under
// the attribute code name + "_CODE" ("KFSR_CODE"). Its coordinate (the code
// book it picks from and the mask a typed code is laid out by) and its label
// come from its name through GetCoordName and GetLabelSuffix, so a derived
// frame may add edits of further names that behave as another coordinate
// ("edtFROMRETKD" as KD).
//
// A code may be typed or picked from the coordinate's code book (the row's
// CODE). A typed code is kept laid out by the mask, without dots; an edit
// with the typed-text option keeps it as typed (a code of another budget's
// classification). With multiple selection an edit holds a comma list of
// codes.
#pragma once

#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdFrame.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/xml/XmlDom.h"

#include <optional>
#include <string>
#include <vector>

namespace product {

// One code edit of a classification frame.
class TIBCodeEdit : public deskpack::TReferenceEdit {
public:
    explicit TIBCodeEdit(vcl::TComponent* AOwner = nullptr);

    // The code name the edit was made under ("KFSR", "FROMRETKD").
    const std::string& CodeName() const { return FCodeName; }
    void SetCodeName(const std::string& Value) { FCodeName = Value; }
    // The attribute the code is kept under ("KFSR_CODE").
    std::string AttrName() const { return FCodeName + "_CODE"; }
    // The coordinate the edit stands for ("KD" for "FROMRETKD"); its code
    // book is the edit's RefName.
    const std::string& CoordName() const { return FCoordName; }
    void SetCoordName(const std::string& Value);
    // The mask typed codes are laid out by: the code book's, else the
    // coordinate's ("" keeps them as typed); looked up on first use.
    const std::string& CodeMask() const;
    void SetCodeMask(const std::string& Value) { FCodeMask = Value; }
    // The code (a comma list with multiple selection); "" when empty.
    std::string Code() const;
    // Sets the code as kept and shown ("" clears the edit).
    void SetCode(const std::string& Code);

    // Leaving the edit takes the typed text as the code.
    void DoExit() override;

protected:
    bool UserInsert(const std::u32string& Text) override;
    void UserBackspace() override;
    void UserDelete() override;

private:
    bool CanType() const;
    std::string KeptCode(const std::string& Typed) const;
    std::string FCodeName;
    std::string FCoordName;
    mutable std::optional<std::string> FCodeMask;
    bool FTyped = false;
};

class TIBClassificationFrame : public deskpack::TStdFrame {
public:
    explicit TIBClassificationFrame(vcl::TComponent* AOwner = nullptr);

    // Prepares the edits for one side of a line: OwnBudget for the side of
    // the current budget, whose edits pick from that budget's code books
    // ("BUDGET_ID=<current budget>" in their parameters); the other side
    // picks from the classification as a whole. Single selection; the
    // coordinates and labels are taken again from the edits' names.
    virtual void Init(bool OwnBudget);
    // Several codes per edit (a filter) or one.
    void setMultiselect(bool Value);
    bool Multiselect() const { return FMultiselect; }
    // No edit holds a code.
    bool isReferencesClear() const;
    // Every edit's code as its attribute of the element (an empty edit
    // removes its attribute).
    void getXMLdata(xml::Element& Element) const;
    // Every edit's code from its attribute (a missing one empties the edit).
    void setXMLdata(const xml::Element& Element);
    // Empties every edit.
    void Clear();

    // The coordinate of an edit given its name ("edtKFSR" -> "KFSR").
    virtual std::string GetCoordName(const std::string& EditName);
    // What follows the coordinate's caption in the edit's label ("").
    virtual std::string GetLabelSuffix(const std::string& EditName);

    // The edits in their order (first row, then second).
    const std::vector<TIBCodeEdit*>& Edits() const { return FEdits; }
    // The edit of the code name ("KFSR", "FROMRETKD") or of its attribute
    // ("KFSR_CODE"); null when the frame has none.
    TIBCodeEdit* EditOf(const std::string& Name) const;
    // The label of the edit (its caption is the field name in messages).
    vcl::TLabel* LabelOf(const TIBCodeEdit* Edit) const;
    // The edit's row (0 first, 1 second).
    int RowOf(const TIBCodeEdit* Edit) const;
    bool OwnBudget() const { return FOwnBudget; }

    // The caption of a coordinate ("KCSR" -> "КЦСР"); the name itself when
    // there is none.
    static std::string CoordCaption(const std::string& Coord);
    // The code book of a coordinate ("KESR" -> "KES").
    static std::string CoordBook(const std::string& Coord);

protected:
    // An edit of the code name on the row, with its label; its coordinate
    // and label are set from its name.
    TIBCodeEdit* AddCodeEdit(const std::string& CodeName, int Row);
    // The coordinate, book, mask and label caption of the edit from its name.
    void DescribeEdit(TIBCodeEdit* Edit);

private:
    void ApplyRefParams(TIBCodeEdit* Edit);
    std::vector<TIBCodeEdit*> FEdits;
    std::vector<vcl::TLabel*> FLabels;
    std::vector<int> FRows;
    bool FOwnBudget = false;
    bool FMultiselect = false;
};

// The expense side: KFSR, KCSR, KVR, KESR, KADMR on the first row, KDF, KDE,
// KDR on the second.
class TIBRecExpClassificationFrame : public TIBClassificationFrame {
public:
    explicit TIBRecExpClassificationFrame(vcl::TComponent* AOwner = nullptr);
    TIBCodeEdit *edtKFSR, *edtKCSR, *edtKVR, *edtKESR, *edtKADMR;
    TIBCodeEdit *edtKDF, *edtKDE, *edtKDR;
};

// The income side: KADMD, KD, KESD on the first row, KDD on the second.
class TIBPayIncClassificationFrame : public TIBClassificationFrame {
public:
    explicit TIBPayIncClassificationFrame(vcl::TComponent* AOwner = nullptr);
    TIBCodeEdit *edtKADMD, *edtKD, *edtKESD;
    TIBCodeEdit* edtKDD;
};

} // namespace product
