#include "update/version_order.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ombrel {
namespace {

TEST(VersionOrder, NewerOnlyByPrecedence) {
  const struct {
    std::string offered;
    const char* running;
    bool newer;
  } cases[] = {
      {"2.4.0", "2.3.0", true},
      {"2.3.0", "2.3.0", false},
      {"2.2.9", "2.3.0", false},
      {"2.10.0", "2.9.0", true},  // numbers, not text
      {"2.9.0", "2.10.0", false},
      {"3.0.0", "2.99.99", true},
      {"2.3.1", "2.3.0", true},
      {"2.4.0-beta.1", "2.3.0", true},
      {"2.4.0-beta.1", "2.4.0", false},  // a pre-release comes before its release
      {"2.4.0", "2.4.0-rc.1", true},
      {"2.4.0-beta.2", "2.4.0-beta.1", true},
      {"2.4.0-beta.11", "2.4.0-beta.2", true},  // numeric identifiers compare as numbers
      {"2.4.0-rc.1", "2.4.0-beta.9", true},
      {"2.4.0-alpha.beta", "2.4.0-alpha.1", true},  // text ranks above numbers
      {"2.4.0-alpha.1", "2.4.0-alpha", true},       // more identifiers rank higher
      {"2.4.0+build.7", "2.4.0", false},            // build metadata is ignored
      {"2.4.0", "2.3.0+build.9", true},
      {"v2.4.0", "2.3.0", false},  // not a version: never newer
      {"2.4", "2.3.0", false},
      {"2.4.0.1", "2.3.0", false},
      {"02.4.0", "2.3.0", false},
      {"2.4.0-", "2.3.0", false},
      {"2.4.0-beta..1", "2.3.0", false},
      {"", "2.3.0", false},
      {"99999999999999999999.0.0", "2.3.0", false},  // does not fit: refused rather than wrapped
      {"2.4.0", "garbage", false},
      {"2.4.0+build-7.x86", "2.3.0", true},        // digits, letters and '-' in build metadata
      {"2.4.0+<b>bold</b>&amp;", "2.3.0", false},  // markup is no build metadata
      {"2.4.0+build_7", "2.3.0", false},
      {"2.4.0+build..7", "2.3.0", false},
      {"2.4.0+", "2.3.0", false},
      {"2.4.0+b\u00e9ta", "2.3.0", false},
      {"2.4.0-" + std::string(58, 'a'), "2.3.0", true},  // 64 characters: the longest taken
      {"2.4.0-" + std::string(59, 'a'), "2.3.0", false},
      {"2.4.0-" + std::string(19994, 'a'), "2.3.0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string{c.offered} + " vs " + c.running);
    EXPECT_EQ(is_newer_version(c.offered, c.running), c.newer);
  }
}

TEST(VersionOrder, OfferedOnlyWhenNewerThanWhatRunsAndWhatWaitsAndOfTheRunningChannel) {
  const struct {
    const char* offered;
    const char* running;
    std::optional<std::string> waiting;
    bool offered_update;
  } cases[] = {
      {"2.4.0", "2.3.0", std::nullopt, true},
      {"2.4.0", "2.3.0", "2.3.5", true},
      {"2.4.0", "2.3.0", "2.4.0", false},  // the one waiting: not fetched again
      {"2.4.0", "2.3.0", "2.5.0", false},  // older than the one waiting: no rollback
      {"2.5.0", "2.3.0", "2.4.0", true},
      {"2.4.0+build.2", "2.3.0", "2.4.0+build.1", false},  // build metadata does not order
      {"2.3.1-beta", "2.3.0", std::nullopt, false},        // a stable build is offered releases only
      {"2.4.0-rc.1", "2.3.0", std::nullopt, false},
      {"2.4.0-beta.2", "2.4.0-beta.1", std::nullopt, true},  // a pre-release build follows its channel
      {"2.4.0", "2.4.0-beta.1", std::nullopt, true},
      {"2.4.0-beta.2", "2.4.0-beta.1", "2.4.0-beta.3", false},
      {"2.2.0", "2.3.0", std::nullopt, false},
      {"2.4.0", "2.3.0", "not a version", false},  // nothing can be told newer than it: nothing installs
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string{c.offered} + " for " + c.running + " waiting " + c.waiting.value_or("none"));
    EXPECT_EQ(is_offered_update(c.offered, c.running, c.waiting), c.offered_update);
  }
}

}  // namespace
}  // namespace ombrel
