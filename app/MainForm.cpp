#include "app/MainForm.h"

#include "app/AboutForm.h"
#include "app/Icon.h"
#include "app/RecorderClock.h"
#include "app/WindowFont.h"
#include "vcl/Application.h"

#include <QEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace app {

TForm1* Form1 = nullptr;
bool leftHeld = false;
bool rightHeld = false;
int32_t playIndex = 0;

namespace {

// The controls of the main window: where each sits in the client area, its text, whether it is
// enabled at start, and its place in the tab order (-1: not reached by Tab).
struct Placement {
    const char* name;
    int left, top, width, height;
    const char* text;
    bool enabled;
    int tabOrder;
};

constexpr Placement MainWindowControls[] = {
    {"ListBox1", 0, 8, 121, 97, "", true, 0},
    {"Button1", 128, 8, 75, 25, "Jdi", true, 1},
    {"Button2", 128, 40, 75, 25, "Zastav jdění", false, 2},
    {"Label1", 320, 144, 104, 13, "made by Tobrelo 2005", true, -1},
    {"Button3", 304, 8, 75, 25, "Pusť to", false, 3},
    {"Button4", 304, 40, 73, 25, "Zastav pusť to", false, 4},
    {"BitBtn1", 8, 136, 57, 25, "&Help", true, 5},
    {"Label2", 208, 48, 65, 13, "= klávesa \"k\"", true, -1},
    {"CheckBox1", 136, 120, 121, 17, "Schovat po pusť to", true, 6},
    {"CheckBox2", 136, 144, 97, 17, "Pouštět dokola", true, 7},
    {"Button5", 16, 104, 75, 25, "Smazat", true, 8},
};

const Placement& PlacementOf(const char* name)
{
    return *std::find_if(std::begin(MainWindowControls), std::end(MainWindowControls),
                         [name](const Placement& row) { return std::strcmp(row.name, name) == 0; });
}

void ApplyText(vcl::TButton& button, const char* text) { button.SetCaption(vcl::Text(text)); }
void ApplyText(vcl::TLabel& label, const char* text) { label.SetCaption(vcl::Text(text)); }
void ApplyText(vcl::TCheckBox& box, const char* text) { box.SetCaption(vcl::Text(text)); }
void ApplyText(vcl::TListBox&, const char*) {}

// H alone clicks the help button while the focus is on a control that takes no typed
// characters, as Alt+H does anywhere in the window.
class AccessKeyWithoutAlt final : public QObject {
public:
    AccessKeyWithoutAlt(QObject* parent, vcl::TButton& target) : QObject(parent), target_(target) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_H && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                target_.Button()->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    vcl::TButton& target_;
};

}  // namespace

template <class Component>
Component* TForm1::Own(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
}

template <class Component>
Component* TForm1::Place(std::unique_ptr<Component> component, const char* name)
{
    const Placement& row = PlacementOf(name);
    QWidget* widget = component->Widget();
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(row.left, row.top, row.width, row.height);
    widget->setEnabled(row.enabled);
    widget->setFocusPolicy(row.tabOrder < 0 ? Qt::NoFocus : Qt::StrongFocus);
    ApplyText(*component, row.text);
    return Own(std::move(component));
}

TForm1::TForm1()
{
    Window()->setObjectName(QStringLiteral("Form1"));
    Window()->setFont(WindowFont());
    SetCaption(QStringLiteral("Mivoro toy"));
    SetBounds({192, 107}, {432, 166});

    ListBox1 = Place(std::make_unique<vcl::TListBox>(Client()), "ListBox1");
    cas = Own(std::make_unique<vcl::TTimer>(Window()));
    Button1 = Place(std::make_unique<vcl::TButton>(Client()), "Button1");
    Button2 = Place(std::make_unique<vcl::TButton>(Client()), "Button2");
    Label1 = Place(std::make_unique<vcl::TLabel>(Client()), "Label1");
    promitac = Own(std::make_unique<vcl::TTimer>(Window()));
    Button3 = Place(std::make_unique<vcl::TButton>(Client()), "Button3");
    Button4 = Place(std::make_unique<vcl::TButton>(Client()), "Button4");
    BitBtn1 = Place(std::make_unique<vcl::TBitBtn>(Client(), vcl::TBitBtnKind::bkHelp, HelpGlyph()), "BitBtn1");
    Label2 = Place(std::make_unique<vcl::TLabel>(Client()), "Label2");
    CheckBox1 = Place(std::make_unique<vcl::TCheckBox>(Client()), "CheckBox1");
    CheckBox2 = Place(std::make_unique<vcl::TCheckBox>(Client()), "CheckBox2");
    Button5 = Place(std::make_unique<vcl::TButton>(Client()), "Button5");

    // Tab order, and the focus on the list when the window first opens.
    std::vector<const Placement*> tabbed;
    for (const Placement& row : MainWindowControls) {
        if (row.tabOrder >= 0)
            tabbed.push_back(&row);
    }
    std::sort(tabbed.begin(), tabbed.end(), [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
    for (size_t i = 1; i < tabbed.size(); ++i)
        QWidget::setTabOrder(Client()->findChild<QWidget*>(tabbed[i - 1]->name), Client()->findChild<QWidget*>(tabbed[i]->name));
    ListBox1->Widget()->setFocus();

    auto* accessKey = new AccessKeyWithoutAlt(Window(), *BitBtn1);
    for (vcl::TControl* control : std::initializer_list<vcl::TControl*>{Button1, Button2, Button3, Button4, BitBtn1, Button5, CheckBox1, CheckBox2})
        control->Widget()->installEventFilter(accessKey);

    cas->SetInterval(1);
    cas->SetTickSource(DesktopClockTicks());
    cas->Timer()->setObjectName(QStringLiteral("cas"));
    promitac->SetInterval(1);
    promitac->Timer()->setObjectName(QStringLiteral("promitac"));

    cas->OnTimer = [this](TObject* sender) { casTimer(sender); };
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };
    Button4->OnClick = [this](TObject* sender) { Button4Click(sender); };
    promitac->OnTimer = [this](TObject* sender) { promitacTimer(sender); };
    BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };
    Button5->OnClick = [this](TObject* sender) { Button5Click(sender); };
}

void TForm1::FormCreate(TObject*)
{
    leftHeld = false;
    rightHeld = false;
    playIndex = 0;
}

void TForm1::Button5Click(TObject*)
{
    ListBox1->Items().Clear();
    Button3->SetEnabled(false);
}

void TForm1::BitBtn1Click(TObject*)
{
    Form2->ShowModal();
}

}  // namespace app
