// The generic windows of one-field books: a list of one text column over
// the book's store and a card with one edit.
//
//     list->Init("STOCKEXCHANGE", obj, params, &store, "Биржи", "NAME", 255, false);
//     card->Init("STOCKEXCHANGE", obj, "Биржа", "NAME", 255);
#pragma once

#include "platform/deskpack/StdDocumentForm.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace product {

// The label of the one field in the list's column and on the card.
inline constexpr const char* SSimpleFieldCaption = "Наименование";

class TfrmSimpleReferenceList : public deskpack::TStdListForm {
public:
    explicit TfrmSimpleReferenceList(vcl::TComponent* AOwner = nullptr);

    // Binds the list to the store with the one visible text column (and the
    // hidden ID and VERSION when the store has them), sets the caption and
    // runs the framework's Init (load, show, selection mode).
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              nucpack::TNDataStore* Store, const std::string& Caption, const std::string& FieldName, int MaxLength,
              bool SelectMode);
    using deskpack::TStdListForm::Init;

    const std::string& FieldName() const { return FFieldName; }
    int MaxLength() const { return FMaxLength; }

private:
    std::string FFieldName;
    int FMaxLength = 0;
};

// "Заполните поле "<caption>"": the card's refusal of an empty value.
std::string SimpleFieldRequiredText(const std::string& fieldCaption);

class TfrmSimpleReferenceDocument : public deskpack::TStdDocumentForm {
public:
    explicit TfrmSimpleReferenceDocument(vcl::TComponent* AOwner = nullptr);

    // The card of one field: its caption, the edit of at most MaxLength
    // characters (0: no limit), then the framework's Init.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Caption,
              const std::string& FieldName, int MaxLength);
    using deskpack::TStdDocumentForm::Init;

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    // Refuses an empty value (blanks alone count as empty) with ENError
    // naming the field's caption, and one longer than MaxLength characters
    // (text set from code is not cut by the edit).
    void Validate() override;
    std::string GetFormCaption() override;

    const std::string& FieldName() const { return FFieldName; }
    // The label's text without its colon; SSimpleFieldCaption by default.
    const std::string& FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(const std::string& value);

    vcl::TLabel* lblValue;
    vcl::TEdit* edtValue;

private:
    std::string FFieldName;
    std::string FCardCaption;
    std::string FFieldCaption = SSimpleFieldCaption;
};

} // namespace product
