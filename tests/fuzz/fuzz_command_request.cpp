// Any request the engine could hand the command transport (method, address,
// headers, the call's body bytes) through the transport's decision and, for
// a call, the argument parse and an integer argument's extraction: never a
// crash nor undefined behaviour, the checks in their order, and whatever
// comes out as a call is well-formed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/bridge/arguments.hpp"
#include "shell/bridge/command_request.hpp"
#include "tests/support/utf8_reference.hpp"

namespace {

constexpr std::string_view kBase = "trellis-ipc://localhost/";

// Splits at zero bytes.
std::vector<std::string_view> fields_of(std::string_view input) {
  std::vector<std::string_view> fields;
  for (;;) {
    std::size_t end = input.find('\0');
    fields.push_back(input.substr(0, end));
    if (end == std::string_view::npos) return fields;
    input.remove_prefix(end + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const trellis::InvokeKey key = trellis::InvokeKey::from_text("00112233445566778899aabbccddeeff");
  // Layout: one flags byte, then fields apart by zero bytes: the method, the
  // address, the arguments header's value, the command name header's value,
  // then header names and values by turns. The flags put the parts that are
  // hard to guess in place: bit 0 the method POST, bit 1 the command base
  // before the address, bit 2 a key header with the right key, bit 3 the
  // arguments header, bit 4 the command name header.
  if (size == 0) return 0;
  const unsigned flags = data[0];
  std::vector<std::string_view> fields = fields_of(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  fields.resize(std::max<std::size_t>(fields.size(), 4));

  const std::string method = (flags & 1u) != 0 ? std::string("POST") : std::string(fields[0]);
  const std::string uri = ((flags & 2u) != 0 ? std::string(kBase) : std::string()) + std::string(fields[1]);
  std::vector<trellis::RawHeader> headers;
  if ((flags & 4u) != 0) headers.emplace_back("trellis-invoke-key", key.text());
  if ((flags & 8u) != 0) headers.emplace_back(trellis::kInvokeArgumentsHeader, fields[2]);
  if ((flags & 16u) != 0) headers.emplace_back(trellis::kInvokeCommandHeader, fields[3]);
  for (std::size_t i = 4; i + 1 < fields.size(); i += 2) headers.emplace_back(fields[i], fields[i + 1]);

  const trellis::RawCommandRequest raw{method, uri, headers};
  trellis::ParsedCommandRequest parsed = trellis::parse_command_request(raw, kBase, key);

  using Kind = trellis::ParsedCommandRequest::Kind;
  // The method is looked at first: no other check can save a request that
  // is not posted.
  if (method != "POST" && !(parsed.kind == Kind::Drop && parsed.dropped == trellis::DropReason::NotPosted)) {
    std::abort();
  }
  if (parsed.kind != Kind::Call) return 0;
  // Held to the tests' own UTF-8 check, not the one the parser uses.
  if (uri != kBase || !quorvane::testing::reference_valid_utf8(parsed.command)) std::abort();
  if (parsed.arguments.size() > trellis::kMaxArgumentsSize) std::abort();
  if (!quorvane::testing::reference_valid_utf8(parsed.arguments) || parsed.arguments.find('\0') != std::string::npos)
    std::abort();

  // What the router does once the gate has admitted the call, and what the
  // channel fetch then does with its id.
  auto parsed_arguments = trellis::parse_arguments(parsed.arguments);
  if (!parsed_arguments) return 0;
  nlohmann::json arguments = std::move(parsed_arguments).value();
  trellis::InvokeMessage message{{}, nullptr, parsed.command, std::move(arguments), {}};
  auto id = trellis::extract_argument<std::uint32_t>("get", "id", message);
  if (id) {
    const nlohmann::json& sent = message.arguments.at("id");
    if (!sent.is_number_integer() || sent.get<std::int64_t>() != static_cast<std::int64_t>(id.value())) std::abort();
  }
  (void)message.arguments.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return 0;
}
