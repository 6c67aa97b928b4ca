/*
 * Asks for a period and two options, sends them to a server processor as one XML request and hands
 * the answer to the spreadsheet report. The document object reads the call parameters and passes
 * them to Init and SetDirectionParams, which must both run before the OK action. That action
 * builds the request, executes it, loads the answer and runs the report, and an exception at one
 * step stops the later ones. The processor's name becomes the root element of the request.
 */
#include "books/execution/DirectionsReport_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xml/XmlDom.h"

#include <filesystem>
#include <unistd.h>

namespace execution {

namespace {

// The reports folder beside the host's executable.
std::string ReportsDir()
{
    // The error_code form reports failure without throwing. A host at /opt/app/host gives
    // /opt/app/Reports/; if the link cannot be read, the folder is relative to the working
    // directory.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("Reports/") : (exe.parent_path() / "Reports").string() + "/";
}

} // namespace

Tfr_DirectionsReport::Tfr_DirectionsReport(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("fr_DirectionsReport");
    SetCaption("Исполнение расходных обязательств");
    QzExcelRep.AddInFile = "QEL2.xla";
    QzExcelRep.Section = "Template";

    deskpack::TFormBuilder ui(*this, this);
    dtBegin = ui.Add<nucpack::TNDateEdit>("dtBegin", {"lblBegin", "Начальная дата", &lblBegin});
    dtEnd = ui.Add<nucpack::TNDateEdit>("dtEnd", {"lblEnd", "Конечная дата", &lblEnd});
    chkRsv = ui.CheckBox("chkRsv", "Учитывать резерв");
    chkRsv->SetChecked(true);
    chkGroup = ui.CheckBox("chkGroup", "Группировать по расходному обязательству");
    chkGroup->SetChecked(true);
    OKButton->SetHint("Запустить");
    // The OK action gets the report run as its handler, bound so that an error raised there is
    // shown to the user.
    actOK->OnExecute = deskpack::BindShowingErrors(this, &Tfr_DirectionsReport::OKActionExecute);
}

// All checks come before the base Init and the assignments, so a refused call leaves the dialog
// unbound and its stored values unchanged.
void Tfr_DirectionsReport::Init(const std::string& Processor, const std::string& Template, host::IClientObject* Obj)
{
    if (Processor.empty())
        throw nucpack::ENError(SReportNoProcessor, nucpack::NERR_INPUT);
    // The processor names the request's element: only an XML name is taken.
    try {
        // The element is made in a temporary document and dropped; only whether the call throws
        // matters.
        xml::Document().createElement(Processor);
    } catch (const std::exception&) {
        throw nucpack::ENError(SReportBadProcessor, nucpack::NERR_INPUT);
    }
    // An empty template name is let through. A given one must have no folder part, because the
    // folder is set separately below.
    if (!Template.empty() && !Ssutils::TQzExcelRep::IsBareFileName(Template))
        throw nucpack::ENError(Ssutils::SReportBadTemplateName, nucpack::NERR_INPUT);
    TStdDocumentForm::Init(Processor, Obj);
    FProcessor = Processor;
    FTemplate = Template;
    QzExcelRep.SetTemplateDir(ReportsDir());
}

// The values are kept as text and not interpreted. If this is not called, the request carries the
// three attributes empty.
void Tfr_DirectionsReport::SetDirectionParams(const std::string& DirectionTypeId, const std::string& IncludeSubtypes,
                                              const std::string& DirectionIdList)
{
    FDirectionTypeId = DirectionTypeId;
    FIncludeSubtypes = IncludeSubtypes;
    FDirectionIdList = DirectionIdList;
}

void Tfr_DirectionsReport::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    // Both dates are set again at each showing, which replaces a period entered before.
    int year = 0, month = 0, day = 0;
    rtl::DecodeDate(rtl::Now(), year, month, day);
    dtBegin->SetDate(rtl::EncodeDate(year, 1, 1));
    dtEnd->SetDate(deskpack::SysDM().WorkingDate());
}

// Raises if the edit holds no usable date; BuildRequest calls it for both ends of the period.
void Tfr_DirectionsReport::CheckDate(nucpack::TNDateEdit* Edit)
{
    // An empty edit is no date (its 0 would decode to 1899).
    if (Edit->IsEmpty() || !Edit->IsValid())
        throw rtl::Exception(SReportNoDate);
    int year = 0, month = 0, day = 0;
    rtl::DecodeDate(Edit->Date(), year, month, day);
    if (year <= 0 || month < 1 || month > 12 || day < 1 || day > 31)
        throw rtl::Exception(SReportNoDate);
}

std::string Tfr_DirectionsReport::BuildRequest()
{
    CheckDate(dtBegin);
    CheckDate(dtEnd);
    // With both boxes ticked and a processor named Proc, the result is a single Proc element with
    // action="print", the two dates, IS_RES="1", GROUP_DIR="1" and the three direction attributes.
    // Init has already shown that FProcessor can name an element.
    xml::Document doc;
    xml::Element request = doc.appendChild(doc.createElement(FProcessor));
    request.setAttribute("action", "print");
    request.setAttribute("BEGIN_DATE", nucpack::DateTimeToNString(dtBegin->Date()));
    request.setAttribute("END_DATE", nucpack::DateTimeToNString(dtEnd->Date()));
    request.setAttribute("IS_RES", chkRsv->Checked() ? "1" : "0");
    request.setAttribute("GROUP_DIR", chkGroup->Checked() ? "1" : "0");
    request.setAttribute("DIRECTION_TYPE_ID", FDirectionTypeId);
    request.setAttribute("INCLUDE_SUBTYPES", FIncludeSubtypes);
    request.setAttribute("DIRECTION_ID_LIST", FDirectionIdList);
    return request.xml();
}

void Tfr_DirectionsReport::OKActionExecute(vcl::TObject*)
{
    // A bad date raises here, before anything is sent to the server.
    const std::string request = BuildRequest();
    const std::string answer = nucpack::ExecXML(deskpack::WindowKernel(*this), request);
    // An answer that does not load runs no report.
    xml::Document answerDoc = xml::LoadXMLDocument(answer);
    QzExcelRep.SetTemplateName(FTemplate);
    // Only the root element of the answer is passed on. FLastReport changes after RunReport has
    // returned, so a run that raises leaves the previous value.
    FLastReport = QzExcelRep.RunReport(0, answerDoc.documentElement().xml());
}

void TDirectionsReport::InitCard(Tfr_DirectionsReport& Card)
{
    // A parameter missing from the call reads as an empty string. Init therefore refuses a call
    // without SERVERPROCESSOR, and the direction values are then not set.
    const rtl::TStringList params = rtl::ParseCallParams(GetParams());
    Card.Init(params.Values("SERVERPROCESSOR"), params.Values("TEMPLATE"), AsClientObject());
    Card.SetDirectionParams(params.Values("DIRECTION_TYPE_ID"), params.Values("INCLUDE_SUBTYPES"),
                            params.Values("DIRECTION_ID_LIST"));
}

KADREF_REGISTER_OBJECT_CLASS(TDirectionsReport);

} // namespace execution
