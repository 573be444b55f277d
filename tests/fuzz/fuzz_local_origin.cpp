// Any text as a caller's address, against both asset-origin forms: never a
// crash, and whatever is called local has one of the hosts that may be.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/acl/local_origin.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto gtk = trellis::LocalOriginTest::make("trellis://localhost", std::nullopt, {"media"});
  static const auto webview2 = trellis::LocalOriginTest::make("http://trellis.localhost", std::nullopt, {"media"});
  if (!gtk || !webview2) std::abort();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto* test : {&*gtk, &*webview2}) {
    if (!test->is_local(text)) continue;
    auto parts = trellis::plain_origin(text);
    if (!parts) std::abort();
    const std::string& host = parts->host;
    if (host != "localhost" && host != "trellis.localhost" && host != "media.localhost") std::abort();
  }
  return 0;
}
