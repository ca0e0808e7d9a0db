/*
 * Compares the first 20 bytes of a file with the ELF class, byte order and machine a caller wants.
 * this_machine supplies this build's own values, settled at compile time, and
 * check_executable_header reads the same three from the header and refuses a mismatch before it
 * looks at the file type.
 */
#include "update/executable_format.hpp"

#include <elf.h>

#include <cstring>

namespace ombrel {

namespace {

Error refused(std::string text) { return Error{ErrorKind::invalid_argument, std::move(text)}; }

// Joins two bytes in the file's own order: 0x3E 0x00 gives 0x003E when the least significant byte
// comes first. The caller must have checked that `at + 1` lies inside `bytes`.
std::uint16_t half_word(std::string_view bytes, std::size_t at, std::uint8_t byte_order) {
  const auto lo = static_cast<std::uint8_t>(bytes[at]);
  const auto hi = static_cast<std::uint8_t>(bytes[at + 1]);
  return byte_order == ELFDATA2LSB ? static_cast<std::uint16_t>(lo | (hi << 8))
                                   : static_cast<std::uint16_t>((lo << 8) | hi);
}

}  // namespace

ElfIdentity this_machine() {
#if defined(__x86_64__)
  constexpr std::uint16_t machine = EM_X86_64;
#elif defined(__aarch64__)
  constexpr std::uint16_t machine = EM_AARCH64;
#elif defined(__i386__)
  constexpr std::uint16_t machine = EM_386;
#elif defined(__arm__)
  constexpr std::uint16_t machine = EM_ARM;
#elif defined(__riscv)
  constexpr std::uint16_t machine = EM_RISCV;
#elif defined(__powerpc64__)
  constexpr std::uint16_t machine = EM_PPC64;
#elif defined(__s390x__)
  constexpr std::uint16_t machine = EM_S390;
#else
#error "the updater does not know this machine's ELF code"
#endif
  return ElfIdentity{.elf_class = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32,
                     .byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB,
                     .machine = machine};
}

Result<void> check_executable_header(std::string_view header, const ElfIdentity& wanted) {
  // e_ident, then e_type and e_machine: the same offsets in both classes.
  constexpr std::size_t kTypeAt = EI_NIDENT;
  constexpr std::size_t kMachineAt = EI_NIDENT + 2;
  // The machine field starts at 16 + 2 = 18 and takes two bytes, so 20 are needed. The size test
  // comes first because memcmp and the indexing below do no bounds checks.
  if (header.size() < kMachineAt + 2 || std::memcmp(header.data(), ELFMAG, SELFMAG) != 0) {
    return refused("not an ELF executable");
  }
  const ElfIdentity found{
      .elf_class = static_cast<std::uint8_t>(header[EI_CLASS]),
      .byte_order = static_cast<std::uint8_t>(header[EI_DATA]),
      .machine = half_word(header, kMachineAt, static_cast<std::uint8_t>(header[EI_DATA]))};
  if (found != wanted) return refused("an executable for another machine");
  const std::uint16_t type = half_word(header, kTypeAt, found.byte_order);
  // Position-independent executables carry ET_DYN, so both types pass; object files and core dumps
  // do not.
  if (type != ET_EXEC && type != ET_DYN) return refused("not an executable");
  return {};
}

}  // namespace ombrel
