// The card of one 20-digit code: its coordinates and history lines as on the
// periodic code card, with line names composed from the names of the code's
// components, codes made only of zeros refused, a question before a changed
// coordinate throws the history away, the mark of expense codes used for
// limited expenses, and line names that may not be typed by hand unless the
// book's manual-fill right or parameter allows it.
#pragma once

#include "books/classification/PeriodicBudgCodeNameDocument_Form.h"
#include "platform/vcl/StdCtrls.h"

#include <optional>
#include <string>
#include <vector>

namespace classification {

// The book of the line card.
inline constexpr const char* PeriodicCode20KbkLineRefName = "PERIODICCODE20KBKLINE";
inline constexpr const char* SNoApprovedLine =
    "Запись классификатора должна иметь хотя бы одну утвержденную строку истории.";
inline constexpr const char* SNoCodeMatch = "Не найдено соответствие кодов в справочнике \"%s\"";
inline constexpr const char* SIncomeBookCaption = "Наименования кодов доходов";
inline constexpr const char* SSourceBookCaption = "Наименования кодов источников";
// The system parameters of the composed names.
inline constexpr const char* FullNameLineParam = "kbk.FullNameLineKbkZuzIziduv";
inline constexpr const char* FillShortNameParam = "kbk.FillShortNameLineKbk";

// A coordinate value that is Null or only "0" characters.
bool IsZeroCode(const rtl::Variant& Value);
// The expense line name from the component names: "KCSR KVR" for the short
// name, else "KADMR.KFSR.KCSR.KVR".
std::string ExpenseKbkCaption(bool ShortName, const std::string& Kadmr, const std::string& Kfsr,
                              const std::string& Kcsr, const std::string& Kvr);

class TPeriodicBudgCode20KbkDocumentForm : public TPeriodicBudgCodeNameDocumentForm {
public:
    explicit TPeriodicBudgCode20KbkDocumentForm(vcl::TComponent* AOwner = nullptr, const std::string& ProfileName = {});

    // ---- overrides, in slot order
    // The record; the limited-expenses list follows it; an existing code
    // keeps its coordinates.
    void XMLToForm(xml::Element& Element) override;
    void Validate() override;
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using TPeriodicBudgCodeNameDocumentForm::Init;
    std::string GetLineRefName() override;

    void FormShow(vcl::TObject* Sender) override;
    void cmbLimitedFlagChange(vcl::TObject* Sender);
    // A coordinate changed: with history lines, asks before they are
    // removed; No puts the previous value back once the card is shown.
    void CodeFieldChanged(nucpack::TNField* Field);
    // The element of a line about to open: a new line takes the composed
    // name; with AutoLineNames every line is opened with LIMITED_EDIT=1.
    void PrepareLineXML(xml::Element& Element);
    // Refuses the first coordinate of CodeFieldList that is a zero code.
    void CheckZeroCodes(bool ForLines);
    // The composed line name, nullopt when no name matches the code.
    std::optional<std::string> BuildKbkCaption();

    int CodeKind() const { return FCodeKind; }
    const std::string& CodeFieldList() const { return FCodeFieldList; }
    bool AutoLineNames() const { return FAutoLineNames; }
    const std::string& BookCaption() const { return FBookCaption; }

    vcl::TLabel* lblLimitedFlag;
    vcl::TComboBox* cmbLimitedFlag;
    nucpack::TNField* cds_Doc_LIMITED_FLAG;

private:
    std::vector<std::string> CodeFields() const;
    // The text of the field of the code's row in the classifier store
    // (matched by CODE); nullopt when it holds no such code.
    static std::optional<std::string> ClassifierText(const std::string& Book, const rtl::Variant& Code,
                                                     const std::string& Field, bool Reload = false);
    std::optional<std::string> BuildExpenseKbkCaption();
    std::optional<std::string> BuildIncomeKbkCaption(const char* Book, const char* CodeField);
    rtl::Variant CodeValue(const char* Field) const;

    int FCodeKind = 0;
    std::string FCodeFieldList;
    bool FRightHeld = false;
    bool FParamOff = false;
    bool FAutoLineNames = false;
    bool FShortExpenseName = false;
    bool FFillShortName = false;
    std::string FBookCaption;
    rtl::Variant FPreviousCodeValue = rtl::Variant::Null();
    bool FShown = false;
    bool FRestoring = false;
};

class TPeriodicBudgCode20KbkDocument : public deskpack::TStdDocument {
public:
    explicit TPeriodicBudgCode20KbkDocument(com::TComServer* Server = nullptr) noexcept : TStdDocument(Server) {}

    TPeriodicBudgCode20KbkDocumentForm* Form() const
    {
        return dynamic_cast<TPeriodicBudgCode20KbkDocumentForm*>(Window());
    }

protected:
    void InternalInit() override;
};

} // namespace classification
