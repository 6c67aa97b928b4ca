// Captions, containers and the masked edit of the control library.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace controls {

class TQzLabel : public vcl::TLabel {
public:
    using vcl::TLabel::TLabel;
};

class TQzPanel : public vcl::TPanel {
public:
    explicit TQzPanel(vcl::TComponent* AOwner = nullptr);
};

class TQzGroupBox : public vcl::TGroupBox {
public:
    using vcl::TGroupBox::TGroupBox;
};

// The masked edit with helpers for code masks (digit groups and literal
// separators such as "000.00.000").
class TQzMaskEdit : public vcl::TMaskEdit {
public:
    explicit TQzMaskEdit(vcl::TComponent* AOwner = nullptr);

    // The characters of the input positions in order, without the mask's
    // literals; blank positions are dropped at the end and become the
    // filler inside ("12_.3" with filler '0' gives "1203" for "00.00").
    // Without a mask: the text with blanks around dropped.
    std::string InputText(char filler = ' ') const;
    // True when no input position holds a character (or, without a mask,
    // the text is blank).
    bool IsBlank() const;
    // Sets a new mask and shows the current input characters through it.
    void ChangeEditMask(const std::string& mask);
};

} // namespace controls
