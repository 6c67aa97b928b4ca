// The opening-date picker of the spawn rules: no date, the working date,
// the operational day or a date of its own, handed back as a code and its
// caption.
#pragma once

#include "platform/deskpack/Reference.h"
#include "platform/deskpack/StdReferenceForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace accounts {

inline constexpr const char* DateRefName = "DATEREF";
inline constexpr const char* SDateWorkDay = "WORK_DATE";
inline constexpr const char* SDateOperDay = "OPER_DATE";
inline constexpr const char* SCaptionWorkDay = "Рабочая дата";
inline constexpr const char* SCaptionOperDay = "Операционный день";

class Tfrm_DateReference : public deskpack::TStdReferenceForm {
public:
    explicit Tfrm_DateReference(vcl::TComponent* AOwner = nullptr);

    // "Не указана" may be chosen only when the parameters say ALLOWS_EMPTY.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdReferenceForm::Init;
    // "CODE" or "CAPTION"; see the choices above.
    bool Select(const std::string& FieldName, const rtl::Variant& Value) override;
    std::string GetFieldNames() override;
    rtl::Variant GetFieldValues(const std::string& FieldNames) override;

    // The code and caption of the current choice.
    std::string Code() const;
    std::string CodeCaption() const;
    // "Не указана" when it may be chosen, else "Рабочая дата".
    void ChooseDefault();
    // The date edit follows the choice of "Дата:".
    void rbtn_DateClick(vcl::TObject* Sender);

    vcl::TRadioButton* rbtn_None;
    vcl::TRadioButton* rbtn_Workday;
    vcl::TRadioButton* rbtn_Operday;
    vcl::TRadioButton* rbtn_Date;
    nucpack::TNDateEdit* DateEdit;

private:
    void Choose(vcl::TRadioButton* Button);
};

class TDateReference final : public deskpack::TStdReference {
public:
    using TStdReference::TStdReference;

protected:
    void InternalInit() override;
};

} // namespace accounts
