# The compiler and linker flags Debian builds its own packages with (dpkg-buildflags): stack
# protector, fortified string and memory functions, read-only relocations bound at start. A
# release build on Debian takes them by default, so that the .deb made from it is hardened as
# Debian's packages are. Included before any target, so that every one of them is built so.
find_program(MIVORO_DPKG_BUILDFLAGS dpkg-buildflags)
set(_mivoro_debian_flags_default OFF)
if(MIVORO_DPKG_BUILDFLAGS AND NOT WIN32 AND NOT MIVORO_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Release")
  set(_mivoro_debian_flags_default ON)
endif()
option(MIVORO_DEBIAN_BUILD_FLAGS "Build with the hardening flags of dpkg-buildflags (on by default for a Release build on Debian)"
       ${_mivoro_debian_flags_default})

if(MIVORO_DEBIAN_BUILD_FLAGS)
  if(NOT MIVORO_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "MIVORO_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (Debian package dpkg-dev)")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${MIVORO_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE _mivoro_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  # CMake has no preprocessor flags of its own: they go with the compiler's, as debhelper does.
  string(APPEND CMAKE_CXX_FLAGS " ${_mivoro_CPPFLAGS} ${_mivoro_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${_mivoro_LDFLAGS}")
endif()
