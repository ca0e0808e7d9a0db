#pragma once
// Minisign signatures, checked with libsodium: Ed25519 over the file ("Ed", legacy) or over its BLAKE2b-512
// hash ("ED", prehashed), plus the global signature that binds the trusted comment to the file's signature.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace ombrel {

using KeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": the signature covers the file's BLAKE2b-512 hash
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;  // as signed, without the "trusted comment: " prefix
  std::array<std::uint8_t, 64> global_signature{};
};

// The public key as configured: base64 of the whole public key file (untrusted comment line, key line).
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_file);

// A signature as published: base64 of the whole signature file (four lines).
Result<MinisignSignature> parse_minisign_signature(std::string_view base64_file);

// Checks the key id, the file's signature and the trusted comment's global signature.
Result<void> verify_minisign(const std::filesystem::path& file, const MinisignSignature& signature,
                             const MinisignPublicKey& key);

// Whether the trusted comment carries the whitespace-separated token "version:" + version.
bool trusted_comment_names_version(std::string_view comment, std::string_view version);

}  // namespace ombrel
