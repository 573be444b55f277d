#pragma once
// The Win32 backend's message loop: the thread it belongs to, the
// accelerator step, and the pump itself.
#include <windows.h>

namespace trellis::runtime {
class RuntimeHost;
}

namespace trellis::runtime::win32 {

// The thread that started the process; the only one allowed to run the loop.
DWORD first_thread_id() noexcept;

// Offered every message before it is translated and dispatched: true when
// it was a menu accelerator key and has been handled. There is no menu, so
// no accelerator table, and every message goes on.
bool translate_accelerator(MSG& message) noexcept;

// How the loop reads its next message: GetMessageW, or a stand-in in tests.
using GetMessageFn = BOOL(WINAPI*)(LPMSG message, HWND window, UINT first, UINT last);

// The loop on the calling thread, reading with `get_message`. The quit
// message ends the process with 0; a failed read is fatal (101), since the
// loop cannot go on and that is no normal end.
[[noreturn]] void pump_messages(RuntimeHost& host, GetMessageFn get_message);

}  // namespace trellis::runtime::win32
