#include "src/run.hpp"

#include <source_location>
#include <string>

#include "config/app_context.hpp"
#include "config/parts.hpp"
#include "platform/fatal.hpp"
#include "platform/panic.hpp"
#include "platform/thread.hpp"
#include "shell/builder.hpp"
#include "shell/shell_name.hpp"
#include "src/dispatch_command.hpp"
#include "src/setup_hook.hpp"

namespace quorvane {

// The context is built on a thread of its own with a generous stack; the
// main thread keeps the executable's default.
inline constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;

namespace {

// The context thread's body: builds the context with `entry`. A construction
// that fails is reported at `declared_at`, where `run` declares the context,
// not at the step inside the construction that failed.
auto declare_context(detail::ContextEntry entry, trellis::AssetTable assets,
                     std::source_location declared_at = std::source_location::current()) {
  return [entry, assets = std::move(assets), declared_at]() mutable {
    try {
      return entry(std::move(assets));
    } catch (const quorvane::platform::Panic& failure) {
      throw quorvane::platform::Panic(failure.message(), declared_at);
    }
  };
}

}  // namespace

void run() { detail::run_with(context_thread_entry); }

void detail::run_with(ContextEntry entry) {
  trellis::Builder builder;
  builder.invoke_handler(dispatch_command);
  builder.setup(setup_hook);

  std::string thread_name(trellis::kContextThreadName);
  const std::size_t stack_size = kContextStackBytes;

  trellis::AssetTable assets = assemble_asset_table();

  auto context = declare_context(entry, std::move(assets));
  auto spawned = quorvane::platform::spawn_named(std::move(thread_name), stack_size, std::move(context));
  if (!spawned) quorvane::platform::fatal("unable to create thread with 8MiB stack: " + spawned.error().debug());

  auto joined = std::move(spawned).value().join();
  if (!joined) quorvane::platform::fatal("failed to join thread: " + joined.error().debug());
  if (!joined.value().has_value()) {
    quorvane::platform::write_stderr(trellis::kContextFailureLine);
    quorvane::platform::exit_now(quorvane::platform::kFatalExitStatus);
  }

  trellis::ShellError error = std::move(builder).run(std::move(*joined.value()));
  quorvane::platform::fatal(std::string(trellis::kShellRunError) + ": " + error.debug());
}

}  // namespace quorvane
