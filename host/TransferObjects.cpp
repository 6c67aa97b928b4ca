/*
 * Builds two windows and the client objects that show them: a read-only listing of call parameters
 * and a legal act card filled from an XML element. Both forms create their controls in the
 * constructor, so later calls can write into them straight away. In the list window the opening
 * parameters and those sent later by event both end in ShowParams, which replaces everything
 * shown. The card looks up its type and issuing bodies in the planning data module and takes its
 * other fields straight from attributes.
 */
#include "host/TransferObjects.h"

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ClientObject.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/planning/PlanningDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

namespace hostapp {

TDocumentListForm::TDocumentListForm(vcl::TComponent* AOwner) : TStdCustomForm(AOwner)
{
    SetName("frmDocumentList");
    SetCaption("Документы");
    deskpack::TFormBuilder ui(*this, this);
    lblCaption = ui.Add<vcl::TLabel>("lblCaption");
    memParams = ui.Memo("memParams", "Отбор документов:");
    memParams->SetReadOnly(true);
}

void TDocumentListForm::Init(host::IClientObject* Obj, const std::string& Params)
{
    TStdCustomForm::Init(Obj, Params);
    ShowParams(Params);
}

// The base class sees the event first. Handled is set only after ShowParams returns, so parameters
// that raise there leave it as the base left it.
void TDocumentListForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                    bool& Handled)
{
    TStdCustomForm::NotifyEvent(Sender, Event, Data, Handled);
    if (Event == host::EVENT_CHILD_PARAMS) {
        ShowParams(rtl::VarToStr(Data));
        Handled = true;
    }
}

void TDocumentListForm::ShowParams(const std::string& Params)
{
    // Parsed before a control is touched: text that raises here leaves the former caption and
    // lines standing.
    const rtl::TCallParams params(Params);
    std::string lines;
    for (int i = 0; i < params.List().Count(); ++i) {
        const std::string name = params.List().Names(i);
        // CAPTION, in any letter case, goes to the title and label instead. With CAPTION=A, X=1
        // and Y=2 the memo gets the two lines X=1 and Y=2.
        if (rtl::SameText(name, "CAPTION"))
            continue;
        lines += name + "=" + params.Value(name) + "\n";
    }
    const std::string caption = params.Value("CAPTION");
    // Without a caption the window title falls back to the default, while the label below is
    // emptied.
    SetCaption(caption.empty() ? "Документы" : caption);
    lblCaption->SetCaption(caption);
    memParams->SetText(lines);
}

TLawActCardForm::TLawActCardForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("LawActCardForm");
    SetNewCaption("Новый правовой акт");
    SetEditCaption("Правовой акт");
    SetViewCaption("Правовой акт");
    deskpack::TFormBuilder ui(*this, this);
    edtType = ui.Edit("edtType", "Тип:");
    edtWriters = ui.Edit("edtWriters", "Органы, издающие документ:");
    edtActDate = ui.Edit("edtActDate", "Дата:");
    edtNumber = ui.Edit("edtNumber", "Номер:", 50);
    edtStartDate = ui.Edit("edtStartDate", "Дата вступления в силу:");
    edtEndDate = ui.Edit("edtEndDate", "Срок действия:");
    edtCaption = ui.Memo("edtCaption", "Заглавие:", 4000);
    // Legal acts are kept by the planning module: here they are only shown.
    SetSaveToServer(false);
}

void TLawActCardForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    planning::TPlanningDM& dm = planning::PlanningDM();
    std::int64_t typeId = 0;
    // A type id that does not parse as a number gives an empty field and no lookup.
    edtType->SetText(rtl::TryStrToInt64(Element.getAttribute("PL_LAWACTTYPE_ID"), typeId) ? dm.LawActTypeCaption(typeId)
                                                                                          : std::string());
    edtWriters->SetText(dm.LawWriterCaptions(Element.getAttribute("PL_LAWWRITER_ID_LIST")));
    edtActDate->SetText(Element.getAttribute("ACT_DATE"));
    edtNumber->SetText(Element.getAttribute("ACT_NUMBER"));
    edtStartDate->SetText(Element.getAttribute("START_DATE"));
    edtEndDate->SetText(Element.getAttribute("END_DATE"));
    edtCaption->SetText(Element.getAttribute("CAPTION"));
    // Any action other than View, an empty one included, gives edit mode; saving stays off in
    // both, as the constructor set it.
    SetCurMode(rtl::SameText(DocAction(), "View") ? deskpack::cmView : deskpack::cmEdit);
}

namespace {

class TDocumentListModule final : public deskpack::TClientObject {
public:
    using TClientObject::TClientObject;

protected:
    void InternalInit() override
    {
        TClientObject::InternalInit();
        // The window gets this object and its call parameters through the callback, which ends in
        // ShowParams.
        OpenWindow(vcl::CreateForm<TDocumentListForm>(),
                   [&](TDocumentListForm& window) { window.Init(AsClientObject(), GetParams()); });
    }
};

using TLawActDocument = deskpack::TCardDocument<TLawActCardForm, LawActCardName>;

} // namespace

com::ComPtr<host::IClientObject> MakeDocumentListModule()
{
    return com::MakeComObject<TDocumentListModule>().As<host::IClientObject>();
}

com::ComPtr<host::IClientObject> MakeLawActDocument()
{
    return com::MakeComObject<TLawActDocument>().As<host::IClientObject>();
}

} // namespace hostapp
