// The updater against signatures made by the minisign tool itself, with keys made here: only a release
// signed by the configured key, for the version and target the manifest names, newer than what runs and
// what waits, and an executable for this machine, replaces the executable.

#include "update/updater.hpp"

#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "update/install_in_place.hpp"

namespace ombrel {
namespace {

namespace fs = std::filesystem;

// Read in binary so archives and signatures come back byte for byte. A file that is not there
// gives an empty string, not an error, so a comparison fails on the content rather than here.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement; the next
// line can already hand the file to another process such as minisign.
void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// libsodium's encoded length counts the terminating zero: 3 bytes need 5 places, of which 4 are
// text. The string is made that long first and shortened by one afterwards.
std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

// Decoded bytes are fewer than the characters they come from, so a buffer of the text's size is
// enough; `length` then cuts it to what was decoded.
std::string unbase64(const std::string& text) {
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                    nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
  out.resize(length);
  return out;
}

// Splits at each newline and drops it; a newline at the very end adds no empty last line, which
// lets edit_line put the same file together again.
std::vector<std::string> lines_of(const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A missing line throws through `at`, so a signature file of an unexpected shape stops the test
// instead of comparing as empty text.
std::string line_of(const std::string& file, std::size_t index) { return lines_of(file).at(index); }

// Line `index` (0-based) of a signature file, rewritten by `change`.
std::string edit_line(const std::string& file, std::size_t index,
                      const std::function<void(std::string&)>& change) {
  std::vector<std::string> lines = lines_of(file);
  change(lines.at(index));
  std::string out;
  // Each line gets its newline back, so a file that ended in one differs from the original just
  // where `change` touched it.
  for (const auto& line : lines) out += line + "\n";
  return out;
}

// The line is decoded, changed and encoded again, so it stays well-formed base64 of the same
// length: what refuses it has to be the signature check, not the parser. XOR with 1 changes the
// byte whatever it was.
void flip_byte_in_base64_line(std::string& line, std::size_t at) {
  std::string bytes = unbase64(line);
  bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x01);
  line = base64(bytes);
}

// A set, because directory iteration has no fixed order and the tests compare whole folders.
std::set<std::string> listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// ASSERT_EQ needs a function that returns void, which is why value-returning helpers such as
// sign() go through this one. A failure returns from run() alone: the caller carries on, with the
// test already marked as failed.
class Shell {
 public:
  static void run(const std::string& command) {
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
  }
};

constexpr const char* kTarget = "linux-test";
constexpr const char* kUrl = "https://updates.test/ombrel-2.4.0";
constexpr const char* kEndpoint = "https://updates.test/latest.json";
// The clock that settings() gives the updater, noon UTC. Signed times are written relative to it,
// so the results do not depend on the day the tests run.
constexpr std::int64_t kNow = 1799150400;  // 5 January 2027
constexpr const char* kRunning = "the running 2.3.0 executable";
// The trusted comment that fits the defaults of Offer: same version, same target. The refused
// variants below each depart from it in one field.
constexpr const char* kComment = "timestamp:1700000000 file:ombrel version:2.4.0 target:linux-test";

// The start of an ELF executable: identification, type and machine, then filler.
std::string elf_executable(const ElfIdentity& id, std::uint16_t type = ET_EXEC) {
  // 64 bytes hold the header of either class. With the filler the file has 3064 bytes, which the
  // fake server sends as three pieces of 1000 and one of 64.
  std::string bytes(64, '\0');
  bytes.replace(0, 4, ELFMAG);
  bytes[EI_CLASS] = static_cast<char>(id.elf_class);
  bytes[EI_DATA] = static_cast<char>(id.byte_order);
  bytes[EI_VERSION] = EV_CURRENT;
  const bool little = id.byte_order == ELFDATA2LSB;
  // Writes a 16-bit field in the byte order the header itself declares. Machine 62 (EM_X86_64) in
  // little-endian becomes 0x3e at offset 18 and 0 at 19; in big-endian the two bytes change
  // places.
  const auto put = [&](std::size_t at, std::uint16_t value) {
    bytes[at + (little ? 0 : 1)] = static_cast<char>(value & 0xff);
    bytes[at + (little ? 1 : 0)] = static_cast<char>(value >> 8);
  };
  // Type and machine follow the 16 identification bytes directly, at offsets 16 and 18, in both
  // the 32-bit and the 64-bit layout.
  put(EI_NIDENT, type);
  put(EI_NIDENT + 2, id.machine);
  return bytes + std::string(3000, 'x');
}

// Class and byte order stay those of this machine, so the machine field alone makes the file
// foreign. Choosing between two values guarantees a difference on whichever machine the tests run.
ElfIdentity another_machine() {
  ElfIdentity other = this_machine();
  other.machine = other.machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
  return other;
}

// What a release server offers for one case, and what already runs and waits.
struct Offer {
  std::string version = "2.4.0";
  // Set to the shared release before a case's `arrange` runs, so a case can alter it or measure
  // it.
  std::string archive;
  std::string signature_file;  // the .minisig text
  std::string url = kUrl;
  // The key the manifest lists the archive under. The updater's own target stays kTarget, so
  // changing this gives a manifest that has nothing for it.
  std::string target = kTarget;
  std::optional<std::string> signature_field;  // the manifest's text, when not simply base64 of the file
  std::size_t cap = std::size_t{1} << 20;
  std::string running = "2.3.0";
  // Handed to check() as the version already waiting; without a value, nothing waits.
  std::optional<std::string> waiting;
  bool folder_writable = true;
};

// An HTTPS port served from memory: a URL has a body in `bodies` or fails as a 404. Requests are
// recorded before the lookup, so failed and aborted ones count too, and tests can prove that
// something was not fetched.
class FakeHttps final : public HttpsPort {
 public:
  std::map<std::string, std::string> bodies;
  std::vector<std::string> fetched;
  std::function<void()> during_download;  // once the first piece is in
  std::size_t fetches(const std::string& url) const {
    return static_cast<std::size_t>(std::count(fetched.begin(), fetched.end(), url));
  }
  Result<std::string> fetch_text(const std::string& url, std::size_t max_bytes) override {
    fetched.push_back(url);
    const auto found = bodies.find(url);
    if (found == bodies.end()) return Error{ErrorKind::platform, "404"};
    // The limit is inclusive: a body of exactly max_bytes is delivered.
    if (found->second.size() > max_bytes) return Error{ErrorKind::platform, "too large"};
    return found->second;
  }
  // Sends whatever it has in small pieces, as a server that lies about its size would: the updater
  // enforces its own cap.
  Result<void> fetch_stream(const std::string& url, std::size_t /*max_bytes*/,
                            const std::function<bool(std::string_view)>& chunk) override {
    fetched.push_back(url);
    const auto found = bodies.find(url);
    if (found == bodies.end()) return Error{ErrorKind::platform, "404"};
    const std::string_view body = found->second;
    // An empty body calls `chunk` not once and still succeeds.
    for (std::size_t at = 0; at < body.size(); at += 1000) {
      // The receiver stops the transfer by returning false; the pieces after that are not sent.
      if (!chunk(body.substr(at, 1000))) return Error{ErrorKind::platform, "aborted"};
      // Runs after the first piece was accepted and before the second, so whatever the hook
      // changes meets a download that has already begun.
      if (at == 0 && during_download) during_download();
    }
    return {};
  }
};

// The keys, the scratch folder and the release are made once per suite and shared by its tests.
// publish() signs an archive and puts it into a FakeHttps, updater_for() builds an updater on that
// server, and attempt() takes it through one update.
class SignedRelease : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // sodium_init returns 1 when the library was already initialised and a negative value on
    // failure, hence "at least 0".
    ASSERT_GE(sodium_init(), 0);
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("ombrel-updater-test-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // -W makes keys without a password, so that minisign never stops to ask for one; "other" is a
    // genuine key that the updater is not configured with.
    for (const char* name : {"good", "other"}) {
      Shell::run("minisign -G -W -f -p " + (dir_ / name).string() + ".pub -s " + (dir_ / name).string() +
                 ".key");
    }
    archive_ = elf_executable(this_machine());
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // A signature file made by minisign for `content` (the release by default).
  static std::string sign(const std::string& key, const std::string& comment, bool legacy = false,
                          const std::optional<std::string>& content = std::nullopt) {
    // Every call uses the same two paths and overwrites what the last one left, so the signature
    // is returned as text and not as a path.
    const fs::path file = dir_ / "archive";
    write_text(file, content.value_or(archive_));
    const fs::path sig = dir_ / "archive.minisig";
    // The comment stands in single quotes, which lets a version such as "2.4.0+<b>bold</b>&amp;"
    // through the shell unchanged. A comment containing a single quote would break the command.
    Shell::run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + (dir_ / key).string() +
               ".key -m " + file.string() + " -x " + sig.string() + " -t '" + comment + "'");
    return read_text(sig);
  }
  // The configured key is the base64 of the whole .pub file, its comment line included, not just
  // of the key line.
  static std::string public_key() { return base64(read_text(dir_ / "good.pub")); }

