#include "shell/bridge/request_headers.hpp"

#include "shell/bridge/command_request.hpp"

namespace trellis {
namespace {

constexpr char ascii_lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace

void RequestHeaders::each(const Visit& visit) const {
  if (!source_) return;
  source_->each([&visit](std::string_view name, std::string_view value) {
    if (!is_transport_header(name)) visit(name, value);
  });
}

std::optional<std::string> RequestHeaders::find(std::string_view name) const {
  std::optional<std::string> found;
  each([&](std::string_view each_name, std::string_view value) {
    if (!found && same_name(each_name, name)) found.emplace(value);
  });
  return found;
}

std::vector<std::pair<std::string, std::string>> RequestHeaders::list() const {
  std::vector<std::pair<std::string, std::string>> out;
  each([&out](std::string_view name, std::string_view value) { out.emplace_back(name, value); });
  return out;
}

}  // namespace trellis
