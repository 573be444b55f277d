#pragma once
// A runtime backend of the tests' own, linked in place of the real one: it
// writes each start-up step it is asked for into a journal and creates no
// window, so the order in which the shell takes the steps can be read back.
#include <set>
#include <string>
#include <vector>

#include "shell/runtime/runtime_host.hpp"

namespace trellis::testing {

struct StartUpJournal {
  std::vector<std::string> steps;
  std::set<std::string> failing_windows;  // labels whose creation fails
  runtime::RuntimeHost* host = nullptr;   // what the loop was run with
};

StartUpJournal& journal();

// Thrown by the loop once it has run the start step: the way back to the
// test from a loop that never returns.
struct LoopRan {};

}  // namespace trellis::testing
