#include "app/AboutForm.h"

#include "app/WindowFont.h"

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
    : Memo1(std::make_unique<vcl::TMemo>(Client()))
    , Button1(std::make_unique<vcl::TButton>(Client()))
{
    Window()->setObjectName(QStringLiteral("Form2"));
    Window()->setFont(WindowFont());
    SetCaption(QStringLiteral("O programu"));
    // The designed place is never used: the window opens in the middle of the screen.
    SetBounds({231, 121}, {216, 191});
    SetPosition(vcl::TPosition::poScreenCenter);

    Memo1->Widget()->setObjectName(QStringLiteral("Memo1"));
    Memo1->Widget()->setGeometry(0, 0, 216, 129);
    SetAlign(*Memo1, vcl::TAlign::alTop);
    Memo1->SetReadOnly(true);
    Memo1->SetWordWrap(true);
    Memo1->SetScrollBars(vcl::TScrollStyle::ssNone);
    QStringList lines;
    for (const char* line : AboutText)
        lines << vcl::Text(line);
    Memo1->SetLines(lines);

    Button1->Widget()->setObjectName(QStringLiteral("Button1"));
    Button1->Widget()->setGeometry(64, 160, 81, 25);
    Button1->SetCaption(QStringLiteral("OK"));
    Button1->SetModalResult(vcl::mrOk);

    for (vcl::TControl* control : {static_cast<vcl::TControl*>(Memo1.get()), static_cast<vcl::TControl*>(Button1.get())})
        control->Widget()->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(Memo1->Widget(), Button1->Widget());
    Memo1->Widget()->setFocus();
}

}  // namespace app
