/*
 * Parses minisign key and signature files and checks Ed25519 signatures through libsodium. Both
 * parsers undo an outer base64 layer, split the text into lines and decode the key or signature
 * line again. A caller can run verify_signature_comment before the download, feed the archive to
 * an ArchiveHasher as it arrives, then pass the digest to verify_archive_digest. Parsing alone
 * proves nothing about who signed; the two verify functions do that, and both first compare key
 * ids.
 */
#include "update/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace ombrel {

namespace {

Error refused(std::string text) { return Error{ErrorKind::invalid_argument, std::move(text)}; }

bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;  // idempotent, and safe from any thread
  return ready;
}

// Strict base64 (standard alphabet, padded): false on any stray byte.
bool decode_base64(std::string_view text, std::vector<std::uint8_t>& out) {
  // Four characters carry three bytes, and the extra 3 leaves room for an incomplete last group:
  // 56 characters get 14 * 3 + 3 = 45 bytes for at most 42 decoded ones.
  out.assign(text.size() / 4 * 3 + 3, 0);
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at a stray character and still reports success, so the
  // comparison with the text's end is what refuses it. No characters are set to be ignored, so a
  // trailing newline is refused too.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return false;
  }
  out.resize(length);
  return true;
}

// Splits at '\n' and drops one '\r' before it: "a\r\nb\n" gives "a" and "b", with no empty line
// after the last newline. Empty lines in between are kept, so line positions stay true. The views
// point into `text`, which must outlive them.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t at = text.find('\n');
    std::string_view line = text.substr(0, at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return lines;
}

// Copies exactly N bytes without a bounds check, so callers test the decoded size first.
template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& to, const std::vector<std::uint8_t>& from, std::size_t offset) {
  std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(offset), N, to.begin());
}

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

Result<std::string> decoded_file(std::string_view base64_file) {
  if (!sodium_ready()) return Error{ErrorKind::platform, "libsodium did not start"};
  std::vector<std::uint8_t> bytes;
  if (!decode_base64(base64_file, bytes)) return refused("not base64");
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_file) {
  auto text = decoded_file(base64_file);
  if (!text) return text.error();
  const auto lines = lines_of(*text);
  if (lines.size() < 2 || !lines[0].starts_with(kUntrusted)) return refused("not a minisign public key file");
  std::vector<std::uint8_t> bytes;
  // The line holds 2 algorithm bytes, 8 of key id and 32 of key, 42 in all, hence the offsets 2
  // and 10 below.
  if (!decode_base64(lines[1], bytes) || bytes.size() != 42 || bytes[0] != 'E' || bytes[1] != 'd') {
    return refused("not an Ed25519 minisign public key");
  }
  MinisignPublicKey key;
  copy_into(key.key_id, bytes, 2);
  copy_into(key.key, bytes, 10);
  return key;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view base64_file) {
  auto text = decoded_file(base64_file);
  if (!text) return text.error();
  const auto lines = lines_of(*text);
  if (lines.size() < 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted)) {
    return refused("not a minisign signature file");
  }
  std::vector<std::uint8_t> bytes;
  // Here 2 + 8 + 64 = 74 bytes. The capital 'D' marks the prehashed form; a key file has a small
  // 'd' even when it signs that way.
  if (!decode_base64(lines[1], bytes) || bytes.size() != 74 || bytes[0] != 'E' || bytes[1] != 'D') {
    return refused("not a prehashed Ed25519 signature");
  }
  MinisignSignature signature;
  copy_into(signature.key_id, bytes, 2);
  copy_into(signature.signature, bytes, 10);
  signature.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  if (!decode_base64(lines[3], bytes) || bytes.size() != 64) return refused("no global signature");
  copy_into(signature.global_signature, bytes, 0);
  return signature;
}

Result<void> verify_signature_comment(const MinisignSignature& signature, const MinisignPublicKey& key) {
  if (!sodium_ready()) return Error{ErrorKind::platform, "libsodium did not start"};
  // The key id is just a label that picks out the wrong key early with a clearer message; the
  // proof is the signature check below.
  if (signature.key_id != key.key_id) return refused("signed with another key");
  // The global signature covers the file's signature followed by the trusted comment.
  std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
  // The order and the exact bytes matter: a 20-byte comment makes an 84-byte message, and the
  // prefix "trusted comment: " is not part of it.
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                  key.key.data()) != 0) {
    return refused("trusted comment was altered");
  }
  return {};
}

Result<void> verify_archive_digest(const ArchiveDigest& digest, const MinisignSignature& signature,
                                   const MinisignPublicKey& key) {
  if (!sodium_ready()) return Error{ErrorKind::platform, "libsodium did not start"};
  if (signature.key_id != key.key_id) return refused("signed with another key");
  // The signed message is the 64-byte digest itself, not the archive, so the digest must come from
  // the complete archive.
  if (crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(), key.key.data()) !=
      0) {
    return refused("signature does not match the archive");
  }
  return {};
}

ArchiveHasher::ArchiveHasher() {
  (void)sodium_ready();
  // No key is passed, and the output length is fixed at 64 bytes here; digest() has to ask for the
  // same length.
  crypto_generichash_init(&state_, nullptr, 0, ArchiveDigest{}.size());
}

void ArchiveHasher::update(std::string_view bytes) {
  crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Finalising ends the hash state, so call this once, after the last update.
ArchiveDigest ArchiveHasher::digest() {
  ArchiveDigest digest{};
  crypto_generichash_final(&state_, digest.data(), digest.size());
  return digest;
}

// Returns a view into `comment`, which the caller must keep alive. In
// "timestamp:5\tfile:app.tar.gz" the name "file" gives "app.tar.gz".
std::optional<std::string_view> trusted_comment_value(std::string_view comment, std::string_view name) {
  constexpr std::string_view kSpace = " \t";
  while (!comment.empty()) {
    const std::size_t start = comment.find_first_not_of(kSpace);
    if (start == std::string_view::npos) return std::nullopt;
    comment.remove_prefix(start);
    const std::size_t end = comment.find_first_of(kSpace);
    const std::string_view token = comment.substr(0, end);
    // Requiring the colon right after the name keeps "file" from matching "filename:x". A bare
    // "file:" does match and gives an empty value, not nullopt.
    if (token.size() > name.size() && token.starts_with(name) && token[name.size()] == ':') {
      return token.substr(name.size() + 1);
    }
    if (end == std::string_view::npos) return std::nullopt;
    comment.remove_prefix(end);
  }
  return std::nullopt;
}

}  // namespace ombrel
