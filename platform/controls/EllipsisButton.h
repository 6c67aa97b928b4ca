// A small button with three dots that stands beside an edit and opens a
// window of details about the edit's value.
#pragma once

#include "platform/vcl/Buttons.h"

namespace controls {

class TEllipsisButton : public vcl::TSpeedButton {
public:
    explicit TEllipsisButton(vcl::TComponent* AOwner = nullptr) : vcl::TSpeedButton(AOwner)
    {
        SetCaption("...");
        SetBounds(0, 0, 21, 21);
    }
};

} // namespace controls
