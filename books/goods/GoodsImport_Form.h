// The goods import: goods and service categories and items loaded from a
// semicolon-separated file into the goods book, one insert request per
// record, with the outcome of each record in the dialog's log; and its
// module object.
#pragma once

#include "books/goods/BasicImport_Form.h"
#include "platform/deskpack/ClientObject.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace goods {

inline constexpr const char* SGoodsImportCaption = "Импорт товаров и услуг из файла";
inline constexpr const char* SImportNoFileName = "Необходимо указать путь к файлу с данными!";
inline constexpr const char* SImportNoRights = "Недостаточно прав для изменения справочника товаров и услуг";
inline constexpr const char* SImportCannotOpen = "Не удалось открыть указанный файл";
inline constexpr const char* SImportNoData = "В указанном файле отсутствуют данные";
inline constexpr const char* SImportNoDataLines = "В указанном файле не найдено строк с данными";
inline constexpr const char* SImportFieldCount =
    "Ошибка соответствия файла: количество полей в файле не равно количеству известных программе полей";
inline constexpr const char* SImportDone = "Импорт завершен";
// The goods book's access level the import needs (above it).
inline constexpr int GoodsImportAccessLevel = 2;

// The file's columns, by position, as the attributes they are sent under.
inline constexpr std::array<const char*, 9> GoodsImportColumns = {"PARENT_ID", "GOODS_FLAG",       "CAPTION",
                                                                  "CODE",      "CHECK_PRICE",      "DESCRIPTION",
                                                                  "unit_name", "unit_description", "GOODS_KIND"};
// The position of the attribute among the columns (exact name), -1 when
// it is none of them.
int ColumnIndex(const std::string& Name);

// The cell conversions of the import.
// The level: the cell as an integer, 1 when it is none.
std::int64_t ImportLevel(const std::string& Cell);
// GOODS_FLAG: "1" (a category) for the cell "0", else "0".
std::string ImportGoodsFlag(const std::string& Cell);
// CHECK_PRICE: the amount with "," or "." as its decimal separator, in the
// process's number format; "0" when the cell is no amount.
std::string ImportPrice(const std::string& Cell);
// GOODS_KIND: "1", "2", "3" for "Товар", "Услуга", "Работа" (any case) or
// the digit itself; "" for anything else.
std::string ImportGoodsKind(const std::string& Cell);

// The outcome of one record (SendRecord).
enum TSendResult : int { srNotAdded = 0, srAdded = 1, srDuplicate = 2 };

class TfrmGoodsImport : public TfrmBasicImport {
public:
    explicit TfrmGoodsImport(vcl::TComponent* AOwner = nullptr);

    void InitFields() override;
    // Lines are record numbers: the log names the physical line the record
    // begins on.
    void AddLog(const std::string& FileName, const std::string& Message, int LineNo, TLogType LogType,
                bool Repeat) override;

    // "Применить": the right, the file name, InitLog, then ImportFile.
    void btnAcceptClick(vcl::TObject* Sender);
    void edtFileNameDblClick(vcl::TObject* Sender);
    void edtFileNameEnter(vcl::TObject* Sender);
    void edtFileNameExit(vcl::TObject* Sender);

    void ImportFile(const std::string& FileName);
    // Sends the request; gives the outcome and the answer's ID. A server
    // error is logged (type 3, with the request's XML) as not added.
    TSendResult SendRecord(const std::string& FileName, int LineNo, const xml::Element& Request, std::int64_t& ID);

    rtl::TStringList& DeltaList() { return FDeltaList; }
    // The counters of the last run.
    int AddedCount() const { return FAdded; }
    int NotAddedCount() const { return FNotAdded; }
    int DuplicateCount() const { return FDuplicates; }

    vcl::TLabel* Label1;
    vcl::TEdit* edtFileName;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TOpenDialog* OpenDialog;

private:
    void ReadRecords(const std::string& FileName, rtl::TStringList& Records);
    void RunRecords(const std::string& FileName, rtl::TStringList& Records, int First);

    rtl::TStringList FDeltaList;
    // DeltaList as numbers by record (filled after each join).
    std::vector<int> FLineDelta;
    int FAdded = 0, FNotAdded = 0, FDuplicates = 0;
};

class TGoodsImportModule : public deskpack::TClientObject {
public:
    explicit TGoodsImportModule(com::TComServer* Server = nullptr) noexcept : TClientObject(Server) {}

    TfrmGoodsImport* Dialog() const { return dynamic_cast<TfrmGoodsImport*>(Window()); }

protected:
    void InternalInit() override;
};

} // namespace goods
