// The stock exchanges: a book of one field on the generic list and card of
// simple books.
#pragma once

#include "platform/deskpack/ClientObject.h"
#include "platform/deskpack/Document.h"
#include "platform/deskpack/Reference.h"
#include "platform/nucpack/NDataStore.h"

namespace goods {

inline constexpr const char* StockExchangeRefName = "STOCKEXCHANGE";
inline constexpr const char* SStockExchangeListCaption = "Биржи";
inline constexpr const char* SStockExchangeCardCaption = "Биржа";
inline constexpr const char* StockExchangeField = "NAME";
inline constexpr int StockExchangeNameLength = 255;
// The stock-exchange store of the client data module.
nucpack::TNDataStore& StockExchangeStore();

class TStockExchangeModule : public deskpack::TClientObject {
public:
    explicit TStockExchangeModule(com::TComServer* Server = nullptr) noexcept : TClientObject(Server) {}

protected:
    void InternalInit() override;
};

class TStockExchangeReference : public deskpack::TStdReferenceObject {
public:
    explicit TStockExchangeReference(com::TComServer* Server = nullptr) noexcept : TStdReferenceObject(Server) {}

protected:
    void InternalInit() override;
    vcl::TOwnedPtr<deskpack::TStdCustomForm> CreateListForm() override;
};

class TStockExchangeDocument : public deskpack::TStdDocument {
public:
    explicit TStockExchangeDocument(com::TComServer* Server = nullptr) noexcept : TStdDocument(Server) {}

protected:
    void InternalInit() override;
};

} // namespace goods
