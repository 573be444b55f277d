// The named thread with its stack reservation, as Windows runs it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/fatal.hpp"
#include "platform/panic.hpp"
#include "platform/thread.hpp"
#include "shell/shell_name.hpp"
#include "tests/platform/win32/stderr_capture.hpp"

namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

// Uses about `frames` KiB of stack and returns `frames`.
__attribute__((noinline)) std::uint64_t recurse(int frames) {
  volatile char frame[1024];
  frame[0] = 1;
  frame[sizeof frame - 1] = 0;
  if (frames == 0) return 0;
  return recurse(frames - 1) + static_cast<std::uint64_t>(frame[0] + frame[sizeof frame - 1]);
}

std::uint64_t recurse_on_thread(std::size_t stack_size, int frames) {
  auto spawned = quorvane::platform::spawn_named("deep", stack_size, [frames] { return recurse(frames); });
  if (!spawned) return 0;
  auto joined = std::move(spawned).value().join();
  return joined.ok() && joined.value().has_value() ? *joined.value() : 0;
}

std::wstring thread_description() {
  using GetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PWSTR*);
  FARPROC proc = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription");
  auto get = reinterpret_cast<GetThreadDescriptionFn>(reinterpret_cast<void (*)()>(proc));
  if (get == nullptr) return L"<no GetThreadDescription>";
  PWSTR text = nullptr;
  if (!SUCCEEDED(get(GetCurrentThread(), &text)) || text == nullptr) return L"<failed>";
  std::wstring out(text);
  LocalFree(text);
  return out;
}

// About 4 MiB of stack: more than the 1 MiB a program's first thread reserves.
constexpr int kDeepFrames = 4 * 1024;

TEST(ThreadWin32, RecursionBeyondTheMainStackFitsTheReservation) {
  EXPECT_EQ(recurse_on_thread(kContextStack, kDeepFrames), std::uint64_t{kDeepFrames});
}

// The stack as the system set it up, seen from inside the thread: the
// region it may grow into (reserved) and the part of it backed by memory
// (committed, the guard page included).
struct StackRegion {
  std::size_t reserved = 0;
  std::size_t committed = 0;
};

__attribute__((noinline)) StackRegion current_stack_region() {
  volatile char here = 0;
  MEMORY_BASIC_INFORMATION info{};
  if (VirtualQuery(const_cast<char*>(&here), &info, sizeof info) == 0) return {};
  auto* const base = static_cast<char*>(info.AllocationBase);
  StackRegion region;
  char* at = base;
  while (VirtualQuery(at, &info, sizeof info) != 0 && info.AllocationBase == base) {
    if (info.State == MEM_COMMIT) region.committed += info.RegionSize;
    at += info.RegionSize;
  }
  region.reserved = static_cast<std::size_t>(at - base);
  return region;
}

StackRegion stack_region_of_thread(std::size_t stack_size) {
  auto spawned = quorvane::platform::spawn_named("sized", stack_size, [] { return current_stack_region(); });
  if (!spawned) return {};
  auto joined = std::move(spawned).value().join();
  return joined.ok() && joined.value().has_value() ? *joined.value() : StackRegion{};
}

// The stack reservation this executable names for a thread given no size.
std::size_t default_stack_reservation() {
  const auto* base = reinterpret_cast<const std::uint8_t*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return static_cast<std::size_t>(nt->OptionalHeader.SizeOfStackReserve);
}

