#pragma once
// How the shell reaches the embedded assets: four operations, usable from any
// thread. The boxed provider is released through its virtual destructor.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace trellis {

class App;

enum class CspHashKind : std::uint8_t { Script = 0, Style = 1 };
struct CspHashItem {
  CspHashKind kind;
  std::string_view hash;
};

// An entry of the table: the key and the stored (compressed) bytes.
using AssetEntry = std::pair<std::string_view, std::span<const std::uint8_t>>;

class AssetProvider {
 public:
  AssetProvider& operator=(const AssetProvider&) = delete;
  AssetProvider& operator=(AssetProvider&&) = delete;
  virtual ~AssetProvider() = default;

  // Called once on the main thread when the event loop starts, after the
  // configured windows exist and before the setup hook.
  virtual void prepare_assets(App& app) = 0;
  // The decoded bytes of the asset under `key`, or nothing.
  virtual std::optional<std::vector<std::uint8_t>> load_asset(std::string_view key) const = 0;
  // Every entry in slot order; the vector's size is the exact count.
  virtual std::vector<AssetEntry> asset_entries() const = 0;
  // The content-security hashes for the page under `key`: the global ones
  // first, then the page's own.
  virtual std::vector<CspHashItem> csp_hashes_for(std::string_view key) const = 0;

 protected:
  AssetProvider() = default;
  AssetProvider(const AssetProvider&) = default;
  AssetProvider(AssetProvider&&) = default;
};

}  // namespace trellis
