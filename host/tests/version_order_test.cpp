#include "update/version_order.hpp"

#include <gtest/gtest.h>

namespace ombrel {
namespace {

TEST(VersionOrder, NewerOnlyByPrecedence) {
  const struct {
    const char* offered;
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string{c.offered} + " vs " + c.running);
    EXPECT_EQ(is_newer_version(c.offered, c.running), c.newer);
  }
}

}  // namespace
}  // namespace ombrel
