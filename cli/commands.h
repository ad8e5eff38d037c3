// The commands of letterkiln-cli, one function each. Each returns the exit
// status: 0 done, 1 stopped by a message (nothing written). Errors of the
// operations (a file that cannot be opened or created, a save whose file was
// written but not read back) are thrown; main maps them to exit statuses.
#pragma once

#include <optional>
#include <string>

#include "cli/render_options.h"
#include "core/image.h"

namespace cli {

int info(const std::string& font, bool json);
int exportStrip(const std::string& font, const std::string& out);
int importStrip(const std::string& bitmap, const std::string& out, std::optional<lk::Rgb> separator);
// Both hand over to letterkiln-render beside this program; they return only
// on failure.
int render(const RenderOptions& options, const std::string& out);
int make(const RenderOptions& options, const std::optional<std::string>& paletteFrom, const std::string& out);

}  // namespace cli
