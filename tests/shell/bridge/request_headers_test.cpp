/*
 * Checks RequestHeaders, a view over a Source that an engine fills: the view reads the source only
 * when find or list is called, matches names without regard to ASCII case, returns the first of
 * repeated names, and hides the invoke-key and argument headers from both lookups. A default-built
 * view has no source and acts as empty.
 */
#include "shell/bridge/request_headers.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/bridge/command_request.hpp"

namespace trellis {
namespace {

using Header = std::pair<std::string, std::string>;

// Headers as an engine would hold them, counting how often they are read.
class FakeSource final : public RequestHeaders::Source {
 public:
  explicit FakeSource(std::vector<Header> headers) : headers_(std::move(headers)) {}
  void each(const RequestHeaders::Visit& visit) const override {
    // Counted on each walk, so the test can tell whether building the view already read the
    // headers.
    ++reads;
    for (const auto& [name, value] : headers_) visit(name, value);
  }
  mutable int reads = 0;

 private:
  std::vector<Header> headers_;
};

TEST(RequestHeaders, LookedUpWhenAskedAndNeverShowTheTransportsOwn) {
  auto source = std::make_shared<FakeSource>(std::vector<Header>{
      {"Origin", "trellis://localhost"},
      {std::string(kInvokeKeyHeader), "0123456789abcdef0123456789abcdef"},
      {"accept", "*/*"},
      {"trellis-invoke-args", "%7B%7D"},
      {"X-Twice", "first"},
      {"x-twice", "second"},
  });
  const RequestHeaders headers(source);
  EXPECT_EQ(source->reads, 0) << "nothing is read before a handler asks";

  EXPECT_EQ(headers.find("origin"), "trellis://localhost");
  EXPECT_EQ(headers.find("ACCEPT"), "*/*");
  EXPECT_EQ(headers.find("x-twice"), "first");
  EXPECT_EQ(headers.find("Referer"), std::nullopt);
  EXPECT_EQ(headers.find("Origi"), std::nullopt);
  // Both the key header and trellis-invoke-args are in the source yet withheld; list below leaves
  // them out too, while keeping both spellings of X-Twice in source order.
  EXPECT_EQ(headers.find(kInvokeKeyHeader), std::nullopt);
  EXPECT_EQ(headers.find("TRELLIS-INVOKE-ARGS"), std::nullopt);
  EXPECT_EQ(headers.list(),
            (std::vector<Header>{
                {"Origin", "trellis://localhost"}, {"accept", "*/*"}, {"X-Twice", "first"}, {"x-twice", "second"}}));

  const RequestHeaders none;
  EXPECT_EQ(none.find("Origin"), std::nullopt);
  EXPECT_TRUE(none.list().empty());
}

}  // namespace
}  // namespace trellis
