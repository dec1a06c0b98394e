# The Windows build, included by the top-level CMakeLists.txt when cross-compiling with
# cmake/mingw-w64.cmake (or building on Windows with mingw-w64): plain Win32 on user32, gdi32 and
# comctl32, no toolkit.

# Windows 10 and later: per-monitor DPI awareness and the functions that go with it.
add_compile_definitions(UNICODE _UNICODE WINVER=0x0A00 _WIN32_WINNT=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN)

# The desktop of the platform built for: user32's own functions.
add_library(mivoro_platform STATIC input/win32/Win32Desktop.cpp)
target_link_libraries(mivoro_platform PUBLIC mivoro_entries user32)

# What the component layer stands on: the tick, the list, the handles' owners.
add_library(mivoro_win32 STATIC
  vcl/TextStore.cpp
  vcl/win32/PeriodicTick.cpp
  vcl/win32/ReflectedControl.cpp
  vcl/win32/TextListView.cpp
  vcl/win32/Utf16.cpp)
target_link_libraries(mivoro_win32 PUBLIC mivoro_entries user32 gdi32 comctl32 winmm)
target_compile_options(mivoro_win32 PRIVATE -Wall -Wextra)

if(MIVORO_TESTS)
  enable_testing()
  add_subdirectory(tests/win32)
endif()
