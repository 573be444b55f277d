#pragma once
// ASCII case, as schemes, host names, header names and file extensions use
// it: only "A" to "Z" have a lower case. No locale takes part, so the process
// locale GTK sets from the environment cannot change a comparison.
#include <cstddef>
#include <string>
#include <string_view>

namespace trellis {

constexpr char ascii_lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` with every ASCII capital made small; every other byte as it was.
inline std::string ascii_lowered(std::string text) {
  for (char& c : text) c = ascii_lower(c);
  return text;
}

// Whether `a` and `b` are equal but for the case of ASCII letters.
constexpr bool ascii_iequals(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace trellis
