#pragma once
// The headers of a page's request as a call's handler sees them. They stay
// where the engine keeps them and are read only when a handler asks: most
// handlers ask for none, and copying every header of every call cost more
// than the gate. The transport's own headers (the invoke key, the command
// name, the arguments) are never shown.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trellis {

class RequestHeaders {
 public:
  using Visit = std::function<void(std::string_view name, std::string_view value)>;

  // The engine's headers, kept by the transport for as long as any
  // handler holds the call.
  class Source {
   public:
    virtual ~Source() = default;
    // Calls `visit` with every header, in the engine's order.
    virtual void each(const Visit& visit) const = 0;
  };

  RequestHeaders() = default;  // none
  explicit RequestHeaders(std::shared_ptr<const Source> source) noexcept : source_(std::move(source)) {}

  // The value of the first header named `name`, compared without regard to
  // case; none when there is none.
  std::optional<std::string> find(std::string_view name) const;
  // Every header, copies in the engine's order.
  std::vector<std::pair<std::string, std::string>> list() const;

 private:
  void each(const Visit& visit) const;

  std::shared_ptr<const Source> source_;
};

}  // namespace trellis
