// The card of one purpose code of an earmarked inter-budget transfer: its
// code, name, parent code, income codes, the control flag, the legal acts
// that establish it, the expense-code pairs it is spent under, and the
// execution amounts the server computes for it (each charge, distribution,
// transfer and limit amount lists its documents in a window of its own).
#pragma once

#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/FrList.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace transfers {

inline constexpr const char* PurposefulGrantRefName = "PURPOSEFULGRANT";
// The books the card opens as its children.
inline constexpr const char* LawActRefName = "PL_LAWACT";
inline constexpr const char* ExpKbkRefName = "EXPKBK";
inline constexpr const char* DocumentListRefName = "EXPLINEDOCUMENTLIST";
// Child names: the law-act picker, the law-act view card, the document lists.
inline constexpr const char* LawActChildName = "pl_lawact";
inline constexpr const char* LawActEditChildName = "EDIT_PL_LAWACT";
inline constexpr const char* DocumentListChildPrefix = "PurposefulGrantDocList_";

inline constexpr const char* SCaptionNew = "Новое целевое назначение";
inline constexpr const char* SCaptionEdit = "Редактирование целевого назначения";
inline constexpr const char* SFillField = "Заполните поле";
inline constexpr const char* SKcsrNotUnique = "Поле \"КЦСР\" должно быть уникально для каждой субсидии/субвенции.";
inline constexpr const char* SKbkNotUnique =
    "Поля \"КЦСР\" и \"КВР\" должны быть уникальны для каждой субсидии/субвенции.";
inline constexpr const char* SKdNotUnique = "Поле \"КВД\" должно быть уникально для каждой субсидии/субвенции.";
inline constexpr const char* SKbkDuplicate = "Строка с такими значениями полей КЦСР и КВР уже существует.";
inline constexpr const char* SDocumentsCaption = "Документы по целевому назначению субсидии/субвенции: ";

// The system parameters of the checks ("1" switches a check on).
inline constexpr const char* ParamFillKbk = "purposefulgrant.ignore.fill.KBK";
inline constexpr const char* ParamFillKd = "purposefulgrant.ignore.fill.KD";
inline constexpr const char* ParamUniqueKd = "purposefulgrant.ignore.unique.KD";
inline constexpr const char* ParamLawActInvisible = "planning.purposefulgrant.lawact.invisible";
inline constexpr const char* ParamExecutingInvisible = "planning.purposefulgrant.executing.invisible";

class TPurposefulGrantDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TPurposefulGrantDocumentForm(vcl::TComponent* AOwner = nullptr);
    ~TPurposefulGrantDocumentForm() override;

    // ---- overrides
    // Event 0 from the law-act picker adds its acts; event 8 reads the
    // amounts again; every event 0 marks the card modified.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    // Code and name filled, then CheckCodes.
    void Validate() override;
    // Frames, subscriptions to the transfers' document classes, amount
    // buttons and the tabs the system parameters allow.
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using deskpack::TStdDocumentForm::Init;
    void FormShow(vcl::TObject* Sender) override;
    // The caption follows the record's identifier: above 0 an edited record.
    std::string GetFormCaption() override;

    // ---- new virtual operations, in slot order
    // The reply of every amount request after the card's edits took theirs.
    virtual void InternalNotify(const xml::Element& Reply);
    // The checks of the expense-code pairs and of the income code.
    virtual void CheckCodes();
    virtual bool IsExecutingTabAllowed();
    // The system parameter as a switch: a number other than 0 or the word
    // true (any case) is on; anything else is off.
    virtual bool IsParamTrue(const std::string& Name);
    // Raises the fill-in error named after the label (its trailing colon
    // dropped); the focus stays where it is.
    virtual void RequiredField(vcl::TControl* Edit, vcl::TLabel* Label);

    // ---- the amounts, their documents, the legal acts
    // Asks the server for the code's execution amounts (absent ones read 0)
    // and takes the record's version from the answer.
    void RequestAmounts();
    // Opens the documents behind one amount, or hands the open list the new
    // parameters.
    void ShowDocuments(const std::string& AttrName, const std::string& AmountCaption);
    // Appends the acts of a comma list the card does not hold yet.
    void AddLawActs(const std::string& Ids);
    void cdsLawAct_CalcFields(nucpack::TNDataSet* DataSet);
    void fr_LawActNewActionExecute(vcl::TObject* Sender);
    void fr_LawActEditActionExecute(vcl::TObject* Sender);
    void ndsKBKIndexViolation(nucpack::TNDataStore& Store, const nucpack::TNIndex& Index, const nucpack::TNRow& Row,
                              std::string& Message, bool& Handled);
    void cdsKBKKCSR_CODEGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void cdsKBKKVR_CODEGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void cmb_KBKRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    void FormDestroy(vcl::TObject* Sender);

    std::int64_t OwnID() const { return FOwnID; }
    std::int64_t ParentID() const { return FParentID; }

    vcl::TEdit* edtParent;
    vcl::TLabel* lCode;
    vcl::TEdit* eCode;
    vcl::TLabel* lDescription;
    vcl::TEdit* eDescription;
    vcl::TCheckBox* eControlFKFlag;
    vcl::TLabel* lblKD;
    deskpack::TReferenceEdit* edtKD;
    deskpack::TReferenceEdit* edtKDF;
    vcl::TLabel* LabelKCSR;
    deskpack::TReferenceEdit* edtKCSR;
    vcl::TLabel* LabelKVR;
    deskpack::TReferenceEdit* edtKVR;
    vcl::TPageControl* pcMain;
    vcl::TTabSheet* tsLawAct;
    vcl::TTabSheet* tsExecuting;
    vcl::TTabSheet* tsExpKBK;
    deskpack::Tfr_List* fr_LawAct;
    deskpack::Tfr_List* fr_ExpKBK;
    nucpack::TNDataStore* ndsLawAct;
    nucpack::TNDataSet* cdsLawAct_;
    nucpack::TNDataStore* ndsKBK;
    nucpack::TNDataSet* cdsKBK;

    controls::TQzNumEdit* eChargeAmount;
    controls::TQzNumEdit* eDistribRsvAmount;
    controls::TQzNumEdit* eDistribAmount;
    controls::TQzNumEdit* eRemAmount;
    controls::TQzNumEdit* edtOutRsvAmount;
    controls::TQzNumEdit* edtOutAmount;
    controls::TQzNumEdit* edtOutRemAmount;
    controls::TQzNumEdit* edtAssignAmount1;
    controls::TQzNumEdit* edtAssignAmount2;
    controls::TQzNumEdit* edtAssignAmount3;
    controls::TQzNumEdit* edtAssignAmount4;
    controls::TQzNumEdit* edtAssignAmount6;
    controls::TQzNumEdit* edtAssignAmount9;
    controls::TQzNumEdit* edtAssignAmountYear;
    controls::TQzNumEdit* edtAssignRemAmount;
    controls::TQzNumEdit* edtAssignOutRemAmount;

private:
    // One execution amount: its attribute, edit and caption label.
    struct TAmount {
        const char* Attr;
        controls::TQzNumEdit* Edit;
        vcl::TLabel* Label;
        bool Written;   // FormToXML writes it
        bool HasButton; // lists its documents (the limits only when visible at Init)
    };
    std::vector<TAmount> FAmounts;
    std::int64_t FOwnID = 0;
    std::int64_t FParentID = -1;
};

class TPurposefulGrantDocument final
    : public deskpack::TCardDocument<TPurposefulGrantDocumentForm, PurposefulGrantRefName> {
public:
    using TCardDocument::TCardDocument;
};

} // namespace transfers
