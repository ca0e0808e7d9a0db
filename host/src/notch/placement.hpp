#pragma once

#include <cstdint>

namespace ombrel {

// Logical x that centres a window of `window_width` points on a monitor `monitor_width_px` physical pixels wide.
// Halves round away from zero; results beyond the range of int saturate.
int centred_window_x(std::int64_t monitor_width_px, double scale_factor, int window_width);

}  // namespace ombrel
