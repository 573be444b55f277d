#pragma once
// What a runtime backend uses of the application: the identifier its web
// view data is kept under, the window icon, the embedded assets, the invoke
// key the page API's transport carries, the entry point for a page's call,
// and the start step the loop runs once it is going.
#include <optional>
#include <string>

#include "platform/result.hpp"
#include "shell/assets/asset_provider.hpp"
#include "shell/bridge/call_router.hpp"
#include "shell/bridge/invoke_key.hpp"
#include "shell/bridge/reply.hpp"
#include "shell/shell_error.hpp"
#include "shell/window_icon.hpp"

namespace trellis::runtime {

class RuntimeHost {
 public:
  virtual const std::string& identifier() const noexcept = 0;
  virtual const std::optional<WindowIcon>& window_icon() const noexcept = 0;
  virtual const AssetProvider& assets() const noexcept = 0;
  // Made while the shell builds; absent before.
  virtual const InvokeKey* invoke_key() const noexcept = 0;

  // A call its transport has accepted, from a page whose address the
  // engine reported; answered exactly once through `reply`.
  virtual void call(IncomingCall call, ReplyFunction reply) = 0;

  // Run by the loop once it has started; an error there is fatal.
  virtual quorvane::platform::Status<ShellError> start() = 0;

 protected:
  RuntimeHost() = default;
  RuntimeHost(const RuntimeHost&) = delete;
  RuntimeHost& operator=(const RuntimeHost&) = delete;
  ~RuntimeHost() = default;
};

}  // namespace trellis::runtime
