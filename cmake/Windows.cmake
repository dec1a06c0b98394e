# The Windows build, included by the top-level CMakeLists.txt when cross-compiling with
# cmake/mingw-w64.cmake (or building on Windows with mingw-w64): plain Win32 on user32, gdi32 and
# comctl32, no toolkit.

# The Windows build is where the Windows backend and the shared sources meet another compiler
# than the Linux one: it holds them to the standard language, without GNU extensions, and to no
# warnings. A Win32 structure is initialized by its size alone ({sizeof info, SIF_ALL}), the rest
# zero as meant, which GCC would warn of.
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)

# Windows 10 and later: per-monitor DPI awareness and the functions that go with it.
add_compile_definitions(UNICODE _UNICODE WINVER=0x0A00 _WIN32_WINNT=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN)

# What the component layer stands on: the tick, the list, the handles' owners.
add_library(mivoro_win32 STATIC
  vcl/win32/PeriodicTick.cpp
  vcl/win32/ReflectedControl.cpp
  vcl/win32/TextListView.cpp
  vcl/win32/Utf16.cpp)
target_link_libraries(mivoro_win32 PUBLIC mivoro_entries mivoro_text user32 gdi32 comctl32 winmm)

# The program's resources: icon, help glyph, version block and manifest, in one script. The
# pictures are written at build time from app/IconArt.cpp by a tool that runs on the build
# machine: when cross-compiling it is a project of its own, built with the build machine's
# compiler.
set(MIVORO_ART_DIR ${CMAKE_CURRENT_BINARY_DIR}/art)
set(MIVORO_ART_FILES ${MIVORO_ART_DIR}/mivoro-toy.ico ${MIVORO_ART_DIR}/help-glyph.bmp)
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(MIVORO_ART_TOOL_DIR ${CMAKE_CURRENT_BINARY_DIR}/art-export)
  ExternalProject_Add(win32_art_export
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/packaging/win32
    BINARY_DIR ${MIVORO_ART_TOOL_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${MIVORO_ART_TOOL_DIR}/win32-art-export)
  set(MIVORO_ART_TOOL ${MIVORO_ART_TOOL_DIR}/win32-art-export)
else()
  add_executable(win32-art-export packaging/win32/ArtExport.cpp packaging/win32/IconFiles.cpp app/IconArt.cpp)
  target_include_directories(win32-art-export PRIVATE ${PROJECT_SOURCE_DIR})
  find_package(ZLIB REQUIRED)
  target_link_libraries(win32-art-export PRIVATE ZLIB::ZLIB)
  set(MIVORO_ART_TOOL $<TARGET_FILE:win32-art-export>)
  add_custom_target(win32_art_export DEPENDS win32-art-export)
endif()
add_custom_command(
  OUTPUT ${MIVORO_ART_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MIVORO_ART_DIR}
  COMMAND ${MIVORO_ART_TOOL} ${MIVORO_ART_DIR}
  DEPENDS win32_art_export ${PROJECT_SOURCE_DIR}/app/IconArt.cpp ${PROJECT_SOURCE_DIR}/packaging/win32/IconFiles.cpp
  COMMENT "Writing the icon and the help glyph"
  VERBATIM)
configure_file(app/win32/mivoro-toy.manifest.in mivoro-toy.manifest @ONLY)
configure_file(app/win32/mivoro-toy.rc.in mivoro-toy.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/mivoro-toy.rc PROPERTIES
  OBJECT_DEPENDS "${MIVORO_ART_FILES};${CMAKE_CURRENT_BINARY_DIR}/mivoro-toy.manifest")
enable_language(RC)
add_library(mivoro_resources OBJECT ${CMAKE_CURRENT_BINARY_DIR}/mivoro-toy.rc)
add_custom_target(win32_art DEPENDS ${MIVORO_ART_FILES})
add_dependencies(mivoro_resources win32_art)
