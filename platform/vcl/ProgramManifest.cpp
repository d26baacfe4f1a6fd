/*
 * Decides from the manifest's text whether common controls 6 are wanted, by string search instead
 * of XML parsing.
 */
#include "vcl/ProgramManifest.h"

#include <string_view>

#include "vcl/Forms.h"
#include "win32/res/Manifest.h"

// The dependency's assemblyIdentity element must name the common controls with a version 6.
bool ManifestRequestsCommonControls6(std::string_view Manifest) {
  constexpr std::string_view kName = "Microsoft.Windows.Common-Controls";
  for (std::size_t at = Manifest.find(kName); at != std::string_view::npos;
       at = Manifest.find(kName, at + 1)) {
    // Cuts out the one tag around the name, so attributes may come in either order and another
    // element's version is not taken. A mention without a match moves on to the next.
    const std::size_t open = Manifest.rfind('<', at);
    const std::size_t close = Manifest.find('>', at);
    if (open == std::string_view::npos || close == std::string_view::npos) continue;
    const std::string_view element = Manifest.substr(open, close - open);
    for (const std::string_view quote : {"version=\"", "version='"}) {
      const std::size_t v = element.find(quote);
      if (v == std::string_view::npos) continue;
      const std::string_view version = element.substr(v + quote.size());
      if (version.size() >= 2 && version[0] == '6' && version[1] == '.') return true;
    }
  }
  return false;
}

bool ProgramRequestsCommonControls6() {
  return ManifestRequestsCommonControls6(win32::res::ProgramManifest());
}
