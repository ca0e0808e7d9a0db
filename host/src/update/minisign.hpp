#pragma once
// Minisign signatures, checked with libsodium: Ed25519 over the file's BLAKE2b-512 hash ("ED", what our
// release tool makes), plus the global signature that binds the trusted comment to the file's signature.
// The legacy form ("Ed", over the whole file) is refused: checking it would mean holding the file in memory.

#include <sodium.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace ombrel {

using KeyId = std::array<std::uint8_t, 8>;
using ArchiveDigest = std::array<std::uint8_t, 64>;

struct MinisignPublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};  // over the file's BLAKE2b-512 hash
  std::string trusted_comment;               // as signed, without the "trusted comment: " prefix
  std::array<std::uint8_t, 64> global_signature{};
};

// The public key as configured: base64 of the whole public key file (untrusted comment line, key line).
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_file);

// A signature as published: base64 of the whole signature file (four lines). Only the prehashed form.
Result<MinisignSignature> parse_minisign_signature(std::string_view base64_file);

// Checks what can be checked before the file is fetched: the key id, and the global signature over the
// file's signature and the trusted comment.
Result<void> verify_signature_comment(const MinisignSignature& signature, const MinisignPublicKey& key);

// Checks the file's signature against the file's hash.
Result<void> verify_archive_digest(const ArchiveDigest& digest, const MinisignSignature& signature,
                                   const MinisignPublicKey& key);

// BLAKE2b-512 of a file fed piece by piece as it arrives.
class ArchiveHasher {
 public:
  ArchiveHasher();
  void update(std::string_view bytes);
  ArchiveDigest digest();

 private:
  crypto_generichash_state state_{};
};

// The value of the first whitespace-separated token "name:value" of the trusted comment; nullopt without one.
std::optional<std::string_view> trusted_comment_value(std::string_view comment, std::string_view name);

}  // namespace ombrel