  // `https` serves a manifest of `version` whose signature's trusted comment is `comment` ("timestamp:…"
  // and the file's name when empty), with `archive`.
  static void publish(FakeHttps& https, const std::string& version, std::int64_t signed_at,
                      const std::string& archive, const std::optional<std::string>& comment = std::nullopt) {
    // `signed_at` matters only while no comment is given. With kNow - 100 and 2.5.0 it becomes
    // "timestamp:1799150300 file:ombrel version:2.5.0 target:linux-test".
    const std::string signature =
        sign("good",
             comment.value_or("timestamp:" + std::to_string(signed_at) + " file:ombrel version:" + version +
                              " target:" + kTarget),
             false, archive);
    // The signature field carries the whole .minisig file, encoded once more in base64. `pub_date`
    // is the same for every release, so the signed timestamp is what tells them apart in time.
    const Json manifest = {{"version", version},
                           {"notes", ""},
                           {"pub_date", "2026-12-01T00:00:00Z"},
                           {"platforms", {{kTarget, {{"url", kUrl}, {"signature", base64(signature)}}}}}};
    https.bodies[kEndpoint] = manifest.dump();
    https.bodies[kUrl] = archive;
  }
  static UpdateSettings settings() {
    return UpdateSettings{.endpoint = kEndpoint,
                          .public_key = public_key(),
                          .running_version = "2.3.0",
                          .target = kTarget,
                          .now = [] { return kNow; }};
  }
  // A fresh folder holding the running executable.
  static fs::path install_folder(const std::string& name) {
    fs::path folder = dir_ / name;
    // The updater keeps its record beside the executable; without this removal one table case
    // would start with the record of the case before.
    fs::remove_all(folder);
    fs::create_directories(folder);
    write_text(folder / "ombrel", kRunning);
    fs::permissions(folder / "ombrel", fs::perms(0755));
    return folder;
  }
  // A failure is noted without ending the test and gives a null pointer, so callers that go on
  // using the updater check it first.
  static std::unique_ptr<UpdaterPort> updater_for(const fs::path& executable, FakeHttps& https) {
    auto updater = make_updater(settings(), https, executable);
    EXPECT_TRUE(updater);
    return updater ? std::move(*updater) : nullptr;
  }
  // One whole attempt: the turn, the check, the download and install when something newer is offered.
  static Result<bool> attempt(UpdaterPort& updater) {
    // Some tests already hold the turn when they call this, so hold() must also answer true to the
    // updater that has it.
    const auto held = updater.hold();
    if (!held) return held.error();
    if (!*held) return Error{ErrorKind::storage, "another process holds the turn"};
    auto found = updater.check(std::nullopt);
    if (!found) return found.error();
    // False means that all went well and nothing new was offered; a refused manifest comes back as
    // an error instead.
    if (!found->has_value()) return false;
    if (auto installed = updater.download_and_install(**found); !installed) return installed.error();
    return true;
  }

