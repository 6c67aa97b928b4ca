// The dialog that asks the user for the values the server names when it
// spawns an accounting account: one labelled edit per parameter, all of them
// required; the values go back as attributes named after the parameters.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <string>
#include <utility>
#include <vector>

namespace accounts {

// The dialog's reference name.
inline constexpr const char* SpawnAccParamRefName = "PARAMETERS";
inline constexpr const char* SSpawnParamsCaption = "Параметры порождения счета";
inline constexpr const char* SFillRequiredFields = "Не заполнены необходимые поля";

class TfrmSpawnAccParam : public deskpack::TStdDocumentForm {
public:
    explicit TfrmSpawnAccParam(vcl::TComponent* AOwner = nullptr);

    // One editor per child element of the request (NAME, CAPTION), in order.
    void XMLToForm(xml::Element& Element) override;
    // The framework's attributes, then NAME = the edit's text per parameter.
    void FormToXML(xml::Element& Element) override;
    // Every edit must be filled in; the first empty one gets the focus.
    void Validate() override;

    // The parameters in order: name and its edit.
    const std::vector<std::pair<std::string, vcl::TEdit*>>& ParamEditors() const { return FParams; }

    vcl::TPanel* Bevel;

private:
    void AddParamEditor(const std::string& Name, const std::string& Caption);
    // The label above the next edit; gives the top of the edit.
    int AddParamLabel(const std::string& Caption, int Left, int Top);
    void ClearParamEditors();

    std::vector<std::pair<std::string, vcl::TEdit*>> FParams;
    std::vector<vcl::TLabel*> FLabels;
    int FBaseHeight = 0;
};

using TSpawnAccParamDocument = deskpack::TCardDocument<TfrmSpawnAccParam, SpawnAccParamRefName>;

} // namespace accounts
