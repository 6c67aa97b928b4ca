// The document object of a book: opens the book's card (TStdDocumentForm)
// for one record and answers the host's IDocument through it.
#pragma once

#include "platform/deskpack/ClientObject.h"
#include "platform/deskpack/StdDocumentForm.h"

#include <cstdint>
#include <string>

namespace deskpack {

inline constexpr const char* SDocumentHasNoCard = "У документа нет карточки";
inline constexpr const char* SBadRecordID = "Неверный ключ записи: %s";

class TStdDocument : public TClientObjectT<host::IDocument> {
public:
    explicit TStdDocument(com::TComServer* Server = nullptr) noexcept : TClientObjectT(Server) {}

    // ---- the virtual operations after TClientObject's eight
    // Reads the record of the ID from the server into the card.
    virtual void Load(std::int64_t ID);
    // The card's record ID (negative while the record is not stored).
    virtual std::int64_t Get_ID();

    // The window as a card; raises SDocumentHasNoCard when there is none.
    TStdObjectForm& Card() const;

    using TClientObjectT::Get_Children;
    using TClientObjectT::NotifyEvent;
    using TClientObjectT::Set_Children;

    // ---- IDocument
    com::HRESULT SetRecordXML(const std::string& Xml) override;
    com::HRESULT GetRecordXML(std::string* Xml) override;
    com::HRESULT Get_ID(rtl::Currency* ID) override;
    com::HRESULT Load(rtl::Currency ID) override;
    com::HRESULT StoreChanged() override;
    com::HRESULT StoreNew() override;
};

} // namespace deskpack
