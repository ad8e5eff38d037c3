// The scan: the width list read off the strip's separator columns.
#pragma once

#include "core/conversion.h"
#include "core/ui.h"

namespace lk {

// Rebuilds the width list from the separator columns in the strip's top row.
void scan(ConversionState& state, Ui& ui);

}  // namespace lk
