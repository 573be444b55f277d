// Windows error texts: FormatMessageW's words, cut and converted.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/system_error.hpp"
#include "platform/win32/system_message.hpp"

namespace {

// For each code the test expects four things. The message is not empty and ends in a non-blank
// character. It is not the "OS Error" fallback. An insert the system's text holds is left
// unfilled. display() is the message plus " (os error N)", with N the decimal code.
TEST(SystemErrorWin32, KnownCodesGiveTheSystemsWordsWithoutLineEnds) {
  struct Case {
    int code;
    const char* insert;  // an insert the system's text holds, left as it is; or nothing
  };
  for (const Case& c : {Case{ERROR_FILE_NOT_FOUND, nullptr}, Case{ERROR_ACCESS_DENIED, nullptr},
                        Case{ERROR_DIRECTORY, nullptr}, Case{ERROR_NOT_ENOUGH_MEMORY, nullptr},
                        // "%1 is not a valid Win32 application.": no arguments are
                        // given, so the insert must not be filled in.
                        Case{ERROR_BAD_EXE_FORMAT, "%1"}}) {
    const quorvane::platform::SystemError error{c.code};
    const std::string message = error.message();
    ASSERT_FALSE(message.empty()) << c.code;
    // find_last_not_of gives the index of the last character outside space, tab, CR and LF. That
    // index equals size() - 1 only when nothing blank trails: "Access is denied." has 17
    // characters, so 16 is expected.
    EXPECT_EQ(message.find_last_not_of(" \t\r\n"), message.size() - 1) << c.code << ": [" << message << "]";
    // A text starting "OS Error" is the fallback used when FormatMessageW fails, as the next test
    // shows, so the system must really have supplied words here.
    EXPECT_FALSE(message.starts_with("OS Error")) << message;
    if (c.insert != nullptr) {
      EXPECT_NE(message.find(c.insert), std::string::npos) << message;
    }
    EXPECT_EQ(error.display(), message + " (os error " + std::to_string(c.code) + ")");
  }
}

// ERROR_INVALID_FUNCTION stands for a code with no named kind, which the test expects to fall to
// "Uncategorized".
TEST(SystemErrorWin32, DebugFormNamesCodeKindAndMessage) {
  struct Case {
    int code;
    const char* kind;
  };
  for (const Case& c :
       {Case{ERROR_FILE_NOT_FOUND, "NotFound"}, Case{ERROR_ACCESS_DENIED, "PermissionDenied"},
        Case{ERROR_DIRECTORY, "NotADirectory"}, Case{ERROR_NOT_ENOUGH_MEMORY, "OutOfMemory"},
        Case{ERROR_DIR_NOT_EMPTY, "DirectoryNotEmpty"}, Case{ERROR_INVALID_FUNCTION, "Uncategorized"}}) {
    const quorvane::platform::SystemError error{c.code};
    EXPECT_EQ(error.debug(), "Os { code: " + std::to_string(c.code) + ", kind: " + c.kind + ", message: \"" +
                                 error.message() + "\" }");
  }
}

// 0x3FFFFFFF is 1073741823 in decimal. The number of FormatMessageW's own error is left open, so
// only the start and the closing parenthesis are checked.
TEST(SystemErrorWin32, ACodeWithoutMessageNamesFormatMessagesOwnError) {
  const std::string message = quorvane::platform::SystemError{0x3FFFFFFF}.message();
  EXPECT_TRUE(message.starts_with("OS Error 1073741823 (FormatMessageW() returned error ")) << message;
  EXPECT_TRUE(message.ends_with(")")) << message;
}

// Units are passed straight in, so cutting and conversion are tested without the system's words.
// Only trailing blanks and line ends go, and a text of just "\r\n" becomes empty. Code 5 shows up
// only in the fallback for the lone surrogate.
TEST(SystemErrorWin32, MessageTextIsCutAndConverted) {
  struct Case {
    std::wstring units;
    std::string text;
  };
  const Case cases[] = {
      {L"Access is denied.\r\n", "Access is denied."},
      {L"Trailing blanks and tabs \t \r\n\r\n", "Trailing blanks and tabs"},
      {L"  inner\r\nline ends stay\n", "  inner\r\nline ends stay"},
      {L"caf\u00e9 \u2014 ok", "caf\xc3\xa9 \xe2\x80\x94 ok"},
      {L"\r\n", ""},
      {std::wstring(L"lone ") + wchar_t(0xD800) + L" surrogate",
       "OS Error 5 (FormatMessageW() returned invalid UTF-16)"},
  };
  for (const Case& c : cases) EXPECT_EQ(quorvane::platform::win32::system_message_text(5, c.units), c.text);
}

TEST(SystemErrorWin32, LastErrorIsTheThreadsGetLastError) {
  // Nothing runs between setting and reading, so no other system call can replace the thread's
  // last error first.
  SetLastError(ERROR_DIRECTORY);
  EXPECT_EQ(quorvane::platform::last_system_error(), quorvane::platform::SystemError{ERROR_DIRECTORY});
}

}  // namespace
