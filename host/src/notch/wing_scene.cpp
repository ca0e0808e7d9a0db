/*
 * Reads a colour written as a hash sign and six hex digits, in either case, and gives nullopt for
 * anything else.
 */
#include "notch/wing_scene.hpp"

namespace ombrel {

std::optional<WingColor> parse_wing_color(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint8_t channels[3]{};
  for (std::size_t i = 0; i < 3; ++i) {
    int value = 0;
    for (const char c : text.substr(1 + (i * 2), 2)) {
      int digit = 0;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return std::nullopt;
      // The first digit becomes the high half: "ff" gives 15, then 15 * 16 + 15 = 255.
      value = (value * 16) + digit;
    }
    channels[i] = static_cast<std::uint8_t>(value);
  }
  return WingColor{channels[0], channels[1], channels[2]};
}

}  // namespace ombrel
