#include <windows.h>

#include <climits>
#include <string>

#include "platform/fatal.hpp"

namespace quorvane::platform {

void write_stderr(std::string_view text) noexcept {
  // A windowed program usually has no standard error: nothing to write to,
  // and that is no failure.
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  while (!text.empty()) {
    DWORD chunk = text.size() > INT_MAX ? INT_MAX : static_cast<DWORD>(text.size());
    DWORD written = 0;
    if (!WriteFile(err, text.data(), chunk, &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

void exit_now(int status) noexcept { ExitProcess(static_cast<UINT>(status)); }

}  // namespace quorvane::platform
