// Any bytes through the shell's UTF-8 check and through the tests' own
// (tests/support/utf8_reference.hpp), which works another way: the two must
// agree on every input, so a form the shell wrongly takes or refuses ends
// the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/text/utf8_check.hpp"
#include "tests/support/utf8_reference.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (trellis::valid_utf8(text) != quorvane::testing::reference_valid_utf8(text)) std::abort();
  return 0;
}
