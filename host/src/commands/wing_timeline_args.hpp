#pragma once
// The play_wings command's arguments read into a timeline the notch plays.

#include <optional>

#include "commands/arg_reader.hpp"
#include "core/result.hpp"
#include "notch/wing_timeline.hpp"

namespace ombrel {

// The arguments of play_wings: {shown: false}, or {shown: true, shape, radius, endsAt, companionBox,
// countdownPlace, companion: [{at, body, face, overlay, dx, dy, sx, sy, opacity}],
// countdown: [{at, text, color, opacity}], hintPlace?: {text, fontFamily, left, baseline, fontSize,
// letterSpacing, color, opacity}, hint?: [{at, dy}]}. A track without a place must be empty. Part names are
// checked against the sprite by the caller.
Result<std::optional<WingTimeline>> decode_wing_timeline(const ArgReader& args);

}  // namespace ombrel
