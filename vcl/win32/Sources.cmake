# The component layer over Win32 (user32, gdi32, comctl32). Included by the Windows build, which
# made the target mivoro_vcl of the toolkit-free part.
target_sources(mivoro_vcl PRIVATE
  vcl/win32/Application.cpp
  vcl/win32/Button.cpp
  vcl/win32/CheckBox.cpp
  vcl/win32/Control.cpp
  vcl/win32/Form.cpp
  vcl/win32/FormFocus.cpp
  vcl/win32/FormLayout.cpp
  vcl/win32/FormProcedure.cpp
  vcl/win32/FormScroll.cpp
  vcl/win32/Label.cpp
  vcl/win32/ListBox.cpp
  vcl/win32/LowerCase.cpp
  vcl/win32/Memo.cpp
  vcl/win32/TerminationSignals.cpp
  vcl/win32/Timer.cpp)
target_link_libraries(mivoro_vcl PUBLIC mivoro_win32)
