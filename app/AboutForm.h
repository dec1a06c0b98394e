// The about window: a few words on the program and where to find its author, and OK.
#pragma once

#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/Memo.h"

#include <memory>

namespace app {

class TForm2 final : public vcl::TForm {
public:
    TForm2();

    const std::unique_ptr<vcl::TMemo> Memo1;
    const std::unique_ptr<vcl::TButton> Button1;
};

extern TForm2* Form2;

}  // namespace app
