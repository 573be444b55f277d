// The invoke key is taken only whole: a text that differs from it anywhere,
// by one character at either end, by case or by length, is no key. The
// request parser drops a call that carries such a text.
#include "shell/bridge/invoke_key.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/bridge/command_request.hpp"

namespace trellis {
namespace {

constexpr std::string_view kText = "00112233445566778899aabbccddeeff";

// `kText` with the character at `at` replaced by `with`.
std::string changed_at(std::size_t at, char with) {
  std::string text(kText);
  text[at] = with;
  return text;
}

struct KeyCase {
  const char* what;
  std::string candidate;
  bool taken;
};

std::vector<KeyCase> key_cases() {
  const std::string whole(kText);
  return {
      {"the key itself", whole, true},
      {"last character differs", changed_at(31, '0'), false},
      {"last character differs by one bit", changed_at(31, 'g'), false},
      {"first character differs", changed_at(0, 'f'), false},
      {"first character differs by one bit", changed_at(0, '1'), false},
      {"a character in the first half differs", changed_at(7, '0'), false},
      {"a character in the second half differs", changed_at(16, '0'), false},
      {"the character after the middle differs", changed_at(16, '9'), false},
      {"the character before the middle differs", changed_at(15, '6'), false},
      {"upper-case digits", "00112233445566778899AABBCCDDEEFF", false},
      {"last character cut off", whole.substr(0, 31), false},
      {"first character cut off", whole.substr(1), false},
      {"first half only", whole.substr(0, 16), false},
      {"one character more", whole + "0", false},
      {"one character more in front", "0" + whole, false},
      {"a zero byte in place of the last", whole.substr(0, 31) + std::string(1, '\0'), false},
      {"the key and a zero byte", whole + std::string(1, '\0'), false},
      {"the key twice", whole + whole, false},
      {"the key rotated by one", whole.substr(1) + whole.substr(0, 1), false},
      {"empty", "", false},
  };
}

TEST(InvokeKeyMatch, TakesOnlyTheWholeKey) {
  const InvokeKey key = InvokeKey::from_text(kText);
  for (const KeyCase& c : key_cases()) EXPECT_EQ(key.matches(c.candidate), c.taken) << c.what;
}

// Every single position counts: a text wrong in one character only, at any
// place, is refused.
TEST(InvokeKeyMatch, OneWrongCharacterAnywhereIsRefused) {
  const InvokeKey key = InvokeKey::from_text(kText);
  for (std::size_t at = 0; at < kText.size(); ++at) {
    const char other = kText[at] == 'f' ? '0' : static_cast<char>(kText[at] + 1);
    EXPECT_FALSE(key.matches(changed_at(at, other))) << "position " << at;
  }
}

// The same texts in the key header of a well-formed call: only the key
// itself makes it a call; every other is dropped as a wrong key.
TEST(InvokeKeyMatch, RequestsCarryingANearKeyAreDropped) {
  const InvokeKey key = InvokeKey::from_text(kText);
  for (const KeyCase& c : key_cases()) {
    const std::vector<RawHeader> headers = {
        {kInvokeKeyHeader, c.candidate}, {kInvokeCommandHeader, "open_mic_settings"}, {kInvokeArgumentsHeader, ""}};
    ParsedCommandRequest parsed = parse_command_request(RawCommandRequest{"POST", "trellis-ipc://localhost/", headers},
                                                        "trellis-ipc://localhost/", key);
    if (c.taken) {
      EXPECT_EQ(parsed.kind, ParsedCommandRequest::Kind::Call) << c.what;
    } else {
      EXPECT_EQ(parsed.kind, ParsedCommandRequest::Kind::Drop) << c.what;
      EXPECT_EQ(parsed.dropped, DropReason::WrongKey) << c.what;
    }
  }
}

}  // namespace
}  // namespace trellis
