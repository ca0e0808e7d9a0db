/*
 * Flattens the parsed sprite sheet into a fixed grid where each cell is empty, body or face. The
 * body is filled first and the resting face second, so a face pixel replaces the body cell beneath
 * it. Frame and colours are copied across unchanged.
 */
#include "sprite/sprite_cells.hpp"

#include <string>

#include "sprite/sprite_data.hpp"
#include "sprite/sprite_sheet.hpp"

namespace ombrel {

namespace {

void set_cell(SpriteCells& sprite, int x, int y, Cell cell) {
  // Sprite pixels outside the grid (overlay marks, walking feet) are simply not drawn.
  if (x < 0 || y < 0 || x >= SpriteCells::columns || y >= SpriteCells::rows) return;
  // Rows come first: the cell at x 3, y 5 is cells[5][3].
  sprite.cells.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x)) = cell;
}

// A rectangle with a zero or negative side fills nothing.
void fill(SpriteCells& sprite, const SpriteRect& r, Cell cell) {
  for (int dy = 0; dy < r.height; ++dy) {
    for (int dx = 0; dx < r.width; ++dx) set_cell(sprite, r.x + dx, r.y + dy, cell);
  }
}

}  // namespace

Cell SpriteCells::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= columns || y >= rows) return Cell::empty;
  return cells.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x));
}

SpriteCells sprite_cells_at_rest(std::string_view sprite_json) {
  const SpriteSheet sheet = sprite_sheet_from(sprite_json);
  SpriteCells result;
  for (const SpriteRect& r : sheet.bodies.at("body")) fill(result, r, Cell::body);
  // Two lookups: faces gives the part names of "rest", and face gives each part's pixels. A name
  // missing from either makes at() throw.
  for (const std::string& part : sheet.faces.at("rest")) {
    for (const SpriteRect& r : sheet.face.at(part)) fill(result, r, Cell::face);
  }
  result.frame_x = sheet.frame.x;
  result.frame_y = sheet.frame.y;
  result.frame_width = sheet.frame.width;
  result.frame_height = sheet.frame.height;
  result.body_color = sheet.body_color;
  result.face_color = sheet.face_color;
  return result;
}

SpriteCells companion_at_rest() { return sprite_cells_at_rest(kSpriteDataJson); }

}  // namespace ombrel
