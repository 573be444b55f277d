/*
 * Checks `LocalOriginTest`, built by `make` from an asset origin, an optional front-end address
 * and a list of registered scheme names. `make` returns an empty value when its input is not
 * usable. `is_local` then says whether an origin text the engine reports counts as the app's own.
 * The tables pin down which of scheme, host and port must match, and refuse look-alike hosts,
 * userinfo, percent escapes, empty or out-of-range ports and opaque forms.
 */
#include "shell/acl/local_origin.hpp"

#include <gtest/gtest.h>

namespace trellis {
namespace {

struct OriginCase {
  const char* address;
  bool local;
};

// Checks each address in turn and names the failing one, so one bad row does not hide the rest.
void expect_table(const LocalOriginTest& test, std::initializer_list<OriginCase> cases) {
  for (const OriginCase& c : cases) EXPECT_EQ(test.is_local(c.address), c.local) << c.address;
}

// A custom-scheme asset origin. Scheme and host compare case-insensitively, and any valid port is
// accepted. A registered name counts only as "name.localhost" under the asset scheme.
TEST(LocalOrigin, WebKitGtkAssetOrigin) {
  auto test = LocalOriginTest::make("trellis://localhost", std::nullopt, {"media"});
  ASSERT_TRUE(test);
  expect_table(*test, {
                          {"trellis://localhost", true},
                          {"trellis://localhost/index.html", true},
                          {"trellis://localhost:8080", true},  // the scheme and host decide, not the port
                          {"TRELLIS://LocalHost", true},
                          {"trellis://media.localhost", true},  // a registered scheme under the asset scheme
                          {"trellis://other.localhost", false},
                          {"http://media.localhost", false},  // right host, wrong scheme
                          {"http://localhost", false},
                          {"https://localhost", false},
                          {"trellis-ipc://localhost", false},
                          {"trellis://localhost.evil.com", false},  // begins like the asset host
                          {"trellis://evillocalhost", false},       // ends like it
                          {"trellis://evil.localhost", false},
                          {"trellis://localhost@evil.com", false},  // userinfo: the host is evil.com
                          {"trellis://user@localhost", false},      // no engine reports credentials in an origin
                          {"trellis://evil.com\\@localhost", false},
                          {"trellis://local%68ost", false},
                          {"trellis://localhost:", false},
                          {"trellis://localhost:99999", false},
                          {"trellis:localhost", false},
                          {"null", false},
                          {"", false},
                      });
}

// With an http asset origin, both http and https are local and any port is accepted. Registered
// names become "name.localhost" under either scheme. Other schemes, other hosts and loopback
// addresses are not local.
TEST(LocalOrigin, WebView2AssetOriginFollowsTheCallersScheme) {
  auto test = LocalOriginTest::make("http://trellis.localhost", std::nullopt, {"media"});
  ASSERT_TRUE(test);
  expect_table(*test, {
                          {"http://trellis.localhost", true},
                          {"https://trellis.localhost", true},
                          {"http://trellis.localhost:80", true},
                          {"https://trellis.localhost:8443", true},
                          {"http://media.localhost", true},
                          {"https://media.localhost", true},
                          {"ftp://trellis.localhost", false},
                          {"trellis://localhost", false},
                          {"http://localhost", false},
                          {"http://trellis.localhost.evil.com", false},
                          {"http://eviltrellis.localhost", false},
                          {"http://xtrellis.localhost", false},
                          {"http://trellis.localhost@evil.com", false},
                          {"http://user:pw@trellis.localhost", false},
                          {"http://[::1]", false},
                          {"https://app.quorvane.io", false},
                          {"http://127.0.0.1:8000", false},
                      });
}

// A front-end address adds one local origin that must match in scheme, host and port; its path
// does not matter. The asset origin stays local alongside it.
TEST(LocalOrigin, FrontEndAddressIsTheBase) {
  auto test = LocalOriginTest::make("trellis://localhost", "http://localhost:1420/app/", {});
  ASSERT_TRUE(test);
  expect_table(*test, {
                          {"http://localhost:1420", true},
                          {"http://localhost:1420/other", true},
                          {"http://localhost", false},  // the base's port too
                          {"http://localhost:1421", false},
                          {"https://localhost:1420", false},
                          {"trellis://localhost", true},
                      });
}

// An asset origin that is not an origin, or a front-end address that is relative, makes `make`
// return an empty value.
TEST(LocalOrigin, AssetOriginMustBePlain) {
  EXPECT_FALSE(LocalOriginTest::make("not an origin", std::nullopt, {}));
  EXPECT_FALSE(LocalOriginTest::make("trellis://localhost", "relative/path", {}));
}

}  // namespace
}  // namespace trellis
