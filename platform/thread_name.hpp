#pragma once
// The calling thread's full name, kept by the program (the system may keep
// only a shortened form).
#include <string_view>

namespace quorvane::platform {
void set_current_thread_name(std::string_view name) noexcept;
// Gives the system the name, as much of it as the system keeps.
void set_kernel_thread_name(std::string_view name) noexcept;
}  // namespace quorvane::platform
