// The client's start-up with a context whose origin text does not parse.
#include "config/app_context.hpp"
#include "src/run.hpp"

int main() {
  quorvane::detail::run_with([](trellis::AssetTable assets) {
    return quorvane::detail::build_app_context_from(std::move(assets), "not an origin");
  });
}
