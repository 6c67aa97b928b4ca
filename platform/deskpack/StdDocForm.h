// A card whose record carries detail rows: each detail store is written into
// the record as a container element with one row element per row, and read
// back from it.
#pragma once

#include "platform/deskpack/StdSimpleDocDBForm.h"

#include <string>

namespace deskpack {

class TStdDocForm : public TStdSimpleDocDBForm {
public:
    using TStdSimpleDocDBForm::TStdSimpleDocDBForm;

    // Replaces the element's container child of that name by one holding a
    // row element (rowName) per row of the store.
    static void WriteDetailToXML(xml::Element& Element, const nucpack::TNDataStore& Store,
                                 const std::string& ContainerName, const std::string& RowName);
    // Replaces the store's rows by the rows of the element's container; a
    // record without the container empties the store. A store of a card
    // that is reading its record gets its rows back when the reading fails.
    static void ReadDetailFromXML(const xml::Element& Element, nucpack::TNDataStore& Store,
                                  const std::string& ContainerName);
};

} // namespace deskpack
