// The asset protocol: serves the embedded assets under the shell's own scheme.
#include "shell/app.hpp"
#include "shell/runtime/gtk/gtk_state.hpp"

namespace trellis::runtime::gtk {

void register_asset_scheme(WebKitWebContext*, App&) {}

}  // namespace trellis::runtime::gtk
