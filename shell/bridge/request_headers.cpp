/*
 * Hands handlers a request's headers through the shared source. each skips the transport's own
 * headers, and find and list build on it, so neither returns those. With no source, find gives
 * none and list is empty.
 */
#include "shell/bridge/request_headers.hpp"

#include "shell/bridge/command_request.hpp"
#include "shell/text/ascii.hpp"

namespace trellis {
void RequestHeaders::each(const Visit& visit) const {
  if (!source_) return;
  source_->each([&visit](std::string_view name, std::string_view value) {
    if (!is_transport_header(name)) visit(name, value);
  });
}

std::optional<std::string> RequestHeaders::find(std::string_view name) const {
  std::optional<std::string> found;
  each([&](std::string_view each_name, std::string_view value) {
    // Visiting runs to the end, but only the first case-insensitive match is kept.
    if (!found && ascii_iequals(each_name, name)) found.emplace(value);
  });
  return found;
}

std::vector<std::pair<std::string, std::string>> RequestHeaders::list() const {
  std::vector<std::pair<std::string, std::string>> out;
  each([&out](std::string_view name, std::string_view value) { out.emplace_back(name, value); });
  return out;
}

}  // namespace trellis
