#include "platform/deskpack/StdDocForm.h"

namespace deskpack {

void TStdDocForm::WriteDetailToXML(xml::Element& Element, const nucpack::TNDataStore& Store,
                                   const std::string& ContainerName, const std::string& RowName)
{
    for (xml::Element old = Element.childByName(ContainerName); old; old = Element.childByName(ContainerName))
        Element.removeChild(old);
    xml::Document doc;
    xml::Element container = Element.appendChild(doc.createElement(ContainerName));
    Store.GetXMLData(container, RowName);
}

void TStdDocForm::ReadDetailFromXML(const xml::Element& Element, nucpack::TNDataStore& Store,
                                    const std::string& ContainerName)
{
    const xml::Element container = Element.childByName(ContainerName);
    if (!container)
        Store.Clear();
    else
        Store.PutXMLData(container);
}

} // namespace deskpack
