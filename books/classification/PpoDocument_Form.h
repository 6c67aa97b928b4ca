// The public-law entity card: code, name, parent entity and territory, with
// the territory's two codes shown beside it; its document object.
#pragma once

#include "books/classification/Ppo_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace classification {

inline constexpr const char* SPpoNoParent = "Вышестоящее публично - правовое образование должно быть указано.";
inline constexpr const char* SPpoNoName = "Наименование должно быть указано.";
inline constexpr const char* SPpoSelfParent =
    "Публично - правовое образование не может быть вышестоящим для самого себя.";
inline constexpr const char* SPpoLowerParent = "Нижестоящее публично - правовое образование не может быть вышестоящим.";
inline constexpr const char* SPpoNoTerritory = "Необходимо заполнить поле \"Принадлежность к территории\"";

class TPpoDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TPpoDocumentForm(vcl::TComponent* AOwner = nullptr);

    // PARENT_ID and TERRITORY_ID are read as numbers (-1 when absent or not
    // a number); a new record goes under the root (0); then the territory's
    // codes are shown.
    void XMLToForm(xml::Element& Element) override;
    // CAPTION, PARENT_ID, then TERRITORY_ID and CODE.
    void FormToXML(xml::Element& Element) override;
    // Parent (but for the root, ID 0), name, parent neither itself nor an
    // entity below it, territory.
    void Validate() override;
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using TStdDocumentForm::Init;
    std::string GetFormCaption() override;
    void FormShow(vcl::TObject* Sender) override;

    // edtOKATO ("ОКТМО:") shows the territory's OKATO, which keeps its ОКТМО
    // code, and edtOKTMO ("ОКАТО:") its OKTMO; both empty without a
    // territory.
    void ShowTerritoryCodes();
    void edtTerritoryChange(vcl::TObject* Sender);

    std::int64_t ParentID() const;

    vcl::TLabel* lblCode;
    vcl::TEdit* edtCode;
    vcl::TLabel* lblName;
    vcl::TEdit* NameEdit;
    vcl::TLabel* lblPpo;
    deskpack::TReferenceEdit* PpoEdit;
    vcl::TLabel* lblTerritory;
    deskpack::TReferenceEdit* edtTerritory;
    vcl::TLabel* lblOKATO;
    vcl::TEdit* edtOKATO;
    vcl::TLabel* lblOKTMO;
    vcl::TEdit* edtOKTMO;
};

using TPpoDocument = deskpack::TCardDocument<TPpoDocumentForm, PpoRefName>;

} // namespace classification
