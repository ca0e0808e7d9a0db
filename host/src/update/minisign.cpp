#include "update/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <iterator>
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
  out.assign(text.size() / 4 * 3 + 3, 0);
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return false;
  }
  out.resize(length);
  return true;
}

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

// BLAKE2b-512 of the file, read in pieces so a large archive never sits in memory.
bool hash_file(const std::filesystem::path& file, std::array<std::uint8_t, 64>& digest) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, digest.size());
  std::vector<char> chunk(1 << 16);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = in.gcount();
    if (got > 0) {
      crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.data()),
                                static_cast<unsigned long long>(got));
    }
  }
  if (in.bad()) return false;
  crypto_generichash_final(&state, digest.data(), digest.size());
  return true;
}

bool read_file(const std::filesystem::path& file, std::vector<std::uint8_t>& content) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_file) {
  auto text = decoded_file(base64_file);
  if (!text) return text.error();
  const auto lines = lines_of(*text);
  if (lines.size() < 2 || !lines[0].starts_with(kUntrusted)) return refused("not a minisign public key file");
  std::vector<std::uint8_t> bytes;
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
  if (!decode_base64(lines[1], bytes) || bytes.size() != 74 || bytes[0] != 'E' ||
      (bytes[1] != 'd' && bytes[1] != 'D')) {
    return refused("unknown signature algorithm");
  }
  MinisignSignature signature;
  signature.prehashed = bytes[1] == 'D';
  copy_into(signature.key_id, bytes, 2);
  copy_into(signature.signature, bytes, 10);
  signature.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  if (!decode_base64(lines[3], bytes) || bytes.size() != 64) return refused("no global signature");
  copy_into(signature.global_signature, bytes, 0);
  return signature;
}

Result<void> verify_minisign(const std::filesystem::path& file, const MinisignSignature& signature,
                             const MinisignPublicKey& key) {
  if (!sodium_ready()) return Error{ErrorKind::platform, "libsodium did not start"};
  if (signature.key_id != key.key_id) return refused("signed with another key");

  bool file_ok = false;
  if (signature.prehashed) {
    std::array<std::uint8_t, 64> digest{};
    if (!hash_file(file, digest)) return Error{ErrorKind::storage, "archive unreadable"};
    file_ok = crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(),
                                          key.key.data()) == 0;
  } else {
    std::vector<std::uint8_t> content;
    if (!read_file(file, content)) return Error{ErrorKind::storage, "archive unreadable"};
    file_ok = crypto_sign_verify_detached(signature.signature.data(), content.data(), content.size(),
                                          key.key.data()) == 0;
  }
  if (!file_ok) return refused("signature does not match the archive");

  // The global signature covers the file's signature followed by the trusted comment.
  std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                  key.key.data()) != 0) {
    return refused("trusted comment was altered");
  }
  return {};
}

bool trusted_comment_names_version(std::string_view comment, std::string_view version) {
  const std::string wanted = "version:" + std::string{version};
  constexpr std::string_view kSpace = " \t";
  while (!comment.empty()) {
    const std::size_t start = comment.find_first_not_of(kSpace);
    if (start == std::string_view::npos) return false;
    comment.remove_prefix(start);
    const std::size_t end = comment.find_first_of(kSpace);
    if (comment.substr(0, end) == wanted) return true;
    if (end == std::string_view::npos) return false;
    comment.remove_prefix(end);
  }
  return false;
}

}  // namespace ombrel
