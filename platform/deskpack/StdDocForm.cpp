/*
 * Moves detail rows between a store and a container element of the record; reading first lets the
 * owning card keep the old rows.
 */
#include "platform/deskpack/StdDocForm.h"

namespace deskpack {

void TStdDocForm::WriteDetailToXML(xml::Element& Element, const nucpack::TNDataStore& Store,
                                   const std::string& ContainerName, const std::string& RowName)
{
    // Removes duplicates too, so a later childByName finds the new container.
    for (xml::Element old = Element.childByName(ContainerName); old; old = Element.childByName(ContainerName))
        Element.removeChild(old);
    xml::Document doc;
    xml::Element container = Element.appendChild(doc.createElement(ContainerName));
    Store.GetXMLData(container, RowName);
}

void TStdDocForm::ReadDetailFromXML(const xml::Element& Element, nucpack::TNDataStore& Store,
                                    const std::string& ContainerName)
{
    // A card reading its record keeps the rows: a refused record gives them
    // back.
    for (vcl::TComponent* o = Store.Owner(); o; o = o->Owner()) {
        // The nearest card up the owner chain does the keeping; a store outside any card is read
        // without it.
        if (auto* card = dynamic_cast<TStdObjectForm*>(o)) {
            card->KeepStoreForLoad(Store);
            break;
        }
    }
    const xml::Element container = Element.childByName(ContainerName);
    if (!container)
        Store.Clear();
    else
        Store.PutXMLData(container);
}

} // namespace deskpack
