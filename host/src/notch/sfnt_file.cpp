/*
 * Builds a font file in one pass over sorted tables: a 12-byte header, a 16-byte record for each
 * table, then the data padded to four bytes.
 */
#include "notch/sfnt_file.hpp"

#include <algorithm>

namespace ombrel {

namespace {

void put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>((v >> 8) & 0xff));
  out.push_back(static_cast<char>(v & 0xff));
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xffff);
}

// Adds the data up as big-endian 32-bit words, wrapping on overflow; missing bytes of the last
// word count as zero, which matches the padding written after the table.
std::uint32_t checksum(const std::string& data) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < data.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      word = (word << 8) | (i + j < data.size() ? static_cast<unsigned char>(data[i + j]) : 0U);
    }
    sum += word;
  }
  return sum;
}

}  // namespace

std::string sfnt_file(std::uint32_t version, std::vector<SfntTable> tables) {
  std::sort(tables.begin(), tables.end(),
            [](const SfntTable& a, const SfntTable& b) { return a.tag < b.tag; });
  const auto count = static_cast<std::uint32_t>(tables.size());
  // Finds the largest power of two within the count: 10 tables give power 8 and selector 3, so the
  // header gets 128, 3 and 32.
  std::uint32_t power = 1;
  std::uint32_t selector = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++selector;
  }
  std::string out;
  put32(out, version);
  put16(out, count);
  put16(out, power * 16);
  put16(out, selector);
  put16(out, (count * 16) - (power * 16));
  auto offset = static_cast<std::uint32_t>(12 + (16 * tables.size()));
  for (const SfntTable& table : tables) {
    put32(out, table.tag);
    put32(out, checksum(table.data));
    put32(out, offset);
    put32(out, static_cast<std::uint32_t>(table.data.size()));
    // The record keeps the true length while the offset moves by the padded one: 5 bytes advance
    // it by 8, as the loop below writes.
    offset += static_cast<std::uint32_t>((table.data.size() + 3) & ~std::size_t{3});
  }
  for (const SfntTable& table : tables) {
    out += table.data;
    out.append((4 - (table.data.size() % 4)) % 4, '\0');
  }
  return out;
}

}  // namespace ombrel
