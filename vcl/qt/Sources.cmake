# The component layer over Qt Widgets, on X11. Included by the top-level CMakeLists.txt, which
# made the target mivoro_vcl of the toolkit-free part.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(X11 REQUIRED COMPONENTS xcb)
target_sources(mivoro_vcl PRIVATE
  vcl/qt/Application.cpp
  vcl/qt/Button.cpp
  vcl/qt/CheckBox.cpp
  vcl/qt/Control.cpp
  vcl/qt/Convert.cpp
  vcl/qt/Form.cpp
  vcl/qt/Label.cpp
  vcl/qt/ListBox.cpp
  vcl/qt/LowerCase.cpp
  vcl/qt/RuntimeFolder.cpp
  vcl/qt/Memo.cpp
  vcl/qt/TaskbarButton.cpp
  vcl/qt/TerminationSignals.cpp
  vcl/qt/TextListModel.cpp
  vcl/qt/Timer.cpp
  vcl/qt/UniformListView.cpp)
target_link_libraries(mivoro_vcl PUBLIC Qt6::Widgets PRIVATE X11::xcb)
