# What `cmake --install` puts where, and the package that CPack makes of it: a .deb on Linux, a
# ZIP on Windows. Included at the end of the top-level CMakeLists.txt.
include(GNUInstallDirs)

set(MIVORO_APP_ID org.example.MivoroToy)
# Who answers for the package, and where the program lives: the .deb's Maintainer and Homepage,
# its copyright file and changelog, and the AppStream metadata all take them from here.
set(MIVORO_MAINTAINER "Mivoro toy developers <mivoro-toy@example.org>")
set(MIVORO_HOMEPAGE "https://mivoro-toy.example.org/")

if(WIN32)
  # One folder to unpack anywhere and start from: the program beside its README, with Windows'
  # line ends (Notepad before Windows 10 version 1809 knows no others).
  install(TARGETS mivoro-toy RUNTIME DESTINATION .)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/README-Windows.txt README-Windows.txt @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README-Windows.txt DESTINATION .)
else()
  install(TARGETS mivoro-toy RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A stripped install (`cmake --install --strip`, and CPack's) leaves out the compiler's notes as
  # well, as Debian's own packages do.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/mivoro-toy\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endif()

if(UNIX AND NOT APPLE)
  # The launcher icon: the picture of app/IconArt.cpp drawn for each size at build time, so the
  # theme icons can never drift from the one the window shows.
  add_executable(icon-export EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/packaging/IconExport.cpp ${PROJECT_SOURCE_DIR}/app/IconArt.cpp)
  target_include_directories(icon-export PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(icon-export PRIVATE Qt6::Gui)

  set(MIVORO_ICON_SIZES 16 22 24 32 48 64 128 256)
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
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${MIVORO_APP_ID}.metainfo.xml ${MIVORO_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${MIVORO_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The manual page and what Debian expects beside every package's program: the licence in its
  # machine-readable form and the changelog, compressed as dpkg's tools compress them (best, and
  # without a time stamp, so that two builds give the same bytes). The package is made from the
  # program's own tree, so it is a native one: its changelog is changelog.gz.
  set(MIVORO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/mivoro-toy)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/mivoro-toy.1 mivoro-toy.1 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog changelog @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright copyright @ONLY)
  find_program(MIVORO_GZIP gzip REQUIRED)
  set(MIVORO_GZIPPED)
  foreach(file mivoro-toy.1 changelog)
    add_custom_command(
      OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz
      COMMAND ${MIVORO_GZIP} -9 -n -k -f ${CMAKE_CURRENT_BINARY_DIR}/${file}
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file}
      VERBATIM)
    list(APPEND MIVORO_GZIPPED ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz)
  endforeach()
  add_custom_target(package-docs ALL DEPENDS ${MIVORO_GZIPPED})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/mivoro-toy.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
          DESTINATION ${MIVORO_DOC_DIR})
endif()

set(CPACK_PACKAGE_NAME mivoro-toy)
set(CPACK_PACKAGE_VENDOR "The Mivoro toy developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Records the mouse pointer and its clicks, and plays them back")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MIVORO_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MIVORO_HOMEPAGE}")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MIVORO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MIVORO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the text below it.
set(CPACK_PACKAGE_DESCRIPTION
    "Mivoro toy is a small X11 program that records what you do with the mouse\n\
and plays it back. While it records, it adds the pointer's position to a list\n\
every 10 milliseconds, and an entry for each press of the left or right\n\
button, in whichever window. Playback moves the real pointer along the same\n\
positions and clicks again where you clicked, once or in a loop, with its\n\
window shown or hidden.\n\
\n\
The recording is kept only in the list, never on disk. The window's texts are\n\
Czech.")
# The window's font: its layout is measured in Liberation Sans, the metric twin of the Windows
# dialog font it was designed in; another face cuts its captions.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
# Library dependencies are read from the binary with dpkg-shlibdeps (package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
