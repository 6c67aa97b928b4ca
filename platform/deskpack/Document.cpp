/*
 * Answers the host's document calls by forwarding them to the card shown in the object's window.
 * The interface methods run inside com::SafeCall, so a missing card or a failed load is reported
 * as an HRESULT.
 */
#include "platform/deskpack/Document.h"

#include "platform/rtl/StrUtils.h"

namespace deskpack {

TStdObjectForm& TStdDocument::Card() const
{
    auto* card = dynamic_cast<TStdObjectForm*>(Window());
    if (!card)
        throw rtl::EInvalidOperation(SDocumentHasNoCard);
    return *card;
}

void TStdDocument::Load(std::int64_t ID)
{
    Card().Load(ID);
}

std::int64_t TStdDocument::Get_ID()
{
    return Card().ID();
}

com::HRESULT TStdDocument::SetRecordXML(const std::string& Xml)
{
    return com::SafeCall([&] { Card().SetRecordXML(Xml); });
}

com::HRESULT TStdDocument::GetRecordXML(std::string* Xml)
{
    // The pointer is checked first, so no card is needed to answer E_POINTER.
    if (!Xml)
        return com::E_POINTER;
    return com::SafeCall([&] { *Xml = Card().GetRecordXML(); });
}

com::HRESULT TStdDocument::Get_ID(rtl::Currency* ID)
{
    if (!ID)
        return com::E_POINTER;
    return com::SafeCall([&] { *ID = rtl::Currency::FromInt(Get_ID()); });
}

com::HRESULT TStdDocument::Load(rtl::Currency ID)
{
    return com::SafeCall([&] {
        // Record IDs are whole numbers; a fraction would open another record.
        if (rtl::Currency::FromInt(ID.Trunc()) != ID)
            throw rtl::EConvertError(rtl::StringReplace(SBadRecordID, "%s", std::to_string(ID.ToDouble())));
        // The whole number selects the virtual Load, not this overload again. An ID of 12.5 never
        // gets here: it truncates to 12, which differs from 12.5, and raises.
        Load(ID.Trunc());
    });
}

com::HRESULT TStdDocument::StoreChanged()
{
    return com::SafeCall([&] { Card().StoreChanged(); });
}

com::HRESULT TStdDocument::StoreNew()
{
    return com::SafeCall([&] { Card().StoreNew(); });
}

} // namespace deskpack
