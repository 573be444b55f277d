# Third-party libraries for the Windows build. Debian ships no Windows builds
# of them, so they are cross-built here as static libraries from sources that
# scripts/fetch-win32-sources.sh (run by scripts/install-deps.sh) has put in
# QUORVANE_WIN32_DEPS: Debian's brotli and uriparser source packages, checked
# and patched, and copies of the installed GoogleTest sources and nlohmann
# JSON headers. Configure only reads that folder; it fetches nothing.

set(QUORVANE_WIN32_DEPS "" CACHE PATH "Folder of the Windows build's third-party sources (the Windows presets set it)")
set(_fetch_hint "run `bash scripts/install-deps.sh` (or `bash scripts/fetch-win32-sources.sh`), which fetches them into ${PROJECT_SOURCE_DIR}/.cache/win32-deps")
if(QUORVANE_WIN32_DEPS STREQUAL "")
  message(FATAL_ERROR "QUORVANE_WIN32_DEPS is not set: configure the Windows build with a Windows preset (cmake --preset ci-windows) after `bash scripts/install-deps.sh`")
endif()

# Sets <out_var> to the sources of <part>, stopping configure when the folder
# has not been filled; a re-fetch re-runs configure.
function(_quorvane_win32_part part out_var)
  set(_stamp ${QUORVANE_WIN32_DEPS}/${part}/source.stamp)
  if(NOT EXISTS ${_stamp})
    message(FATAL_ERROR "The Windows build's ${part} sources are not in ${QUORVANE_WIN32_DEPS}: ${_fetch_hint}")
  endif()
  file(STRINGS ${_stamp} _what LIMIT_COUNT 1)
  message(STATUS "Windows dependencies: ${_what}")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_stamp})
  set(${out_var} ${QUORVANE_WIN32_DEPS}/${part} PARENT_SCOPE)
endfunction()

# --- Brotli: the decoder and the common part -------------------------------
_quorvane_win32_part(brotli _brotli)
file(GLOB _brotli_c ${_brotli}/src/c/common/*.c ${_brotli}/src/c/dec/*.c)
add_library(win32_brotlidec STATIC ${_brotli_c})
target_include_directories(win32_brotlidec SYSTEM PUBLIC ${_brotli}/src/c/include)
set_target_properties(win32_brotlidec PROPERTIES C_STANDARD 99)
add_library(dep::brotlidec ALIAS win32_brotlidec)

# --- uriparser: the char (not wchar_t) API, static ----------------------------
_quorvane_win32_part(uriparser _uriparser)
# UriConfig.h, as uriparser's own build writes it.
include(CheckSymbolExists)
include(CheckFunctionExists)
check_symbol_exists(wprintf wchar.h HAVE_WPRINTF)
check_function_exists(reallocarray HAVE_REALLOCARRAY)
function(_quorvane_uriparser_config source dest)
  file(STRINGS ${source}/source.stamp _what LIMIT_COUNT 1)
  string(REGEX REPLACE "^uriparser ([0-9.]+).*" "\\1" PROJECT_VERSION "${_what}")
  configure_file(${source}/src/src/UriConfig.h.in ${dest}/UriConfig.h)
endfunction()
_quorvane_uriparser_config(${_uriparser} ${CMAKE_BINARY_DIR}/_deps-win32/uriparser)
file(GLOB _uriparser_c ${_uriparser}/src/src/*.c)
add_library(win32_uriparser STATIC ${_uriparser_c})
target_include_directories(win32_uriparser SYSTEM PUBLIC ${_uriparser}/src/include)
target_include_directories(win32_uriparser PRIVATE ${_uriparser}/src/src ${CMAKE_BINARY_DIR}/_deps-win32/uriparser)
target_compile_definitions(win32_uriparser PUBLIC URI_STATIC_BUILD URI_NO_UNICODE PRIVATE URI_LIBRARY_BUILD)
add_library(dep::uriparser ALIAS win32_uriparser)

# --- nlohmann JSON: header-only ----------------------------------------------
# A copy of the host's headers, so the host's /usr/include never joins the
# cross compiler's include path.
_quorvane_win32_part(json _json)
add_library(win32_nlohmann_json INTERFACE)
target_include_directories(win32_nlohmann_json SYSTEM INTERFACE ${_json}/include)
add_library(nlohmann_json::nlohmann_json ALIAS win32_nlohmann_json)

# --- GoogleTest, from Debian's sources (googletest) ----------------------------
if(QUORVANE_TESTS)
  _quorvane_win32_part(googletest _googletest)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${_googletest}/src ${CMAKE_BINARY_DIR}/_deps-win32/googletest-build EXCLUDE_FROM_ALL SYSTEM)
  foreach(_gtest_target gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${_gtest_target})
      add_library(GTest::${_gtest_target} ALIAS ${_gtest_target})
    endif()
  endforeach()
endif()

# Test programs run under wine, in the throw-away prefix the test run makes
# (the `wine_prefix` test fixture, see tests/CMakeLists.txt).
set(QUORVANE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${QUORVANE_WINE_PREFIX})
