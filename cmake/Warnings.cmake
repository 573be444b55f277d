# Project-wide compile options: warnings everywhere, errors in CI, sanitizers on demand.
add_library(quorvane_options INTERFACE)
target_compile_options(quorvane_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(QUORVANE_WERROR)
  target_compile_options(quorvane_options INTERFACE -Werror)
endif()
if(QUORVANE_SANITIZE)
  # GCC's "undefined" leaves out the check for a floating-point value
  # converted to an integer type that cannot hold it; it is named on its own,
  # and made fatal on its own too.
  target_compile_options(quorvane_options INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow
    -fno-omit-frame-pointer)
  target_link_options(quorvane_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
add_library(quorvane::options ALIAS quorvane_options)
