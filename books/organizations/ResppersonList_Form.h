// The book of the persons responsible for receiving money: the list,
// filtered by organization and by the actual mark, and its module and
// reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <memory>
#include <string>

namespace organizations {

inline constexpr const char* ResppersonRefName = "RESPPERSON";
inline constexpr const char* SResppersonListCaption = "Лица, ответственные за получение ден. средств";

// The book's store (the product standard data module's persons).
nucpack::TNDataStore& ResppersonBookStore();

// What the call parameters say: "SOFT=1,ORG_ID=<id>" presets a changeable
// organization, other name=value text presets none; text without "SOFT" is
// the organization's ID itself. OrgID -1: none.
struct TResppersonParams {
    std::int64_t OrgID = -1;
    bool Soft = false;
    explicit TResppersonParams(const std::string& Params);
};

class TfrmResppersonList : public deskpack::TStdListForm {
public:
    explicit TfrmResppersonList(vcl::TComponent* AOwner = nullptr);
    ~TfrmResppersonList() override;

    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    // ModuleMode: the list was opened for browsing (by the module object).
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params, bool SelectMode,
              bool ModuleMode);
    bool NewRecordXML(xml::Element& Element) override;
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    void CheckActionsEnabled() override;

    void cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept);
    void cdsCalcFields(nucpack::TNDataSet* DataSet);
    void cdsACTUAL_FLAGGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);

    // ---- state
    std::int64_t OrgID() const { return FOrgID; }
    bool ModuleMode() const { return FModuleMode; }
    void SetModuleMode(bool Value) { FModuleMode = Value; }
    bool OrgFilterEditable() const { return FOrgEditable; }
    int AccessLevel() const { return FAccessLevel; }

    nucpack::TNField *cdsID, *cdsVERSION, *cdsORG_ID, *cdsAPPOINTMENT_ID, *cdsAPPOINTMENT_CAPTION, *cdsFIO, *cdsPHONE,
        *cdsORG_CAPTION, *cdsNOTE, *cdsACTUAL_FLAG, *cdsACCESS_MODE;
    deskpack::TReferenceEdit* edtOrg;
    vcl::TCheckBox* cbxActualFlag;

private:
    void PresetOrg(const std::string& Params);

    std::unique_ptr<deskpack::TMethodFilter<TfrmResppersonList>> FFilter;
    std::int64_t FOrgID = -1;
    bool FModuleMode = false;
    bool FOrgEditable = true;
    int FAccessLevel = 0;
};

// The module object opens the list for browsing (module mode on).
class TResppersonModule final : public deskpack::TListModule<TfrmResppersonList, ResppersonRefName> {
public:
    using TListModule::TListModule;

protected:
    void BindDataSets(TfrmResppersonList& List) override { List.SetModuleMode(true); }
};

using TResppersonReference = deskpack::TListReference<TfrmResppersonList, ResppersonRefName, ResppersonBookStore>;

} // namespace organizations
