#include "app/AboutForm.h"

#include "app/WindowFont.h"

#include <iterator>

namespace app {

TForm2* Form2 = nullptr;

namespace {

// Lines 2 to 5 keep the space they end with.
const char* const AboutText[] = {
    "Mivoro",
    "Takže je to aplikace,kterou jsem ",
    "vytvořil,protože jsem se nudil. Předešlá ",
    "verze této aplikace se jmenovala ",
    "Zvindal,ale teď už mi ten název přijde ",
    "dost debilní a tak jsem to přejmenoval.",
    "",
    "www.mivoro.example.com",
    "tobrelo.example.org",
};

}  // namespace

TForm2::TForm2()
    : Memo1(std::make_unique<vcl::TMemo>(*this))
    , Button1(std::make_unique<vcl::TButton>(*this))
{
    SetName("Form2");
    SetFont(WindowFont());
    SetCaption("O programu");
    // The designed place is never used: the window opens in the middle of the screen.
    SetBounds({231, 121}, {216, 191});
    SetPosition(vcl::TPosition::poScreenCenter);

    Memo1->SetName("Memo1");
    Memo1->SetBounds(0, 0, 216, 129);
    SetAlign(*Memo1, vcl::TAlign::alTop);
    Memo1->SetReadOnly(true);
    Memo1->SetWordWrap(true);
    Memo1->SetScrollBars(vcl::TScrollStyle::ssNone);
    Memo1->SetLines({std::begin(AboutText), std::end(AboutText)});

    Button1->SetName("Button1");
    Button1->SetBounds(64, 160, 81, 25);
    Button1->SetCaption("OK");
    Button1->SetModalResult(vcl::mrOk);

    SetTabOrder({Memo1.get(), Button1.get()});
    Memo1->SetFocus();
}

}  // namespace app
