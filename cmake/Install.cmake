# What `cmake --install` puts where, and the package that CPack makes of it: a .deb on Linux, a
# ZIP on Windows. Included at the end of the top-level CMakeLists.txt.
include(GNUInstallDirs)

set(MIVORO_APP_ID org.example.MivoroToy)

if(WIN32)
  # One folder to unpack anywhere and start from: the program beside its README, with Windows'
  # line ends (Notepad before Windows 10 version 1809 knows no others).
  install(TARGETS mivoro-toy RUNTIME DESTINATION .)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/README-Windows.txt README-Windows.txt @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README-Windows.txt DESTINATION .)
else()
  install(TARGETS mivoro-toy RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(UNIX AND NOT APPLE)
  # The launcher icon: the 32 × 32 picture of app/IconArt.cpp, scaled up by nearest neighbour at
  # build time, so the theme icons can never drift from the one the window shows.
  add_executable(icon-export EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/packaging/IconExport.cpp ${PROJECT_SOURCE_DIR}/app/IconArt.cpp)
  target_include_directories(icon-export PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(icon-export PRIVATE Qt6::Gui)

  set(MIVORO_ICON_SIZES 16 32 48 64 128 256)
  set(MIVORO_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor)
  set(MIVORO_ICON_FILES)
  foreach(size IN LISTS MIVORO_ICON_SIZES)
    list(APPEND MIVORO_ICON_FILES ${MIVORO_ICON_DIR}/${size}x${size}/apps/mivoro-toy.png)
  endforeach()
  add_custom_command(
    OUTPUT ${MIVORO_ICON_FILES}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:icon-export> ${MIVORO_ICON_DIR} mivoro-toy ${MIVORO_ICON_SIZES}
    DEPENDS icon-export
    COMMENT "Painting the launcher icons"
    VERBATIM)
  # Painted when installed or packaged, which is where they are read: a build for the tests does
  # without them.
  add_custom_target(icons DEPENDS ${MIVORO_ICON_FILES})
  install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\" --target icons
                                RESULT_VARIABLE painted)
                if(NOT painted EQUAL 0)
                  message(FATAL_ERROR \"the launcher icons were not painted\")
                endif()")
  install(DIRECTORY ${MIVORO_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${MIVORO_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${MIVORO_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_PACKAGE_NAME mivoro-toy)
set(CPACK_PACKAGE_VENDOR "The Mivoro toy developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Records the mouse pointer and its clicks, and plays them back")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Mivoro toy developers <mivoro-toy@example.org>")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the text below it.
set(CPACK_PACKAGE_DESCRIPTION
    "A small X11 program: every 10 ms it adds the pointer's position to a list,\n\
and each press of the left or right button, then moves the real pointer\n\
along the list again and repeats the clicks.")
# Library dependencies are read from the binary with dpkg-shlibdeps (package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
