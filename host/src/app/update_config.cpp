/*
 * Builds the updater's settings, waits and CA file from the values compiled into the program, then
 * lets environment variables replace them one by one. Each of these variables is read through
 * test_override, so the kTestHooks constant alone decides whether the environment counts.
 */
#include "app/update_config.hpp"

#include <charconv>

#include "core/app_config.hpp"

namespace ombrel {

namespace {

#ifdef OMBREL_TEST_HOOKS
constexpr bool kTestHooks = true;
#else
constexpr bool kTestHooks = false;
#endif

std::optional<std::string> test_override(const EnvLookup& env, const char* name) {
  if constexpr (!kTestHooks) return std::nullopt;
  return env(name);
}

// Accepts only a whole, non-negative decimal number: "0" and "15" pass, while "", "-1", " 5", "5s"
// and values too large for an int give nullopt.
std::optional<int> seconds(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

UpdateSettings update_settings(const EnvLookup& env) {
  UpdateSettings settings{.endpoint = std::string{update_endpoint()},
                          .public_key = std::string{update_public_key()},
                          .running_version = std::string{app_version},
                          .target = std::string{update_target()}};
  if (auto endpoint = test_override(env, "OMBREL_TEST_UPDATE_ENDPOINT"))
    settings.endpoint = std::move(*endpoint);
  if (auto key = test_override(env, "OMBREL_TEST_UPDATE_KEY")) settings.public_key = std::move(*key);
  return settings;
}

UpdateWaits update_waits(const EnvLookup& env) {
  UpdateWaits waits;
  // "first,period" in seconds.
  if (const auto text = test_override(env, "OMBREL_TEST_UPDATE_WAITS")) {
    const std::size_t comma = text->find(',');
    if (comma != std::string::npos) {
      const auto first = seconds(std::string_view{*text}.substr(0, comma));
      const auto period = seconds(std::string_view{*text}.substr(comma + 1));
      // Both parts must parse or the defaults stay: "2,60" gives {2, 60}, but "2,x" changes
      // nothing, and neither does "2,60,5", whose second part is "60,5".
      if (first && period) waits = UpdateWaits{*first, *period};
    }
  }
  return waits;
}

std::optional<std::string> update_ca_file(const EnvLookup& env) {
  return test_override(env, "OMBREL_TEST_UPDATE_CA");
}

}  // namespace ombrel
