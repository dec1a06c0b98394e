// The Qt widgets behind the layer's components, for what only Qt can show: tests of how the
// widgets behave (keys, painting, accessibility, window manager hints) and the program's probes.
#pragma once

class QCheckBox;
class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace vcl {
class TButton;
class TCheckBox;
class TControl;
class TForm;
class TLabel;
class TListBox;
class TMemo;
class TTimer;
}  // namespace vcl

namespace vcl::qt {

QWidget* WidgetOf(const TControl& control);
QPushButton* ButtonOf(const TButton& button);
QCheckBox* BoxOf(const TCheckBox& box);
QLabel* LabelOf(const TLabel& label);
QListView* ViewOf(const TListBox& list);
QPlainTextEdit* EditOf(const TMemo& memo);
// The top-level window of the form, and the parent of its controls.
QWidget* WindowOf(const TForm& form);
QWidget* ClientOf(const TForm& form);
QTimer* TimerOf(const TTimer& timer);

}  // namespace vcl::qt
