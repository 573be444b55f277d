#pragma once
// A shell application for tests: a context with one window "main", no
// assets, and the authority and invoke handler the test gives.
#include <memory>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/app.hpp"
#include "shell/assets/asset_provider.hpp"

namespace trellis::testing {

class NoAssets final : public AssetProvider {
 public:
  void prepare_assets(App&) override {}
  std::optional<std::vector<std::uint8_t>> load_asset(std::string_view) const override { return std::nullopt; }
  std::vector<AssetEntry> asset_entries() const override { return {}; }
  std::vector<CspHashItem> csp_hashes_for(std::string_view) const override { return {}; }
};

inline AppContext test_context(CommandAuthority authority = {}) {
  AppContext context;
  context.config.identifier = "com.quorvane.app";
  context.config.app_settings.windows.emplace_back();
  context.authority = std::move(authority);
  context.assets = std::make_unique<NoAssets>();
  return context;
}

// Built as the shell builds it (path resolver, key, modules), no window.
inline std::unique_ptr<App> built_app(InvokeHandler handler, CommandAuthority authority = {}) {
  auto app =
      std::make_unique<App>(test_context(std::move(authority)), std::move(handler),
                            [](App&) -> quorvane::platform::Status<ShellError> { return quorvane::platform::Unit{}; });
  if (!app->build()) return nullptr;
  return app;
}

// Runs a command body as a page's call from the window "main" reaches it,
// with `args`; the replies it sent.
template <class Body>
std::vector<CommandReply> run_command(App& app, Body body, std::string name,
                                      nlohmann::json args = nlohmann::json::object()) {
  std::vector<CommandReply> replies;
  auto slot = std::make_shared<ReplySlot>([&replies](CommandReply r) { replies.push_back(std::move(r)); });
  body(CommandInvocation{
      InvokeMessage{WebviewRef{&app, "main", "main"}, &app.state(), std::move(name), std::move(args), {}},
      CommandResponder(slot), std::nullopt});
  return replies;
}

}  // namespace trellis::testing
