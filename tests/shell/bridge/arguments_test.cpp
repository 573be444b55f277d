/*
 * Checks parse_arguments against a table of texts, each paired with either the JSON value it must
 * yield or the exact error text it must fail with. The cases test the depth bound
 * kMaxArgumentsDepth from both sides, with arrays alone and with an object innermost. They also
 * show that brackets inside strings, brackets after an escaped quote and unmatched closing
 * brackets do not change the depth count. Texts that are not one complete JSON value get the
 * not-JSON error instead.
 */
#include "shell/bridge/arguments.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace trellis {
namespace {

// Builds depth opening brackets, then the inside text, then depth closing brackets; nested(2)
// gives "[[0]]", a value two levels deep.
std::string nested(std::size_t depth, std::string_view inside = "0") {
  return std::string(depth, '[') + std::string(inside) + std::string(depth, ']');
}

// What parse_arguments makes of a text: the value, or the error reply's text.
struct ArgumentsCase {
  const char* name;
  std::string text;
  std::optional<nlohmann::json> value;
  std::string error;
};

TEST(ParseArguments, Table) {
  const std::string too_deep = "invalid command arguments: nested too deep";
  const std::string not_json = "invalid command arguments: not JSON";
  // An empty text counts as an empty object, not an error. The object rows use one bracket fewer
  // because the innermost {} adds a level of its own, so bound-minus-one arrays plus one object
  // lands exactly on the bound.
  const ArgumentsCase cases[] = {
      {"none is an empty object", "", nlohmann::json::object(), ""},
      {"an object", R"({"id":7,"s":"x"})", nlohmann::json{{"id", 7}, {"s", "x"}}, ""},
      {"a scalar", "7", nlohmann::json(7), ""},
      {"arrays at the bound", nested(kMaxArgumentsDepth), nlohmann::json::parse(nested(kMaxArgumentsDepth)), ""},
      {"objects at the bound",
       std::string(kMaxArgumentsDepth - 1, '[') + "{}" + std::string(kMaxArgumentsDepth - 1, ']'),
       nlohmann::json::parse(std::string(kMaxArgumentsDepth - 1, '[') + "{}" +
                             std::string(kMaxArgumentsDepth - 1, ']')),
       ""},
      {"brackets inside strings do not nest", "[\"" + std::string(1000, '[') + "\"]",
       nlohmann::json::array({std::string(1000, '[')}), ""},
      {"an escaped quote does not end a string", R"(["\"[[[[", 1])", nlohmann::json::array({"\"[[[[", 1}), ""},
      {"arrays one past the bound", nested(kMaxArgumentsDepth + 1), std::nullopt, too_deep},
      {"objects one past the bound", std::string(kMaxArgumentsDepth, '[') + "{}" + std::string(kMaxArgumentsDepth, ']'),
       std::nullopt, too_deep},
      {"a megabyte of open brackets", std::string(std::size_t{1} << 20, '['), std::nullopt, too_deep},
      {"deep after a closed string", R"(["]",)" + nested(kMaxArgumentsDepth) + "]", std::nullopt, too_deep},
      {"closing brackets do not buy depth", std::string(1000, ']') + nested(kMaxArgumentsDepth + 1), std::nullopt,
       too_deep},
      {"not JSON", "{", std::nullopt, not_json},
      {"trailing text", R"({"id":7} x)", std::nullopt, not_json},
      {"a lone surrogate escape", R"(["\ud800"])", std::nullopt, not_json},
  };
  // A case with a value must parse to exactly that value. A case without one must fail, and its
  // error is compared as a whole string, so the too-deep and not-JSON replies must match character
  // for character.
  for (const ArgumentsCase& c : cases) {
    auto parsed = parse_arguments(c.text);
    if (c.value) {
      ASSERT_TRUE(parsed) << c.name << ": " << parsed.error();
      EXPECT_EQ(parsed.value(), *c.value) << c.name;
    } else {
      ASSERT_FALSE(parsed) << c.name;
      EXPECT_EQ(parsed.error(), c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace trellis
