#pragma once
// An OpenType/TrueType file assembled from its tables. The interface ships its fonts as WOFF2, which
// FreeType reads but the text shaper does not: the host hands the shaper the same font as a plain file.

#include <cstdint>
#include <string>
#include <vector>

namespace ombrel {

struct SfntTable {
  std::uint32_t tag = 0;  // e.g. 'glyf' as a big-endian number
  std::string data;
};

// `version` is the sfnt version of the original (0x00010000 for TrueType outlines, 'OTTO' for CFF).
std::string sfnt_file(std::uint32_t version, std::vector<SfntTable> tables);

}  // namespace ombrel
