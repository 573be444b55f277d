// The platform's UTF-8 <-> UTF-16 conversions and its run-time lookup of
// system functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/system_function.hpp"
#include "platform/win32/wide_text.hpp"

namespace {

using quorvane::platform::win32::narrow;
using quorvane::platform::win32::widen;
using quorvane::platform::win32::widen_exact;

// widen turns each invalid or cut UTF-8 sequence into one U+FFFD, while widen_exact refuses the
// whole text with nullopt. Only exact results are narrowed back: narrowing a U+FFFD would not give
// the original bytes.
TEST(WideText, ConvertsValidTextBothWaysAndTellsInvalidText) {
  struct Case {
    const char* what;
    std::string utf8;
    std::wstring lossy;                 // what `widen` gives
    std::optional<std::wstring> exact;  // what `widen_exact` gives
  };
  const std::vector<Case> cases = {
      {"empty", "", L"", L""},
      {"ASCII", "Quorvane", L"Quorvane", L"Quorvane"},
      {"two-byte", "caf\xc3\xa9", L"caf\u00e9", L"caf\u00e9"},
      {"four-byte", "\xf0\x9f\x8e\xa4", L"\xd83c\xdfa4", L"\xd83c\xdfa4"},
      {"invalid byte",
       "a\xff"
       "b",
       L"a\ufffd"
       "b",
       std::nullopt},
      {"cut sequence", "a\xc3", L"a\ufffd", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(widen(c.utf8), c.lossy);
    EXPECT_EQ(widen_exact(c.utf8), c.exact);
    // Round trip: narrowing the exact UTF-16 must give the same bytes, for example the surrogate
    // pair back into the four-byte sequence.
    if (c.exact) {
      EXPECT_EQ(narrow(*c.exact), c.utf8);
    }
  }
  // A lone surrogate is no UTF-16 text.
  EXPECT_EQ(narrow(std::wstring(1, wchar_t{0xd800})), std::nullopt);
}

// system_function casts the found address to the given pointer type, so calling it must agree with
// the directly imported function. A missing function or library gives nullptr, not a failure.
TEST(SystemFunction, FindsWhatTheSystemHasAndKeepsTheLibraryLoaded) {
  using GetCurrentProcessIdFn = DWORD(WINAPI*)();
  auto found =
      quorvane::platform::win32::system_function<GetCurrentProcessIdFn>(L"kernel32.dll", "GetCurrentProcessId");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found(), GetCurrentProcessId());

  EXPECT_EQ(quorvane::platform::win32::system_function_address(L"kernel32.dll", "NoSuchFunctionAnywhere"), nullptr);
  EXPECT_EQ(quorvane::platform::win32::system_function_address(L"no-such-library.dll", "GetCurrentProcessId"), nullptr);

  // A library the program does not import is loaded, and stays.
  EXPECT_NE(quorvane::platform::win32::system_function_address(L"shcore.dll", "GetDpiForMonitor"), nullptr);
  // GetModuleHandleW loads nothing, so a non-null handle shows the library is still loaded after
  // the lookup returned.
  EXPECT_NE(GetModuleHandleW(L"shcore.dll"), nullptr);
}

}  // namespace
