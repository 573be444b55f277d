#pragma once
// A file's whole text written or read in one call, byte for byte, for the
// platform tests of either system.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quorvane::platform_test {

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quorvane::platform_test
