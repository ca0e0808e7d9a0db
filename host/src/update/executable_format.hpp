#pragma once
// Whether a file is an executable this machine can run: an ELF file of this build's class, byte order and
// machine. A release signed for another target must never replace the executable.

#include <cstdint>
#include <string_view>

#include "core/result.hpp"

namespace ombrel {

struct ElfIdentity {
  std::uint8_t elf_class = 0;   // ELFCLASS32 or ELFCLASS64
  std::uint8_t byte_order = 0;  // ELFDATA2LSB or ELFDATA2MSB
  std::uint16_t machine = 0;    // EM_*
  bool operator==(const ElfIdentity&) const = default;
};

// What this build itself is.
ElfIdentity this_machine();

// Checks the start of a file (at least its ELF header) against `wanted`: an executable or position-
// independent executable of that class, byte order and machine.
Result<void> check_executable_header(std::string_view header, const ElfIdentity& wanted);

}  // namespace ombrel
