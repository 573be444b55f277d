#pragma once
// Whether the address a transport reports for a calling page is one of the
// shell's own. Local means any of:
//   1. the asset origin's scheme and host;
//   2. the base address's scheme, host and port (the base is the front-end
//      address when the build names one, else the asset origin);
//   3. the host "<name>.localhost" for a custom scheme registered with the
//      shell, under the asset origin's scheme.
// The asset origin is the backend's: "<scheme>://localhost" (WebKitGTK) or
// "http://<host>.localhost" (WebView2), whose scheme becomes "https" for a
// caller whose scheme is "https".
//
// Only plain addresses are considered: a scheme, "://", a host of letters,
// digits, dots and hyphens, an optional decimal port, then nothing or a
// path, query or fragment. Anything else (credentials, escapes, brackets,
// backslashes) is never local: the engines never report such an origin, and
// reading it as local would hand a remote page our own access.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/text/url.hpp"

namespace trellis {

// The origin part of `address` when it is a plain address, else nothing.
std::optional<UrlOrigin> plain_origin(std::string_view address);

class LocalOriginTest {
 public:
  // `asset_origin` from the backend; `base_address` the front-end address
  // when the build names one; `custom_schemes` the schemes registered with
  // the shell. Fails when the asset origin or base is not a plain address.
  static std::optional<LocalOriginTest> make(std::string_view asset_origin,
                                             std::optional<std::string_view> base_address,
                                             std::vector<std::string> custom_schemes);

  bool is_local(std::string_view address) const;

 private:
  LocalOriginTest() = default;

  UrlOrigin asset_;
  bool scheme_follows_caller_ = false;     // the WebView2 form
  std::optional<UrlOrigin> base_;          // none: the asset origin
  std::vector<std::string> custom_hosts_;  // "<name>.localhost"
};

}  // namespace trellis