// Whether the system commits only part of a reserved stack at start (real
// Windows does; wine commits it all, so there the committed size tells nothing).
bool commits_part_of_a_reserved_stack() {
  StackRegion region;
  HANDLE probe = CreateThread(
      nullptr, kContextStack,
      [](LPVOID out) -> DWORD {
        *static_cast<StackRegion*>(out) = current_stack_region();
        return 0;
      },
      &region, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (probe == nullptr) return false;
  WaitForSingleObject(probe, INFINITE);
  CloseHandle(probe);
  return region.committed < region.reserved;
}

constexpr std::size_t kStackSizes[] = {std::size_t{256} * 1024, std::size_t{1024} * 1024, std::size_t{2} * 1024 * 1024,
                                       kContextStack, std::size_t{16} * 1024 * 1024};

// The size asked is the stack's reservation, never its first commit: taken
// as a commit, a size below this program's default reservation (4 MiB, see
// the CMake file) would give that default.
TEST(ThreadWin32, TheSizeAskedIsTheStacksReservationNotItsFirstCommit) {
  const std::size_t fallback = default_stack_reservation();
  ASSERT_EQ(fallback, std::size_t{4} * 1024 * 1024);
  for (std::size_t size : kStackSizes) {
    SCOPED_TRACE(size);
    const StackRegion region = stack_region_of_thread(size);
    if (size < fallback) {
      // The system may round a small reservation up (wine to 1 MiB).
      EXPECT_GE(region.reserved, size);
      EXPECT_LT(region.reserved, fallback);
    } else {
      EXPECT_EQ(region.reserved, size);
    }
    EXPECT_GT(region.committed, 0u);
  }
}

// A size above the default gives that reservation either way; taken as the
// first commit, all of it would be committed at start.
TEST(ThreadWin32, OnlyPartOfTheReservedStackIsCommittedAtStart) {
  if (!commits_part_of_a_reserved_stack()) {
    GTEST_SKIP() << "the system commits the whole stack at start (wine does): the committed size shows nothing";
  }
  for (std::size_t size : kStackSizes) {
    SCOPED_TRACE(size);
    const StackRegion region = stack_region_of_thread(size);
    EXPECT_GT(region.committed, 0u);
    EXPECT_LT(region.committed, std::min(size, region.reserved));
  }
}

// What the system itself reports as the thread's stack limits agrees.
TEST(ThreadWin32, TheStackReservationIsTheSizeAsked) {
  for (std::size_t size : {kContextStack, std::size_t{2} * 1024 * 1024, std::size_t{16} * 1024 * 1024}) {
    auto spawned = quorvane::platform::spawn_named("sized", size, [] {
      ULONG_PTR low = 0, high = 0;
      GetCurrentThreadStackLimits(&low, &high);
      return static_cast<std::size_t>(high - low);
    });
    ASSERT_TRUE(spawned.ok());
    auto joined = std::move(spawned).value().join();
    ASSERT_TRUE(joined.ok() && joined.value().has_value());
    EXPECT_EQ(*joined.value(), size);
  }
}

TEST(ThreadWin32, TheSystemAndTheProgramKeepTheFullName) {
  const std::string name(trellis::kContextThreadName);
  auto spawned = quorvane::platform::spawn_named(name, kContextStack, [] {
    return std::pair{thread_description(), std::string(quorvane::platform::current_thread_name())};
  });
  ASSERT_TRUE(spawned.ok());
  auto joined = std::move(spawned).value().join();
  ASSERT_TRUE(joined.ok() && joined.value().has_value());
  EXPECT_EQ(joined.value()->first, std::wstring(name.begin(), name.end()));
  EXPECT_EQ(joined.value()->second, name);
  EXPECT_EQ(quorvane::platform::current_thread_name(), "main");
}

TEST(ThreadWin32, ARefusedStartGivesTheSystemError) {
  // No system reserves 4 EiB of address space for one stack.
  auto spawned = quorvane::platform::spawn_named("huge", std::size_t{1} << 62, [] { return 0; });
  ASSERT_FALSE(spawned.ok());
  EXPECT_NE(spawned.error().code, 0);
  EXPECT_TRUE(spawned.error().debug().starts_with("Os { code: " + std::to_string(spawned.error().code) + ", kind: "))
      << spawned.error().debug();
}

TEST(ThreadWin32, APanicIsReportedNamingTheThreadAndTheJoinFails) {
  StderrCapture capture;
  auto spawned = quorvane::platform::spawn_named(std::string(trellis::kContextThreadName), kContextStack, []() -> int {
    throw quorvane::platform::Panic("called `Result::unwrap()` on an `Err` value: broken",
                                    std::source_location::current());
  });
  ASSERT_TRUE(spawned.ok());
  auto joined = std::move(spawned).value().join();
  const std::string report = capture.text();
  ASSERT_TRUE(joined.ok());
  EXPECT_FALSE(joined.value().has_value());
  EXPECT_TRUE(report.starts_with("thread 'trellis-generated-context-create' panicked at ")) << report;
  EXPECT_TRUE(report.ends_with(":\ncalled `Result::unwrap()` on an `Err` value: broken\n")) << report;
}

TEST(ThreadWin32, WritingWithoutStandardErrorIsNoFailure) {
  HANDLE saved = GetStdHandle(STD_ERROR_HANDLE);
  for (HANDLE missing : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    SetStdHandle(STD_ERROR_HANDLE, missing);
    quorvane::platform::write_stderr("nobody reads this\n");
  }
  SetStdHandle(STD_ERROR_HANDLE, saved);
  SUCCEED();
}

}  // namespace
