#pragma once
// What the Win32 backend keeps for the process.
#include <windows.h>

namespace trellis::runtime::win32 {

// The thread that started the process; the only one allowed to run the loop.
DWORD first_thread_id() noexcept;

// Offered every message before it is translated and dispatched: true when
// it was a menu accelerator key and has been handled. There is no menu, so
// no accelerator table, and every message goes on.
bool translate_accelerator(MSG& message) noexcept;

}  // namespace trellis::runtime::win32
