#include "shell/acl/origin_classifier.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trellis {
namespace {

struct ClassCase {
  std::optional<std::string> origin;
  enum { Local, Remote, Unknown } kind;
  std::string href;  // Remote: the address the gate sees
};

void expect_class(const OriginClassifier& origins, const ClassCase& c, const std::string& round) {
  const auto got = origins.classify(c.origin);
  const std::string name = c.origin.value_or("(none)") + " " + round;
  switch (c.kind) {
    case ClassCase::Local:
      ASSERT_TRUE(got) << name;
      EXPECT_TRUE(got->is_local()) << name;
      break;
    case ClassCase::Remote:
      ASSERT_TRUE(got) << name;
      ASSERT_FALSE(got->is_local()) << name;
      EXPECT_EQ(got->remote->href(), c.href) << name;
      break;
    case ClassCase::Unknown: EXPECT_FALSE(got) << name; break;
  }
}

// More distinct texts than the cache holds, texts that begin or end like
// others, of the same length as others and alike in case only: each keeps
// its own class however often, and in whatever order, it comes back.
TEST(OriginClassifier, EachTextKeepsItsOwnClassThroughTheCache) {
  const OriginClassifier origins(*LocalOriginTest::make("trellis://localhost", std::nullopt, {}));
  const std::vector<ClassCase> cases = {
      {"trellis://localhost", ClassCase::Local, ""},
      {"trellis://localhost.evil.com", ClassCase::Remote, "trellis://localhost.evil.com"},
      {"https://app.quorvane.io", ClassCase::Remote, "https://app.quorvane.io/"},
      {"TRELLIS://LOCALHOST", ClassCase::Local, ""},
      {"trellis://localhosx", ClassCase::Remote, "trellis://localhosx"},  // same length as the local one
      {"https://app.quorvane.iO", ClassCase::Remote, "https://app.quorvane.io/"},
      {"trellis://user@localhost", ClassCase::Remote, "trellis://user@localhost"},
      {"null", ClassCase::Unknown, ""},
      {"", ClassCase::Unknown, ""},
      {std::nullopt, ClassCase::Unknown, ""},
      {"http://127.0.0.1:8080", ClassCase::Remote, "http://127.0.0.1:8080/"},
      {"trellis://media.localhost", ClassCase::Remote, "trellis://media.localhost"},
  };
  ASSERT_GT(cases.size(), OriginClassifier::kCacheSize);
  for (int round = 0; round < 3; ++round) {
    for (const ClassCase& c : cases) expect_class(origins, c, "forwards, round " + std::to_string(round));
    for (auto c = cases.rbegin(); c != cases.rend(); ++c) {
      expect_class(origins, *c, "backwards, round " + std::to_string(round));
    }
  }
  // A text met again while still cached is the record the first answer gave.
  EXPECT_EQ(origins.classify(std::string("trellis://localhost")), origins.classify(std::string("trellis://localhost")));
}

}  // namespace
}  // namespace trellis
