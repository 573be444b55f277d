// Asks one form of the program's operator new for a size no system hands
// out, so the allocation-failure test can watch, as this process's
// debugger, how it ends. Usage: out_of_memory FORM SIZE
// Ends with 2 for a bad call, 3 when the allocation came back, 4 when
// something was thrown: none of them is the ending looked for.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string_view>

namespace {
// The result goes somewhere the optimiser must keep, or the call may vanish.
void* volatile g_sink = nullptr;
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string_view form = argv[1];
  volatile std::size_t size = std::strtoull(argv[2], nullptr, 10);
  constexpr std::align_val_t kAlign{64};
  try {
    if (form == "new") {
      g_sink = ::operator new(size);
    } else if (form == "new[]") {
      g_sink = ::operator new[](size);
    } else if (form == "new nothrow") {
      g_sink = ::operator new(size, std::nothrow);
    } else if (form == "new aligned") {
      g_sink = ::operator new(size, kAlign);
    } else if (form == "new[] aligned") {
      g_sink = ::operator new[](size, kAlign);
    } else if (form == "new aligned nothrow") {
      g_sink = ::operator new(size, kAlign, std::nothrow);
    } else {
      return 2;
    }
  } catch (...) {
    return 4;
  }
  return 3;
}
