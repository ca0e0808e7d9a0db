// The updater against signatures made by the minisign tool itself, with keys made here: only a release
// signed by the configured key, for the version the manifest names, replaces the executable.

#include "update/updater.hpp"

#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/json.hpp"

namespace ombrel {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

std::string unbase64(const std::string& text) {
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                    nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
  out.resize(length);
  return out;
}

std::vector<std::string> lines_of(const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string line_of(const std::string& file, std::size_t index) { return lines_of(file).at(index); }

// Line `index` (0-based) of a signature file, rewritten by `change`.
std::string edit_line(const std::string& file, std::size_t index,
                      const std::function<void(std::string&)>& change) {
  std::vector<std::string> lines = lines_of(file);
  change(lines.at(index));
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

void flip_byte_in_base64_line(std::string& line, std::size_t at) {
  std::string bytes = unbase64(line);
  bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x01);
  line = base64(bytes);
}

class Shell {
 public:
  static void run(const std::string& command) {
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
  }
};

constexpr const char* kTarget = "linux-test";
constexpr const char* kUrl = "https://updates.test/ombrel-2.4.0";

// What a release server offers for one case.
struct Offer {
  std::string version = "2.4.0";
  std::string archive;
  std::string signature_file;  // the .minisig text
  std::string url = kUrl;
  std::string target = kTarget;
  std::optional<std::string> signature_field;  // the manifest's text, when not simply base64 of the file
  std::size_t cap = std::size_t{1} << 20;
};

class FakeHttps final : public HttpsPort {
 public:
  std::map<std::string, std::string> bodies;
  Result<std::string> fetch_text(const std::string& url, std::size_t max_bytes) override {
    const auto found = bodies.find(url);
    if (found == bodies.end()) return Error{ErrorKind::platform, "404"};
    if (found->second.size() > max_bytes) return Error{ErrorKind::platform, "too large"};
    return found->second;
  }
  // Writes whatever it has, as a server that lies about its size would: the updater enforces its own cap.
  Result<void> fetch_file(const std::string& url, const fs::path& into, std::size_t /*max_bytes*/) override {
    const auto found = bodies.find(url);
    if (found == bodies.end()) return Error{ErrorKind::platform, "404"};
    write_text(into, found->second);
    return {};
  }
};

class SignedRelease : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_GE(sodium_init(), 0);
    dir_ = fs::temp_directory_path() / ("ombrel-updater-test-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    for (const char* name : {"good", "other"}) {
      Shell::run("minisign -G -W -f -p " + (dir_ / name).string() + ".pub -s " + (dir_ / name).string() +
                 ".key");
    }
    archive_ = "#!/bin/sh\necho 2.4.0\n" + std::string(3000, 'x');
    write_text(dir_ / "archive", archive_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // A signature file made by minisign for the archive.
  static std::string sign(const std::string& key, const std::string& comment, bool legacy = false) {
    const fs::path sig = dir_ / "archive.minisig";
    Shell::run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + (dir_ / key).string() +
               ".key -m " + (dir_ / "archive").string() + " -x " + sig.string() + " -t '" + comment + "'");
    return read_text(sig);
  }
  static std::string public_key() { return base64(read_text(dir_ / "good.pub")); }

  static fs::path dir_;
  static std::string archive_;
};

fs::path SignedRelease::dir_;
std::string SignedRelease::archive_;

TEST_F(SignedRelease, OnlyAGenuineSignatureForTheOfferedVersionReplacesTheExecutable) {
  const std::string good = sign("good", "timestamp:1700000000 file:ombrel version:2.4.0");
  const std::string legacy = sign("good", "timestamp:1700000000 file:ombrel version:2.4.0", true);
  const std::string other_key = sign("other", "timestamp:1700000000 file:ombrel version:2.4.0");
  const std::string older = sign("good", "timestamp:1600000000 file:ombrel version:2.2.0");
  // The two algorithms the table covers, as minisign wrote them.
  ASSERT_EQ(unbase64(line_of(good, 1)).substr(0, 2), "ED");
  ASSERT_EQ(unbase64(line_of(legacy, 1)).substr(0, 2), "Ed");
  ASSERT_EQ(line_of(good, 2), "trusted comment: timestamp:1700000000 file:ombrel version:2.4.0");

  const struct {
    const char* name;
    std::function<void(Offer&)> arrange;
    bool installs;
  } cases[] = {
      {"prehashed ED", [&](Offer& o) { o.signature_file = good; }, true},
      {"legacy Ed", [&](Offer& o) { o.signature_file = legacy; }, true},
      {"one byte of the archive flipped",
       [&](Offer& o) {
         o.signature_file = good;
         o.archive[100] = static_cast<char>(o.archive[100] ^ 0x01);
       },
       false},
      {"one byte of the signature flipped",
       [&](Offer& o) {
         o.signature_file = edit_line(good, 1, [](std::string& l) { flip_byte_in_base64_line(l, 40); });
       },
       false},
      {"signed with another key (its key id)", [&](Offer& o) { o.signature_file = other_key; }, false},
      {"another key's signature carrying the configured key id",
       [&](Offer& o) {
         const std::string ours = unbase64(line_of(read_text(dir_ / "good.pub"), 1));
         o.signature_file = edit_line(other_key, 1, [&](std::string& l) {
           std::string bytes = unbase64(l);
           bytes.replace(2, 8, ours.substr(2, 8));
           l = base64(bytes);
         });
       },
       false},
      {"trusted comment altered",
       [&](Offer& o) { o.signature_file = edit_line(good, 2, [](std::string& l) { l += " channel:beta"; }); },
       false},
      {"trusted comment names another version (an older release offered as newer)",
       [&](Offer& o) { o.signature_file = older; }, false},
      {"signature truncated",
       [&](Offer& o) {
         o.signature_file = good;
         const std::string whole = base64(good);
         o.signature_field = whole.substr(0, whole.size() / 2);
       },
       false},
      {"download over the size cap",
       [&](Offer& o) {
         o.signature_file = good;
         o.cap = o.archive.size() - 1;
       },
       false},
      {"archive not on HTTPS",
       [&](Offer& o) {
         o.signature_file = good;
         o.url = "http://updates.test/ombrel-2.4.0";
       },
       false},
      {"manifest without this target",
       [&](Offer& o) {
         o.signature_file = good;
         o.target = "linux-other";
       },
       false},
      {"manifest offers the running version",
       [&](Offer& o) {
         o.signature_file = good;
         o.version = "2.3.0";
       },
       false},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Offer offer;
    offer.archive = archive_;
    c.arrange(offer);

    const fs::path folder = dir_ / "install";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path executable = folder / "ombrel";
    const std::string running = "the running 2.3.0 executable";
    write_text(executable, running);
    fs::permissions(executable, fs::perms(0750));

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

    const UpdateSettings settings{.endpoint = "https://updates.test/latest.json",
                                  .public_key = public_key(),
                                  .running_version = "2.3.0",
                                  .target = kTarget,
                                  .max_archive_bytes = offer.cap};
    auto updater = make_updater(settings, https, executable);
    ASSERT_TRUE(updater);
    auto found = (*updater)->check();
    const bool installed = found && found->has_value() && (*updater)->download_and_install(**found);

    EXPECT_EQ(installed, c.installs);
    const std::string now = read_text(executable);
    const char* holds = now == archive_  ? "the release"
                        : now == running ? "the running file"
                                         : "something else";
    EXPECT_STREQ(holds, c.installs ? "the release" : "the running file");
    EXPECT_EQ(fs::status(executable).permissions(), fs::perms(0750));
    // Nothing staged is left behind, whatever happened.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  }
}

TEST_F(SignedRelease, WithoutAnHttpsEndpointOrAValidKeyThereIsNoUpdater) {
  FakeHttps https;
  const UpdateSettings good{.endpoint = "https://updates.test/latest.json",
                            .public_key = public_key(),
                            .running_version = "2.3.0",
                            .target = kTarget};
  const fs::path executable = dir_ / "archive";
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
    UpdateSettings settings = good;
    c.change(settings);
    EXPECT_FALSE(make_updater(settings, https, executable));
  }
  EXPECT_FALSE(make_updater(good, https, std::nullopt));
}

}  // namespace
}  // namespace ombrel
