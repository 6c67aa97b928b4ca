// The card of an organization's additional KPP, handed back to the
// organization card on OK.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* OrgKppRefName = "ORGKPPS";

inline constexpr const char* SNewOrgKpp = "Новый доп. КПП";
inline constexpr const char* SEditOrgKpp = "Редактирование доп. КПП";
inline constexpr const char* SNoOrgKpp = "Не заполнено поле КПП!";
inline constexpr const char* SKppLengthAsk = "Поле \"КПП\" должно быть равно 9 символам. Продолжить?";
inline constexpr const char* SKppLength = "Поле \"КПП\" должно быть равно 9 символам";
// 1 asks before a KPP that is not 9 characters long is kept, 2 refuses it,
// anything else lets it pass.
inline constexpr const char* SysParamControlKppLength = "org.control_KPP_length";

class TOrgKppDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TOrgKppDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    void FormShow(vcl::TObject* Sender) override;

    // The organization's kind as read from the row (-1: none chosen).
    int Personage() const { return FPersonage; }
    // The user agreed to a KPP that is not 9 characters long (for the life
    // of the window).
    bool LengthAgreed() const { return FLengthAgreed; }

    vcl::TLabel *lblKpp, *lblCode, *lblCaption, *lblOKOPF, *lblSomeIndex, *lblExcludeDate;
    vcl::TEdit *edtKpp, *edtCode, *edtCaption, *edtOKOPF, *edtSomeIndex;
    nucpack::TNDateEdit* edtExcludeDate;

private:
    int FPersonage = 0;
    bool FLengthAgreed = false;
};

using TOrgKppDocument = deskpack::TSubRecordDocument<TOrgKppDocumentForm, OrgKppRefName>;

} // namespace organizations
