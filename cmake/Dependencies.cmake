# Third-party libraries. On Linux they come from Debian's -dev packages; the
# Windows build supplies the same imported targets from its cross-built copies.
if(WIN32)
  include(Win32Dependencies)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(URIPARSER REQUIRED IMPORTED_TARGET liburiparser)
  pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
  add_library(dep::uriparser ALIAS PkgConfig::URIPARSER)
  add_library(dep::brotlidec ALIAS PkgConfig::BROTLIDEC)
  add_library(dep::gtk ALIAS PkgConfig::GTK3)
  add_library(dep::webkit ALIAS PkgConfig::WEBKIT)
  find_package(nlohmann_json 3 REQUIRED)
endif()

# Build-time generators and some tests are Python scripts; they need the
# brotli module (python3-brotli). The first python3 on PATH that has it is
# taken, so an interpreter of a Python version manager that lacks it is
# passed over; -DPython3_EXECUTABLE=... chooses one outright.
function(_quorvane_python_has_brotli result candidate)
  execute_process(COMMAND ${candidate} -c "import brotli" RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT _rc EQUAL 0)
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
find_program(Python3_EXECUTABLE NAMES python3 VALIDATOR _quorvane_python_has_brotli)
if(NOT Python3_EXECUTABLE)
  message(FATAL_ERROR "No python3 with the brotli module on PATH: install python3-brotli (scripts/install-deps.sh does)")
endif()
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
set(QUORVANE_PYTHON ${Python3_EXECUTABLE})
