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

# Build-time generators are Python scripts run with Debian's interpreter.
find_program(QUORVANE_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
