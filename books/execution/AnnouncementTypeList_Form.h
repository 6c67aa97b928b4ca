// The notification-type book: its list window and its module and reference
// objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The book's reference name.
inline constexpr const char* AnnouncementTypeRefName = "ANNOUNCEMENT_TYPE";
// The notification types of the client data module.
nucpack::TNDataStore& AnnouncementTypeStore();

class TAnnouncementTypeListForm : public deskpack::TStdListForm {
public:
    explicit TAnnouncementTypeListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsDESCRIPTION;
};

using TAnnouncementTypeModule = deskpack::TListModule<TAnnouncementTypeListForm, AnnouncementTypeRefName>;
using TAnnouncementTypeReference =
    deskpack::TListReference<TAnnouncementTypeListForm, AnnouncementTypeRefName, AnnouncementTypeStore>;

} // namespace execution
