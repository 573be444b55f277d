# Third-party libraries for the Windows build. Debian ships no Windows builds
# of them, so their Debian source packages are fetched with `apt-get source`
# and cross-built here as static libraries. The download happens once per
# build tree; the libraries then build like any other target.
#
# The deb-src entries come from the machine's own apt sources, written to a
# private apt folder: the host's apt state is never touched.

set(QUORVANE_WIN32_DEPS ${CMAKE_BINARY_DIR}/_deps-win32)
set(QUORVANE_APT_SOURCES_FILE /etc/apt/sources.list.d/debian.sources
    CACHE FILEPATH "apt sources file (deb822) whose entries become deb-src entries for the Windows dependencies")
# The main suite's release; its security update is not the one cross-built here.
set(QUORVANE_BROTLI_SOURCE "brotli=1.0.9-2" CACHE STRING "Debian source package of Brotli for the Windows build")
set(QUORVANE_URIPARSER_SOURCE "uriparser" CACHE STRING "Debian source package of uriparser for the Windows build")

set(_apt_dir ${QUORVANE_WIN32_DEPS}/apt)
set(_apt_options
  -o Dir::Etc::SourceList=${_apt_dir}/sources.sources
  -o Dir::Etc::SourceParts=${_apt_dir}/sources.d
  -o Dir::State::Lists=${_apt_dir}/lists
  -o Dir::Cache=${_apt_dir}/cache
  -o Debug::NoLocking=1
  -o APT::Sandbox::User=root)

# The private apt folder: deb-src twins of the machine's deb entries, and
# their package lists, fetched once.
function(_quorvane_apt_prepare)
  if(EXISTS ${_apt_dir}/updated.stamp)
    return()
  endif()
  if(NOT EXISTS ${QUORVANE_APT_SOURCES_FILE})
    message(FATAL_ERROR "No apt sources at ${QUORVANE_APT_SOURCES_FILE}: set QUORVANE_APT_SOURCES_FILE")
  endif()
  file(MAKE_DIRECTORY ${_apt_dir}/sources.d ${_apt_dir}/lists/partial ${_apt_dir}/cache/archives/partial)
  file(STRINGS ${QUORVANE_APT_SOURCES_FILE} _lines)
  set(_derived "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^Types:")
      set(_line "Types: deb-src")
    endif()
    string(APPEND _derived "${_line}\n")
  endforeach()
  file(WRITE ${_apt_dir}/sources.sources "${_derived}")
  message(STATUS "Windows dependencies: fetching the source package lists")
  execute_process(COMMAND apt-get ${_apt_options} -q update
                  RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "apt-get update of the deb-src entries failed:\n${_err}")
  endif()
  file(TOUCH ${_apt_dir}/updated.stamp)
endfunction()

# Fetches and unpacks one source package (Debian's patches applied) into
# ${QUORVANE_WIN32_DEPS}/<name>; sets <out_var> to its folder, or to "" when
# the registry does not serve it.
function(_quorvane_apt_source name request out_var)
  set(_dest ${QUORVANE_WIN32_DEPS}/${name})
  if(EXISTS ${_dest}/unpacked.stamp)
    file(READ ${_dest}/unpacked.stamp _folder)
    set(${out_var} ${_folder} PARENT_SCOPE)
    return()
  endif()
  if(EXISTS ${_dest}/unavailable.stamp)
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  _quorvane_apt_prepare()
  file(REMOVE_RECURSE ${_dest})
  file(MAKE_DIRECTORY ${_dest})
  message(STATUS "Windows dependencies: apt-get source ${request}")
  execute_process(COMMAND apt-get ${_apt_options} -q source ${request}
                  WORKING_DIRECTORY ${_dest} RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
  file(GLOB _folders LIST_DIRECTORIES true ${_dest}/${name}-*)
  list(FILTER _folders EXCLUDE REGEX "\\.(tar|dsc|gz|xz|bz2)")
  if(NOT _rc EQUAL 0 OR _folders STREQUAL "")
    message(STATUS "Windows dependencies: ${request} is not available:\n${_err}")
    file(WRITE ${_dest}/unavailable.stamp "${_err}")
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  list(GET _folders 0 _folder)
  file(WRITE ${_dest}/unpacked.stamp ${_folder})
  set(${out_var} ${_folder} PARENT_SCOPE)
endfunction()

# --- Brotli: the decoder and the common part -------------------------------
_quorvane_apt_source(brotli ${QUORVANE_BROTLI_SOURCE} _brotli_src)
if(_brotli_src STREQUAL "")
  message(FATAL_ERROR "The Windows build needs Debian's ${QUORVANE_BROTLI_SOURCE} source package")
endif()
file(GLOB _brotli_c ${_brotli_src}/c/common/*.c ${_brotli_src}/c/dec/*.c)
add_library(win32_brotlidec STATIC ${_brotli_c})
target_include_directories(win32_brotlidec SYSTEM PUBLIC ${_brotli_src}/c/include)
set_target_properties(win32_brotlidec PROPERTIES C_STANDARD 99)
add_library(dep::brotlidec ALIAS win32_brotlidec)

# --- uriparser ----------------------------------------------------------------
_quorvane_apt_source(uriparser ${QUORVANE_URIPARSER_SOURCE} _uriparser_src)
if(NOT _uriparser_src STREQUAL "")
  file(GLOB _uriparser_c ${_uriparser_src}/src/*.c)
  add_library(win32_uriparser STATIC ${_uriparser_c})
  target_include_directories(win32_uriparser SYSTEM PUBLIC ${_uriparser_src}/include)
  target_include_directories(win32_uriparser PRIVATE ${_uriparser_src}/src)
  target_compile_definitions(win32_uriparser PUBLIC URI_STATIC_BUILD URI_NO_UNICODE)
else()
  # The registry serves no uriparser source here: the same calls are answered
  # by the small RFC 3986 parser kept beside this file.
  message(STATUS "Windows dependencies: using the bundled RFC 3986 parser for uriparser's calls")
  add_library(win32_uriparser STATIC ${CMAKE_CURRENT_LIST_DIR}/uri-lite/uri_lite.cpp)
  target_include_directories(win32_uriparser SYSTEM PUBLIC ${CMAKE_CURRENT_LIST_DIR}/uri-lite/include)
  target_compile_features(win32_uriparser PRIVATE cxx_std_20)
endif()
add_library(dep::uriparser ALIAS win32_uriparser)

# --- nlohmann JSON: header-only, a copy of the host's headers -----------------
# Copied rather than pointed at, so the host's /usr/include never joins the
# cross compiler's include path.
set(_json_include ${QUORVANE_WIN32_DEPS}/json/include)
if(NOT EXISTS ${_json_include}/nlohmann/json.hpp)
  if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    message(FATAL_ERROR "The Windows build takes nlohmann JSON from /usr/include/nlohmann (nlohmann-json3-dev)")
  endif()
  file(COPY /usr/include/nlohmann DESTINATION ${_json_include})
endif()
add_library(win32_nlohmann_json INTERFACE)
target_include_directories(win32_nlohmann_json SYSTEM INTERFACE ${_json_include})
add_library(nlohmann_json::nlohmann_json ALIAS win32_nlohmann_json)

# --- GoogleTest, from Debian's sources in /usr/src/googletest ------------------
if(QUORVANE_TESTS)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_deps-win32/googletest-build EXCLUDE_FROM_ALL SYSTEM)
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
