/*
 * Checks a raw command request in a fixed order: method, address and invoke key first, then the
 * command-name and arguments headers. A failure in the first three is a drop, carrying only a
 * DropReason that dropped_request_notice turns into a log line. A later failure is a rejection
 * carrying the error text for the reply. A request that passes yields the percent-decoded command
 * name and argument text, both checked as UTF-8.
 */
#include "shell/bridge/command_request.hpp"

#include "shell/text/ascii.hpp"
#include "shell/text/percent_decode.hpp"
#include "shell/text/utf8_check.hpp"

namespace trellis {
namespace {

ParsedCommandRequest reject(std::string text) {
  ParsedCommandRequest out;
  out.kind = ParsedCommandRequest::Kind::Reject;
  out.error = std::move(text);
  return out;
}

ParsedCommandRequest drop(DropReason reason) {
  ParsedCommandRequest out;
  out.kind = ParsedCommandRequest::Kind::Drop;
  out.dropped = reason;
  return out;
}

// Header names compare without regard to case; a header sent more than once
// is ambiguous, so the caller sees how many there were.
struct HeaderLookup {
  // The count tells absent, single and repeated apart; value holds the last match seen.
  std::size_t count = 0;
  std::string_view value;
};
HeaderLookup find_header(std::span<const RawHeader> headers, std::string_view name) noexcept {
  HeaderLookup found;
  for (const RawHeader& header : headers) {
    if (!ascii_iequals(header.first, name)) continue;
    ++found.count;
    found.value = header.second;
  }
  return found;
}

}  // namespace

// The three headers the transport itself uses, compared without regard to case.
bool is_transport_header(std::string_view name) noexcept {
  return ascii_iequals(name, kInvokeKeyHeader) || ascii_iequals(name, kInvokeCommandHeader) ||
         ascii_iequals(name, kInvokeArgumentsHeader);
}

std::string_view dropped_request_notice(DropReason reason) noexcept {
  switch (reason) {
    case DropReason::NotPosted: return "trellis: dropped a command request that was not posted\n";
    case DropReason::NotCommandAddress: return "trellis: dropped a command request to no command address\n";
    // WrongKey leaves the switch for the shared return, so every value, even one outside the enum,
    // gets a notice.
    case DropReason::WrongKey: break;
  }
  return "trellis: dropped a command request without the right invoke key\n";
}

ParsedCommandRequest parse_command_request(const RawCommandRequest& request, std::string_view command_base,
                                           const InvokeKey& key) {
  // Stays default-built except on the success path below.
  ParsedCommandRequest out;
  if (request.method != "POST") return drop(DropReason::NotPosted);
  if (request.uri != command_base) return drop(DropReason::NotCommandAddress);
  HeaderLookup sent_key = find_header(request.headers, kInvokeKeyHeader);
  // Exactly one key header is required, so a repeated key is dropped even if one copy matches.
  if (sent_key.count != 1 || !key.matches(sent_key.value)) return drop(DropReason::WrongKey);

  HeaderLookup name = find_header(request.headers, kInvokeCommandHeader);
  if (name.count != 1) return reject("invalid command name");
  // The size is checked on the still-encoded value, which bounds the decoding work. The argument
  // limit serves for the name too.
  if (name.value.size() > kMaxArgumentsSize) return reject(std::string(kRequestTooLarge));
  std::optional<std::string> command = percent_decode(name.value);
  if (!command || !valid_utf8(*command)) return reject("invalid command name");

  HeaderLookup arguments = find_header(request.headers, kInvokeArgumentsHeader);
  // Unlike the name, a missing and a repeated arguments header get different texts.
  if (arguments.count == 0) return reject("invalid command arguments: missing");
  if (arguments.count > 1) return reject("invalid command arguments: sent twice");
  if (arguments.value.size() > kMaxArgumentsSize) return reject(std::string(kRequestTooLarge));
  std::optional<std::string> text = percent_decode(arguments.value);
  // Text that cannot be percent-decoded is reported as not JSON.
  if (!text) return reject("invalid command arguments: not JSON");
  // JSON text is Unicode, and a parser may take a NUL for its end: neither
  // may reach the parse, after which nobody could tell what was sent.
  if (!valid_utf8(*text)) return reject("invalid command arguments: not UTF-8");
  if (text->find('\0') != std::string::npos) return reject("invalid command arguments: holds a NUL");

  out.kind = ParsedCommandRequest::Kind::Call;
  out.command = std::move(*command);
  out.arguments = std::move(*text);
  return out;
}

}  // namespace trellis
