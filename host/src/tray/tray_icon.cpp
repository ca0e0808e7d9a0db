#include "tray/tray_icon.hpp"

#include <array>

#include "core/json.hpp"
#include "tray/sprite_data.hpp"

namespace ombrel {

namespace {

constexpr int kCell = 2;  // pixels per sprite cell, each way
constexpr int kColumns = TrayIcon::width / kCell;
constexpr int kRows = TrayIcon::height / kCell;

using Cells = std::array<std::array<bool, kColumns>, kRows>;

void set_cell(Cells& cells, const Json& x, const Json& y, bool lit) {
  const int cx = x.get<int>();
  const int cy = y.get<int>();
  // Sprite pixels outside the icon's grid (overlay marks, walking feet) are simply not drawn.
  if (cx < 0 || cy < 0 || cx >= kColumns || cy >= kRows) return;
  cells.at(static_cast<std::size_t>(cy)).at(static_cast<std::size_t>(cx)) = lit;
}

}  // namespace

TrayIcon tray_icon_from(std::string_view sprite_json) {
  const Json sprite = Json::parse(sprite_json);
  Cells cells{};
  for (const Json& rect : sprite.at("body")) {
    for (int dy = 0; dy < rect.at(3).get<int>(); ++dy) {
      for (int dx = 0; dx < rect.at(2).get<int>(); ++dx) {
        set_cell(cells, rect.at(0).get<int>() + dx, rect.at(1).get<int>() + dy, true);
      }
    }
  }
  // The face is cut out of the body: the panel's background shows through the eyes and mouth.
  for (const Json& part : sprite.at("faces").at("rest")) {
    for (const Json& pixel : sprite.at("face").at(part.get<std::string>())) {
      set_cell(cells, pixel.at(0), pixel.at(1), false);
    }
  }

  TrayIcon icon;
  icon.rgba.assign(TrayIcon::offset(0, TrayIcon::height), 0);
  for (int y = 0; y < TrayIcon::height; ++y) {
    for (int x = 0; x < TrayIcon::width; ++x) {
      if (cells.at(static_cast<std::size_t>(y / kCell)).at(static_cast<std::size_t>(x / kCell))) {
        icon.rgba[TrayIcon::offset(x, y) + 3] = 255;
      }
    }
  }
  return icon;
}

TrayIcon tray_icon() { return tray_icon_from(kSpriteDataJson); }

std::string tray_icon_svg(const TrayIcon& icon) {
  const std::string w = std::to_string(TrayIcon::width);
  const std::string h = std::to_string(TrayIcon::height);
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + w + R"(" height=")" + h +
                    R"(" viewBox="0 0 )" + w + " " + h + R"(" shape-rendering="crispEdges">)";
  for (int y = 0; y < TrayIcon::height; ++y) {
    int x = 0;
    while (x < TrayIcon::width) {
      if (!icon.opaque(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < TrayIcon::width && icon.opaque(x, y)) ++x;
      svg += R"(<rect x=")" + std::to_string(start) + R"(" y=")" + std::to_string(y) + R"(" width=")" +
             std::to_string(x - start) + R"(" height="1" fill="#000000"/>)";
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace ombrel
