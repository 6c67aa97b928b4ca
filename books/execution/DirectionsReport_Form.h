// The report on execution of expense obligations: the parameters dialog
// that sends one print request to the server processor the caller names
// and fills the spreadsheet template with the answer; its document object.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/spreadsheet/QzExcelRep.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace execution {

// Refusals of the dialog.
inline constexpr const char* SReportNoProcessor = "Не указан процессор для печати отчета";
inline constexpr const char* SReportBadProcessor = "Недопустимое имя процессора для печати отчета";
inline constexpr const char* SReportNoDate = "Необходимо выбрать дату.";

class Tfr_DirectionsReport : public deskpack::TStdDocumentForm {
public:
    explicit Tfr_DirectionsReport(vcl::TComponent* AOwner = nullptr);

    // Binds the dialog under the processor's name and keeps the processor
    // and the template. An empty processor, a processor that is no XML
    // name, or a template that is no bare file name raise.
    void Init(const std::string& Processor, const std::string& Template, host::IClientObject* Obj);
    using deskpack::TStdDocumentForm::Init;
    // What the request carries unchanged.
    void SetDirectionParams(const std::string& DirectionTypeId, const std::string& IncludeSubtypes,
                            const std::string& DirectionIdList);

    // The period: 1 January of the clock's year to the working date.
    void FormShow(vcl::TObject* Sender) override;
    // Runs the report; the dialog stays open.
    void OKActionExecute(vcl::TObject* Sender);

    // The print request of the dialog's values (the period checked first).
    std::string BuildRequest();

    vcl::TLabel* lblBegin;
    nucpack::TNDateEdit* dtBegin;
    vcl::TLabel* lblEnd;
    nucpack::TNDateEdit* dtEnd;
    vcl::TCheckBox* chkRsv;
    vcl::TCheckBox* chkGroup;
    Ssutils::TQzExcelRep QzExcelRep;

    const std::string& Processor() const { return FProcessor; }
    const std::string& LastReport() const { return FLastReport; }

private:
    void CheckDate(nucpack::TNDateEdit* Edit);

    std::string FProcessor, FTemplate, FDirectionTypeId, FIncludeSubtypes, FDirectionIdList, FLastReport;
};

// The document object: reads SERVERPROCESSOR, TEMPLATE, DIRECTION_TYPE_ID,
// INCLUDE_SUBTYPES and DIRECTION_ID_LIST from its call parameters.
class TDirectionsReport final : public deskpack::TCardDocument<Tfr_DirectionsReport, deskpack::HostObjName> {
public:
    using TCardDocument::TCardDocument;

protected:
    void InitCard(Tfr_DirectionsReport& Card) override;
};

} // namespace execution