  static fs::path dir_;
  static std::string archive_;
};

fs::path SignedRelease::dir_;
std::string SignedRelease::archive_;

// Each case arranges an Offer, and the loop plays it through an updater of its own. It checks the
// stage at which the attempt ended as well as the file left on disk, so a refusal that comes too
// late fails too.
TEST_F(SignedRelease, OnlyAGenuineSignatureForTheOfferedVersionAndTargetReplacesTheExecutable) {
  const std::string good = sign("good", kComment);
  const std::string legacy = sign("good", kComment, true);
  const std::string other_key = sign("other", kComment);
  // A genuine signature over the very archive that is served: the version in its comment, against
  // the 2.4.0 of the manifest, is all that is wrong with it.
  const std::string older = sign("good", "timestamp:1600000000 file:ombrel version:2.2.0 target:linux-test");
  const std::string no_target = sign("good", "timestamp:1700000000 file:ombrel version:2.4.0");
  const std::string other_target =
      sign("good", "timestamp:1700000000 file:ombrel version:2.4.0 target:linux-aarch64");
  const std::string foreign = elf_executable(another_machine());
  const std::string script = "#!/bin/sh\necho 2.4.0\n" + std::string(3000, 'x');
  // The class byte is the one difference from a file this machine could run; type, machine and
  // byte order stay right.
  ElfIdentity other_class = this_machine();
  other_class.elf_class = other_class.elf_class == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
  const std::string wrong_class = elf_executable(other_class);
  const std::string library = elf_executable(this_machine(), ET_REL);
  // The two algorithms, as minisign wrote them.
  ASSERT_EQ(unbase64(line_of(good, 1)).substr(0, 2), "ED");
  ASSERT_EQ(unbase64(line_of(legacy, 1)).substr(0, 2), "Ed");
  ASSERT_EQ(line_of(good, 2), std::string{"trusted comment: "} + kComment);

  // Returns an arrange function for properly signed content, so that refusals in these cases come
  // from what was signed or from the version. `content` and `version` are captured by copy because
  // they are gone once signed_as returns; minisign runs only when the case does.
  const auto signed_as = [&](const std::string& content, const std::string& version = "2.4.0") {
    return [&, content, version](Offer& o) {
      o.version = version;
      o.archive = content;
      o.signature_file = sign(
          "good", std::string{"timestamp:1700000000 file:ombrel version:"} + version + " target:linux-test",
          false, content);
    };
  };

  // at_manifest: the check refused the manifest or found nothing to install; nothing was downloaded.
  enum class Ends { installed, before_download, after_download, at_manifest };
  const struct {
    const char* name;
    std::function<void(Offer&)> arrange;
    Ends ends;
  } cases[] = {
      {"prehashed ED for this version and target", [&](Offer& o) { o.signature_file = good; },
       Ends::installed},
      {"legacy Ed: refused at the check (it would need the archive in memory)",
       [&](Offer& o) { o.signature_file = legacy; }, Ends::at_manifest},
      {"one byte of the archive flipped",
       [&](Offer& o) {
         o.signature_file = good;
         // Offset 100 lies in the filler behind the 64-byte header, so the file still looks like a
         // proper executable ('x' becomes 'y') and the signature has to catch it. That takes the
         // bytes themselves, hence after the download.
         o.archive[100] = static_cast<char>(o.archive[100] ^ 0x01);
       },
       Ends::after_download},
      {"one byte of the signature flipped",
       [&](Offer& o) {
         // The decoded line is 2 bytes of algorithm, 8 of key id and 64 of signature, so byte 40
         // is within the signature. minisign's second signature covers these bytes and the trusted
         // comment, which lets the check refuse them without the archive.
         o.signature_file = edit_line(good, 1, [](std::string& l) { flip_byte_in_base64_line(l, 40); });
       },
       Ends::at_manifest},
      {"signed with another key (its key id)", [&](Offer& o) { o.signature_file = other_key; },
       Ends::at_manifest},
      {"another key's signature carrying the configured key id",
       [&](Offer& o) {
         const std::string ours = unbase64(line_of(read_text(dir_ / "good.pub"), 1));
         o.signature_file = edit_line(other_key, 1, [&](std::string& l) {
           std::string bytes = unbase64(l);
           // Bytes 2 to 9 are the key id in both the key and the signature line. With the
           // configured id copied in, comparing ids finds nothing wrong and the cryptographic
           // check has to refuse.
           bytes.replace(2, 8, ours.substr(2, 8));
           l = base64(bytes);
         });
       },
       Ends::at_manifest},
      {"trusted comment altered",
       [&](Offer& o) { o.signature_file = edit_line(good, 2, [](std::string& l) { l += " channel:beta"; }); },
       Ends::at_manifest},
      {"trusted comment names another version (an older release offered as newer)",
       [&](Offer& o) { o.signature_file = older; }, Ends::at_manifest},
      {"trusted comment names no target", [&](Offer& o) { o.signature_file = no_target; }, Ends::at_manifest},
      {"trusted comment names another target", [&](Offer& o) { o.signature_file = other_target; },
       Ends::at_manifest},
      {"signed for this target but an executable for another machine", signed_as(foreign),
       Ends::after_download},
      {"signed for this target but an executable of the other class", signed_as(wrong_class),
       Ends::after_download},
      {"signed for this target but not an executable (an object file)", signed_as(library),
       Ends::after_download},
      {"signed for this target but not an ELF file (a script)", signed_as(script), Ends::after_download},
      {"signature truncated",
       [&](Offer& o) {
         o.signature_file = good;
         const std::string whole = base64(good);
         o.signature_field = whole.substr(0, whole.size() / 2);
       },
       Ends::at_manifest},
      {"download over the size cap",
       [&](Offer& o) {
         o.signature_file = good;
         // One byte too few: 3063 for an archive of 3064. The fake server ignores the limit it is
         // given, so the limit is passed only with the last piece.
         o.cap = o.archive.size() - 1;
       },
       Ends::after_download},
      {"archive not on HTTPS",
       [&](Offer& o) {
         o.signature_file = good;
         o.url = "http://updates.test/ombrel-2.4.0";
       },
       Ends::at_manifest},
      {"manifest without this target",
       [&](Offer& o) {
         o.signature_file = good;
         o.target = "linux-other";
       },
       Ends::at_manifest},
      {"manifest offers the running version", signed_as(archive_, "2.3.0"), Ends::at_manifest},
      {"build metadata outside the version grammar", signed_as(archive_, "2.4.0+<b>bold</b>&amp;"),
       Ends::at_manifest},
      {"build metadata within the grammar", signed_as(archive_, "2.4.0+build-7.x86"), Ends::installed},
      {"2.5.0 waits: a signed 2.4.0 is no rollback",
       [&](Offer& o) {
         o.signature_file = good;
         // The signature is valid and 2.4.0 is newer than the running 2.3.0; the waiting 2.5.0
         // alone makes it a step back.
         o.waiting = "2.5.0";
       },
       Ends::at_manifest},
      {"2.4.0 waits: the same release is not fetched again",
       [&](Offer& o) {
         o.signature_file = good;
         o.waiting = "2.4.0";
       },
       Ends::at_manifest},
      {"2.3.5 waits: 2.4.0 is newer than both",
       [&](Offer& o) {
         o.signature_file = good;
         o.waiting = "2.3.5";
       },
       Ends::installed},
      {"a version longer than a menu shows", signed_as(archive_, "2.4.0+" + std::string(59, 'a')),
       Ends::at_manifest},
      {"a stable build is not offered a pre-release", signed_as(archive_, "2.3.1-beta"), Ends::at_manifest},
      {"a pre-release build is offered the next pre-release",
       [&](Offer& o) {
         // Builds the arrange function and applies it at once, because this case also needs
         // another running version than the default.
         signed_as(archive_, "2.4.0-beta.2")(o);
         o.running = "2.4.0-beta.1";
       },
       Ends::installed},
      {"the folder cannot be written",
       [&](Offer& o) {
         o.signature_file = good;
         o.folder_writable = false;
       },
       Ends::before_download},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Offer offer;
    // Must come before `arrange`: cases flip a byte of this archive or derive the size cap from
    // it.
    offer.archive = archive_;
    c.arrange(offer);

    const fs::path folder = dir_ / "install";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Root writes anywhere: a path under a plain file stands for a folder nobody can write.
    const fs::path executable = offer.folder_writable ? folder / "ombrel" : folder / "file" / "ombrel";
    const std::string running = "the running 2.3.0 executable";
    if (offer.folder_writable) {
      write_text(executable, running);
      // 0750 rather than the more usual 0755, so that the check at the end shows that the mode was
      // carried over to the new file.
      fs::permissions(executable, fs::perms(0750));
    } else {
      write_text(folder / "file", running);
    }

    FakeHttps https;
    const Json manifest = {
        {"version", offer.version},
        {"notes", "Fixes."},
        {"pub_date", "2026-12-01T00:00:00Z"},
        {"platforms",
         {{offer.target,
           {{"url", offer.url},
            {"signature", offer.signature_field.value_or(base64(offer.signature_file))}}}}}};
    https.bodies["https://updates.test/latest.json"] = manifest.dump();
    https.bodies[offer.url] = offer.archive;

    // `now` is not set here, unlike in settings(); the signed times these cases use lie years
    // back, so no outcome hangs on the exact clock.
    const UpdateSettings settings{.endpoint = "https://updates.test/latest.json",
                                  .public_key = public_key(),
                                  .running_version = offer.running,
                                  .target = kTarget,
                                  .max_archive_bytes = offer.cap};
    auto updater = make_updater(settings, https, executable);
    ASSERT_TRUE(updater);
    bool installed = false;
    Ends ended = Ends::at_manifest;
    const auto held = (*updater)->can_install() ? (*updater)->hold() : Result<bool>{false};
    if (!held || !*held) {
      ended = Ends::before_download;
    } else if (auto found = (*updater)->check(offer.waiting); found && found->has_value()) {
      installed = static_cast<bool>((*updater)->download_and_install(**found));
      // "Downloaded" means that the archive was requested, so a transfer cut off by the size cap
      // counts as well. If check() fails or offers nothing, `ended` keeps its first value,
      // at_manifest.
      const bool downloaded = std::count(https.fetched.begin(), https.fetched.end(), offer.url) > 0;
      ended = installed ? Ends::installed : downloaded ? Ends::after_download : Ends::before_download;
    }
    EXPECT_EQ(ended, c.ends);
    EXPECT_EQ(installed, c.ends == Ends::installed);
    if (!offer.folder_writable) {
      EXPECT_EQ(https.fetched, std::vector<std::string>{}) << "the manifest was fetched for nothing";
      continue;
    }
    const std::string now = read_text(executable);
    // Names the content instead of comparing it directly, so a failure prints a few words and not
    // 3000 bytes of filler.
    const char* holds = now == offer.archive ? "the release"
                        : now == running     ? "the running file"
                                             : "something else";
    EXPECT_STREQ(holds, c.ends == Ends::installed ? "the release" : "the running file");
    EXPECT_EQ(fs::status(executable).permissions(), fs::perms(0750));
    // Nothing staged is left behind, whatever happened: only the updater's own record.
    EXPECT_EQ(listing(folder), (std::set<std::string>{".ombrel.updates", "ombrel"}));
  }
}

// Two updaters on one executable stand for two processes. The second gets its turn after the first
// installed 2.5.0, and its decision has to rest on the record and the file on disk, since its own
// running version is still 2.3.0.
TEST_F(SignedRelease, ProcessesOfOneExecutableTakeTurnsAndNoneInstallsBelowWhatAnotherPutThere) {
  // The version is appended behind the filler: the ELF header stays valid, and the two releases
  // differ in content, so reading the executable tells which one is installed.
  const std::string newer = archive_ + "2.5.0";
  const std::string older = archive_ + "2.4.0";
  const struct {
    const char* name;
    std::function<void(const fs::path& folder)> after_first;  // what happens between the two turns
    std::optional<std::string> elsewhere;                     // what the second process finds installed
    bool second_installs;
  } cases[] = {
      {"as the first left it: 2.5.0, so a signed 2.4.0 is no update", [](const fs::path&) {}, "2.5.0", false},
      {"the file since replaced by other means: the record does not speak for it",
       [](const fs::path& folder) {
         write_text(folder / "copy", "put there by hand");
         // The rename puts another file in the executable's place, while the record still tells of
         // the 2.5.0 that was installed before.
         fs::rename(folder / "copy", folder / "ombrel");
       },
       std::nullopt, true},
      {"the record damaged: read as none",
       [](const fs::path& folder) { write_text(folder / ".ombrel.updates", "{\"installed\": {\"vers"); },
       std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = install_folder("turns");
    const fs::path executable = folder / "ombrel";
    // Two processes that both run 2.3.0 from this file; the second's feed offers a 2.4.0 signed later
    // (a fix to the older line), so only the version on disk can tell it is no update.
    FakeHttps first_feed;
    FakeHttps second_feed;
    // Signed 50 seconds before the other feed's release, so the time of signing would speak for
    // the 2.4.0.
    publish(first_feed, "2.5.0", kNow - 100, newer);
    publish(second_feed, "2.4.0", kNow - 50, older);
    auto first = updater_for(executable, first_feed);
    auto second = updater_for(executable, second_feed);
    ASSERT_TRUE(first && second);

    ASSERT_TRUE(*first->hold());
    // A turn that is taken is a plain false, not an error.
    EXPECT_FALSE(*second->hold()) << "both at once";
    EXPECT_EQ(first->installed_elsewhere(std::nullopt), std::nullopt) << "its own file";
    ASSERT_TRUE(*attempt(*first));
    // Destroying the updater gives up the turn; while it lived, the second's hold() below would be
    // refused.
    first.reset();  // its turn ends with its attempt
    c.after_first(folder);

    ASSERT_TRUE(*second->hold());
    EXPECT_EQ(second->installed_elsewhere(std::nullopt), c.elsewhere);
    // What waits already is not news.
    EXPECT_EQ(second->installed_elsewhere("2.5.0"), std::nullopt);
    const auto installed = attempt(*second);
    ASSERT_TRUE(installed);
    EXPECT_EQ(*installed, c.second_installs);
    // The refusal must come from the check: 2.4.0 may not even be downloaded when 2.5.0 is already
    // in place.
    EXPECT_EQ(second_feed.fetches(kUrl), c.second_installs ? 1U : 0U);
    EXPECT_EQ(read_text(executable), c.second_installs ? older : newer);
  }
}

// Each case starts from a given record, offers a manifest signed at a given time and looks at the
// newest time kept afterwards, first through history() and then in the file.
TEST_F(SignedRelease, AManifestSignedBeforeTheNewestTheFeedShowedIsRefused) {
  const std::int64_t seen = kNow - 3600;
  // A record as an earlier check of this endpoint would leave it, with `newest` also as the time
  // of that check.
  const auto kept = [](std::int64_t newest) {
    UpdateRecord record;
    record.feeds[kEndpoint] = FeedRecord{.newest_release = newest, .checked_at = newest};
    return dump_update_record(record);
  };
  const struct {
    const char* name;
    std::optional<std::string> record;  // the file beside the executable before the check
    std::int64_t signed_at;
    std::optional<std::string> comment;  // when not the release tool's
    bool taken;
    std::int64_t newest_after;
  } cases[] = {
      {"the first check: taken and kept", std::nullopt, seen, std::nullopt, true, seen},
      {"the same manifest again", kept(seen), seen, std::nullopt, true, seen},
      {"a newer one", kept(seen), seen + 60, std::nullopt, true, seen + 60},
      {"an older one (a frozen or replayed feed)", kept(seen), seen - 1, std::nullopt, false, seen},
      {"another feed's time does not count", std::optional<std::string>{[&] {
         UpdateRecord record;
         // kNow is later than the time this case is signed, so if the record of another endpoint
         // counted, the manifest would be refused.
         record.feeds["https://other.test/latest.json"] = FeedRecord{kNow, kNow};
         return dump_update_record(record);
       }()},
       seen, std::nullopt, true, seen},
      {"a damaged record is read as none", std::string{"{\"feeds\": {\"https://updates.test/lat"}, seen - 10,
       std::nullopt, true, seen - 10},
      {"a kept time a day past the clock is damage (or the clock was set back)", kept(kNow + 86401), seen,
       std::nullopt, true, seen},
      {"a kept time up to a day past the clock still holds", kept(kNow + 3600), seen, std::nullopt, false,
       kNow + 3600},
      {"a signature that names no time", std::nullopt, seen, "file:ombrel version:2.3.0 target:linux-test",
       false, 0},
      {"a signed time that is no number", std::nullopt, seen,
       "timestamp:12x file:ombrel version:2.3.0 target:linux-test", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = install_folder("frozen");
    if (c.record) write_text(folder / ".ombrel.updates", *c.record);
    // The running version, as a frozen feed would go on offering it.
    FakeHttps https;
    // Offering the version that runs separates the two questions: whether the manifest is accepted
    // shows in ok(), and a good one still installs nothing.
    publish(https, "2.3.0", c.signed_at, archive_, c.comment);
    auto updater = updater_for(folder / "ombrel", https);
    ASSERT_TRUE(updater);
    const auto result = attempt(*updater);
    EXPECT_EQ(result.ok(), c.taken) << (result ? "" : result.error().text);
    EXPECT_FALSE(result && *result) << "2.3.0 runs";
    const auto history = updater->history();
    EXPECT_EQ(history ? history->newest_release : 0, c.newest_after);
    if (c.taken) {
      EXPECT_EQ(history->checked_at, kNow);
    }
    // Destroyed before the file is read, so that the last check sees what lasts beyond the
    // updater's life.
    updater.reset();
    // What the next process reads.
    const auto stored = parse_update_record(read_text(folder / ".ombrel.updates")).feeds;
    EXPECT_EQ(stored.contains(kEndpoint) ? stored.at(kEndpoint).newest_release : 0, c.newest_after);
  }
}

TEST_F(SignedRelease, AFullDiskIsToldAndTheSameReleaseIsNotFetchedAgainUntilThereIsMoreRoom) {
  // A real full disk: a small file system of its own.
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  const fs::path folder = dir_ / "small";
  fs::create_directories(folder);
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
    GTEST_SKIP() << "this machine lets no test mount a file system";
  }
  // Unmounts on every way out of the test, a failed ASSERT included, before the suite removes its
  // folder. MNT_DETACH works even while something still has a file open there.
  struct Unmount {
    fs::path folder;
    ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
  } unmount{folder};
  write_text(folder / "ombrel", kRunning);
  // 40 KB of the 64 leave less than 24 KB. The release has 3064 + 40960 = 44024 bytes: too many
  // now, but few enough once the filler is gone.
  write_text(folder / "filler", std::string(40 << 10, 'f'));
  const std::string large = archive_ + std::string(40 << 10, 'z');  // more than is left, less than 64 KB
  FakeHttps https;
  publish(https, "2.4.0", kNow - 60, large);

  // A new updater for each attempt, as after a restart: that the release did not fit can be known
  // only from what was written to disk.
  const auto attempt_once = [&] {
    auto updater = updater_for(folder / "ombrel", https);
    const auto result = attempt(*updater);
    return result
               ? std::string{*result ? "installed" : "nothing new"}
               : std::string{result.error().kind == ErrorKind::no_space ? "no space" : result.error().text};
  };
  EXPECT_EQ(attempt_once(), "no space");
  EXPECT_EQ(https.fetches(kUrl), 1U);
  EXPECT_EQ(listing(folder), (std::set<std::string>{".ombrel.updates", "filler", "ombrel"}));
  // Still full: told at once, nothing fetched.
  EXPECT_EQ(attempt_once(), "no space");
  EXPECT_EQ(https.fetches(kUrl), 1U);
  // Makes the room that allows a second download; the two attempts before it share a single fetch.
  fs::remove(folder / "filler");
  EXPECT_EQ(attempt_once(), "installed");
  EXPECT_EQ(https.fetches(kUrl), 2U);
  EXPECT_EQ(read_text(folder / "ombrel"), large);
}

// The folder loses its write permission between the first and second piece, when the download is
// under way but nothing can be renamed into place or removed by name any more.
TEST_F(SignedRelease, AFolderMadeReadOnlyDuringTheDownloadKeepsNoStagedFile) {
  const fs::path folder = install_folder("read-only");
  const fs::path executable = folder / "ombrel";
  // Root writes into any folder: the attempt runs as another user, who owns this one.
  constexpr uid_t kNobody = 65534;
  const bool as_root = ::geteuid() == 0;
  if (as_root) {
    // The other user must own both the folder, to create files in it, and the executable it
    // replaces.
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(executable.c_str(), kNobody, kNobody), 0);
  }
  FakeHttps https;
  publish(https, "2.4.0", kNow - 60, archive_);
  https.during_download = [&folder] { ::chmod(folder.c_str(), 0555); };

  // Giving up root cannot be undone within a process, so a child does it and reports through its
  // exit status. Its copy of `https` is separate: requests made there do not show in the parent's.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it. _exit keeps
    // the child from running the test program's exit handlers or flushing output buffered by the
    // parent.
    if (as_root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
    auto updater = make_updater(settings(), https, executable);
    if (!updater) ::_exit(4);
    const auto result = attempt(**updater);
    ::_exit(result ? 1 : result.error().kind == ErrorKind::storage ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: installed anyway, 2: failed otherwise, 3: no other user";
  // The child ended through _exit with its updater still alive, so no destructor tidied up: a
  // staged file must not have depended on that.
  EXPECT_EQ(listing(folder), (std::set<std::string>{".ombrel.updates", "ombrel"}));
  EXPECT_EQ(read_text(executable), kRunning);
}

// The folder holds names that nearly match a staged file, two that do match and one that matches
// but is locked. The sweep may take just the two.
TEST(StagedFiles, TheSweepRemovesOnlyWhatNoLivingAttemptHolds) {
  const fs::path folder = fs::temp_directory_path() / ("ombrel-sweep-test-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path executable = folder / "ombrel";
  write_text(executable, "the executable");
  // Each name misses the pattern ".ombrel.update-" plus six letters or digits in one respect,
  // except the last, which fits it and is spared for being a link.
  const std::set<std::string> kept{"ombrel",
                                   ".ombrel.update-",         // not mkostemp's six
                                   ".ombrel.update-abc12",    // five
                                   ".ombrel.update-abc1234",  // seven
                                   ".ombrel.update-ab.c12",   // not mkostemp's letters
                                   ".other.update-abc123",    // another program's
                                   "ombrel.update-abc123",    // not hidden
                                   ".ombrel.update-link01"};  // a link, whatever it points at
  for (const auto& name : kept) {
    if (name != "ombrel" && name != ".ombrel.update-link01") write_text(folder / name, "x");
  }
  // It points at the executable, so a sweep that followed links would damage the one file that
  // matters most; its content is checked at the end.
  fs::create_symlink(executable, folder / ".ombrel.update-link01");
  for (const char* name : {".ombrel.update-Ab3xZ9", ".ombrel.update-000000"}) {
    write_text(folder / name, std::string(1000, 'y'));
  }
  // An attempt in progress (another instance's) holds its staged file, named just before its rename or
  // on a file system without unnamed files.
  const std::string held = ".ombrel.update-Held01";
  write_text(folder / held, "being installed");
  // flock belongs to the open file, not to the process, so the sweep meets this lock although it
  // runs in the same process. A read-only descriptor is enough for an exclusive lock; it stays
  // open until the sweep is over.
  const int holder = ::open((folder / held).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

  sweep_staged_files(executable);

  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
  std::set<std::string> expected = kept;
  expected.insert(held);
  EXPECT_EQ(left, expected);
  EXPECT_EQ(read_text(executable), "the executable");
  ::close(holder);
  fs::remove_all(folder);
}

TEST_F(SignedRelease, WithoutAnHttpsEndpointOrAValidKeyThereIsNoUpdater) {
  FakeHttps https;
  const UpdateSettings good{.endpoint = "https://updates.test/latest.json",
                            .public_key = public_key(),
                            .running_version = "2.3.0",
                            .target = kTarget};
  const fs::path executable = dir_ / "archive";
  // Shows that the unchanged settings work, so each refusal below comes from the one thing its
  // case changes.
  EXPECT_TRUE(make_updater(good, https, executable));

  const struct {
    const char* name;
    std::function<void(UpdateSettings&)> change;
  } cases[] = {
      {"no endpoint", [](UpdateSettings& s) { s.endpoint.clear(); }},
      {"endpoint over HTTP", [](UpdateSettings& s) { s.endpoint = "http://updates.test/latest.json"; }},
      {"endpoint not the manifest", [](UpdateSettings& s) { s.endpoint = "https://updates.test/releases"; }},
      {"no key", [](UpdateSettings& s) { s.public_key.clear(); }},
      {"key cut short", [](UpdateSettings& s) { s.public_key.resize(100); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so the changes do not add up.
    UpdateSettings settings = good;
    c.change(settings);
    EXPECT_FALSE(make_updater(settings, https, executable));
  }
  // Valid settings do not help when the path of the executable is unknown: there would be nothing
  // to replace.
  EXPECT_FALSE(make_updater(good, https, std::nullopt));
}

}  // namespace
}  // namespace ombrel
