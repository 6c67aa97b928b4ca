// The card of one code of a periodic code book: the code's coordinates laid
// out by the book's budget profile, and its history lines (the code's short
// and full names for a period, with their dates and approval mark), edited
// in the host's line card. A code entered that the book's classifier holds
// takes that code's approved history lines.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/FrList.h"
#include "platform/deskpack/StdDocForm.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/product/CoordinateForm.h"

#include <string>

namespace classification {

// Refusal of a call without a profile.
inline constexpr const char* SNoProfileCard = "Не указан профиль.";
// The book's name is followed by one of these in the card's caption.
inline constexpr const char* SCaptionNew = " - создание";
inline constexpr const char* SCaptionEdit = " - редактирование";
inline constexpr const char* SCaptionView = " - просмотр";
// The book of the line card.
inline constexpr const char* PeriodicCodeLineRefName = "PERIODICCODELINE";

class TPeriodicBudgCodeNameDocumentForm : public deskpack::TStdDocForm {
public:
    // The profile is kept before the window is loaded (AfterConstruction).
    explicit TPeriodicBudgCodeNameDocumentForm(vcl::TComponent* AOwner = nullptr, const std::string& ProfileName = {});

    void AfterConstruction() override;

    // ---- overrides, in slot order
    // The profile's coordinates into the record's store and data set and the
    // coordinate frame.
    virtual void Loaded();
    // The record, its lines, and BUDGET_ID as the current budget.
    void FormToXML(xml::Element& Element) override;
    // The record, then its lines. A stored record without its lines
    // container (a row of the list) is read from the server first.
    void XMLToForm(xml::Element& Element) override;
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using deskpack::TStdDocForm::Init;
    // ---- new virtual operations
    // The book of the line card.
    virtual std::string GetLineRefName();

    // The code field changed: the lines become the approved lines the
    // book's classifier holds for the code (none for a code it lacks).
    void LoadCodeHistory(nucpack::TNField* Field);

    const std::string& ProfileName() const { return FProfileName; }
    // "<REF>_LINE": the lines' container and row name.
    const std::string& LineRefName() const { return FLineRefName; }
    // The reference name before its first "_" ("" without one).
    const std::string& CodePrefix() const { return FCodePrefix; }

    product::TCoordinateForm* CoordinateForm;
    deskpack::Tfr_List* fr_Lines;
    nucpack::TNDataStore* strLines;
    nucpack::TNDataSet* cdsLines;

private:
    std::string FProfileName;
    std::string FLineRefName;
    std::string FCodePrefix;
    bool FReadingStored = false;
};

// The document object: the card under the host's object name, with the
// profile of the call parameters.
class TPeriodicBudgCodeNameDocument : public deskpack::TStdDocument {
public:
    explicit TPeriodicBudgCodeNameDocument(com::TComServer* Server = nullptr) noexcept : TStdDocument(Server) {}

    TPeriodicBudgCodeNameDocumentForm* Form() const
    {
        return dynamic_cast<TPeriodicBudgCodeNameDocumentForm*>(Window());
    }

protected:
    void InternalInit() override;
};

} // namespace classification
