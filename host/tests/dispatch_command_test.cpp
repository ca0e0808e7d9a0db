/*
 * Sends named commands with JSON arguments through the dispatcher and looks at three results: the
 * reply, the shared zone and tray state, and the calls that reach the host. The host is a double
 * that logs each call as text and answers from its fields. An empty optional means the name is not
 * in the table, while an error reply means that an argument was refused or that the host reported
 * a failure. Rows of a table share one fixture, so the loops reset the state or clear the log
 * wherever an earlier row could be mistaken for the current one.
 */
#include "commands/dispatch_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrel {
namespace {

// Records each call with its arguments; answers come from the fields.
class RecordingHost : public CommandHost {
 public:
  NotchGeometry geometry{.menu_bar_height = 24.5, .notch_width = 185.0, .has_notch = true};
  // The flag says whether the export worked; the text is the path on success and the error message
  // on failure.
  ExportOutcome export_outcome{true, "downloads/ombrel-export-2024-05-06.json"};
  std::string frontmost = "Editor";
  std::string hidden = "Browser";
  // Kept in call order and compared as a whole list, so an extra call fails a test just as a
  // missing one does.
  std::vector<std::string> calls;

  NotchGeometry get_geometry(std::string_view window_label) override {
    // The label in the log shows that the invocation's window is passed on to the host.
    calls.push_back("get_geometry " + std::string{window_label});
    return geometry;
  }
  void release_focus(std::string_view window_label) override {
    calls.push_back("release_focus " + std::string{window_label});
  }
  void zone_set(std::uint32_t width, std::uint32_t height) override {
    calls.push_back("zone_set " + std::to_string(width) + " " + std::to_string(height));
  }
  void set_tray_title(const std::string& text) override { calls.push_back("set_tray_title " + text); }
  void open_secondary(const std::string& kind) override { calls.push_back("open_secondary " + kind); }
  ExportOutcome export_data(const std::string& filename, const std::string& json) override {
    calls.push_back("export_data " + filename + " " + json);
    return export_outcome;
  }
  std::string frontmost_app() override {
    calls.push_back("frontmost_app");
    return frontmost;
  }
  std::string hide_frontmost_app() override {
    calls.push_back("hide_frontmost_app");
    return hidden;
  }
  void restart_to_update() override { calls.push_back("restart_to_update"); }
};

class DispatchCommand : public testing::Test {
 protected:
  void SetUp() override { reset(); }

  // Table rows share one fixture; each starts from the initial state.
  void reset() {
    // expect_rejected compares against these same starting values, so the two places have to
    // change together.
    zone_.width = 254;
    zone_.height = 38;
    tray_.state = TrayState{"idle", std::nullopt};
    // The answer fields are left alone. Only the export failure test changes one, and each test
    // gets a fixture of its own.
    host_.calls.clear();
  }

  std::optional<Reply> dispatch(std::string name, Json args, std::string window = "main") {
    // The command works on the fixture's own zone and tray, which is why tests can read the
    // effects from the members afterwards.
    return dispatch_command(Invocation{std::move(name), std::move(args), std::move(window)}, host_,
                            CommandState{zone_, tray_});
  }

  // A refused invocation must leave every piece of state and the host untouched.
  void expect_rejected(const std::optional<Reply>& reply, const std::string& command, const std::string& argument) {
    // Guards the dereferences below. It leaves only this helper, so the calling loop goes on with
    // its next row.
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->kind, Reply::Kind::error);
    // Looks for the two names inside the message and leaves the rest of the wording free.
    EXPECT_NE(reply->error.find(command), std::string::npos) << reply->error;
    EXPECT_NE(reply->error.find(argument), std::string::npos) << reply->error;
    EXPECT_EQ(zone_.width.load(), 254u);
    EXPECT_EQ(zone_.height.load(), 38u);
    EXPECT_EQ(tray_.state.status, "idle");
    EXPECT_TRUE(host_.calls.empty());
  }

  Zone zone_;
  SharedTrayState tray_;
  RecordingHost host_;
};

struct U32Case {
  const char* name;
  // JSON null is a value of its own: the "null" row has the member present, while the "missing"
  // row has it erased.
  std::optional<Json> value;  // nullopt: the member is absent
  std::optional<std::uint32_t> decoded;  // nullopt: refused
};

TEST_F(DispatchCommand, SetZoneAcceptsOnlyUnsignedThirtyTwoBitIntegers) {
  // The upper limit is 2^32 - 1 = 4294967295; one more is refused. 254.0, 1e3 and -0.0 are whole
  // numbers in value but are written as floating point, and are refused for that. The signed 300
  // passes, since it is an integer in range however it is stored.
  const U32Case cases[] = {
      {"254", Json::parse("254"), 254u},
      {"0", Json::parse("0"), 0u},
      {"4294967295", Json::parse("4294967295"), 4294967295u},
      {"signed integer built in code", Json(std::int64_t{300}), 300u},
      {"4294967296", Json::parse("4294967296"), std::nullopt},
      {"-1", Json::parse("-1"), std::nullopt},
      {"37.5", Json::parse("37.5"), std::nullopt},
      {"254.0", Json::parse("254.0"), std::nullopt},
      {"1e3", Json::parse("1e3"), std::nullopt},
      {"-0.0", Json::parse("-0.0"), std::nullopt},
      {"\"254\"", Json::parse(R"("254")"), std::nullopt},
      {"true", Json::parse("true"), std::nullopt},
      {"null", Json::parse("null"), std::nullopt},
      {"[254]", Json::parse("[254]"), std::nullopt},
      {"missing", std::nullopt, std::nullopt},
  };
  // The 15 rows run once for each argument, 30 dispatches in all, so both get the same decoding
  // rules.
  for (const char* argument : {"width", "height"}) {
    for (const U32Case& c : cases) {
      SCOPED_TRACE(std::string{argument} + " = " + c.name);
      reset();

      // The other argument is valid, so a refusal can only come from the one under test.
      Json args = {{"width", 100}, {"height", 200}};
      if (c.value) {
        args[argument] = *c.value;
      } else {
        args.erase(argument);
      }
      const auto reply = dispatch("set_zone", args);

      if (c.decoded) {
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->kind, Reply::Kind::value);
        EXPECT_TRUE(reply->value.is_null());
        // Only the argument under test can reach its limit. For 4294967295 as width the zone
        // becomes 520 by 200, as height 100 by 580; 0 is stored as 0, so there is no lower limit
        // above it.
        const bool is_width = std::string{argument} == "width";
        // Stored as decoded, within the main window's 520 × 580 points.
        EXPECT_EQ(zone_.width.load(), is_width ? std::min(*c.decoded, 520u) : 100u);
        EXPECT_EQ(zone_.height.load(), is_width ? 200u : std::min(*c.decoded, 580u));
      } else {
        // A bad height must not let a good width through.
        expect_rejected(reply, "set_zone", argument);
      }
    }
  }
}

TEST_F(DispatchCommand, ArgumentsThatAreNotAnObjectHaveNoMembers) {
  // The array is not read by position, and the text "width" does not pass for a member of that
  // name. The error names the width because it is the first argument read.
  for (const char* args : {"null", "[]", "[254, 38]", R"("width")", "7"}) {
    SCOPED_TRACE(args);
    reset();
    expect_rejected(dispatch("set_zone", Json::parse(args)), "set_zone", "width");
  }
}

TEST_F(DispatchCommand, ArgumentsAreReadInTableOrderAndExtraMembersIgnored) {
  // Both arguments are bad here, the width missing and the height negative, yet the error is about
  // the width. In the same way export_data asks for the filename before the json.
  expect_rejected(dispatch("set_zone", {{"height", -1}}), "set_zone", "width");
  expect_rejected(dispatch("export_data", Json::object()), "export_data", "filename");

  const auto reply = dispatch("set_zone", {{"width", 1}, {"height", 2}, {"depth", "x"}});
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->kind, Reply::Kind::value);
  EXPECT_EQ(zone_.width.load(), 1u);
  EXPECT_EQ(zone_.height.load(), 2u);
}

TEST_F(DispatchCommand, TextArgumentsMustBeStrings) {
  // Each row starts from a full set of valid arguments and spoils only the named one. export_data
  // appears twice so that each of its arguments is spoiled while the other stays good.
  const struct {
    const char* command;
    Json valid_args;
    const char* argument;
  } commands[] = {
      {"tray_status", {{"status", "running"}}, "status"},
      {"set_tray_title", {{"text", "25:00"}}, "text"},
      {"open_secondary", {{"kind", "settings"}}, "kind"},
      {"export_data", {{"filename", "a.json"}, {"json", "{}"}}, "filename"},
      {"export_data", {{"filename", "a.json"}, {"json", "{}"}}, "json"},
  };
  // Numbers and booleans are not turned into text. JSON null and an absent member, the nullopt at
  // the end, are refused alike.
  const std::optional<Json> bad_values[] = {Json(42), Json(2.5), Json(true), Json(nullptr), Json::array({"x"}),
                                            Json::object(), std::nullopt};
  for (const auto& c : commands) {
    for (const auto& bad : bad_values) {
      SCOPED_TRACE(std::string{c.command} + " " + c.argument + " = " + (bad ? bad->dump() : "missing"));
      reset();
      Json args = c.valid_args;
      if (bad) {
        args[c.argument] = *bad;
      } else {
        args.erase(c.argument);
      }
      expect_rejected(dispatch(c.command, args), c.command, c.argument);
    }
  }
}

TEST_F(DispatchCommand, NamesOutsideTheTableAreNotHandled) {
  // Near misses of real names: one letter short, one too many, other case, a trailing space. The
  // name has to match exactly.
  for (const char* name : {"", "get_geometr", "get_geometryx", "GET_GEOMETRY", "set_zone ", "shell:ready",
                           "setZone", "unknown"}) {
    SCOPED_TRACE(name);
    // These arguments would suit set_zone and tray_status, so a name matched too loosely would
    // change the state checked below.
    EXPECT_FALSE(dispatch(name, {{"width", 1}, {"height", 2}, {"status", "x"}}).has_value());
  }
  EXPECT_EQ(zone_.width.load(), 254u);
  EXPECT_EQ(zone_.height.load(), 38u);
  EXPECT_EQ(tray_.state.status, "idle");
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(DispatchCommand, EachCommandRepliesWithItsShape) {
  // Each row here succeeds, so the text column is compared with the reply's JSON value and the
  // error must be empty. release_focus gets null for its arguments, which does no harm because it
  // reads none. restart_to_update has the kind "none", and its value is still null.
  const struct {
    const char* command;
    Json args;
    const char* window;
    Reply::Kind kind;
    const char* value_or_error;  // the reply's JSON text, or the error text
    std::vector<std::string> host_calls;
  } cases[] = {
      {"get_geometry", Json::object(), "settings", Reply::Kind::value,
       R"({"menuBarHeight":24.5,"notchWidth":185.0,"hasNotch":true})", {"get_geometry settings"}},
      {"set_zone", {{"width", 440}, {"height", 520}}, "main", Reply::Kind::value, "null", {"zone_set 440 520"}},
      {"release_focus", nullptr, "statistics", Reply::Kind::value, "null", {"release_focus statistics"}},
      {"tray_status", {{"status", "running"}}, "main", Reply::Kind::value, "null", {}},
      {"set_tray_title", {{"text", "25:00"}}, "main", Reply::Kind::value, "null", {"set_tray_title 25:00"}},
      {"open_secondary", {{"kind", "statistics"}}, "main", Reply::Kind::value, "null",
       {"open_secondary statistics"}},
      {"export_data", {{"filename", "ombrel-export-2024-05-06.json"}, {"json", "{}"}}, "settings",
       Reply::Kind::value, R"("downloads/ombrel-export-2024-05-06.json")",
       {"export_data ombrel-export-2024-05-06.json {}"}},
      {"frontmost_app", Json::object(), "main", Reply::Kind::value, R"("Editor")", {"frontmost_app"}},
      {"hide_frontmost_app", Json::object(), "main", Reply::Kind::value, R"("Browser")", {"hide_frontmost_app"}},
      {"restart_to_update", Json::object(), "main", Reply::Kind::none, "null", {"restart_to_update"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Only the log is cleared, not the state, so what the set_zone and tray_status rows stored is
    // still there after the loop.
    host_.calls.clear();
    const auto reply = dispatch(c.command, c.args, c.window);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->kind, c.kind);
    EXPECT_EQ(reply->value.dump(), c.value_or_error);
    EXPECT_TRUE(reply->error.empty());
    EXPECT_EQ(host_.calls, c.host_calls);
  }
  // The two commands that change shared state rather than calling the host.
  EXPECT_EQ(zone_.width.load(), 440u);
  EXPECT_EQ(zone_.height.load(), 520u);
  EXPECT_EQ(tray_.state.status, "running");
}

TEST_F(DispatchCommand, ExportFailureCarriesTheHostsText) {
  // The host's text becomes the whole error, without the command name that a refused argument's
  // message carries.
  host_.export_outcome = {false, "write failed: Permission denied"};
  const auto reply = dispatch("export_data", {{"filename", "a.json"}, {"json", "{}"}});
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->kind, Reply::Kind::error);
  EXPECT_EQ(reply->error, "write failed: Permission denied");
}

TEST_F(DispatchCommand, TrayStatusStoresAnyTextAndLeavesTheReadyVersion) {
  // Set beforehand so that replacing the whole tray state, and not just its status, would be
  // noticed.
  tray_.state.ready_version = "2.4.0";
  // The status is stored as it comes, even when it is empty or unknown; only its type is checked.
  for (const char* status : {"paused", "", "not a timer status"}) {
    SCOPED_TRACE(status);
    const auto reply = dispatch("tray_status", {{"status", status}});
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->kind, Reply::Kind::value);
    EXPECT_EQ(tray_.state.status, status);
    EXPECT_EQ(tray_.state.ready_version, "2.4.0");
  }
}

TEST_F(DispatchCommand, OpenSecondaryOpensOnlySettingsAndStatistics) {
  // A kind that is not known is no error: the reply is the same null value as for one that opens,
  // and only the host's log tells them apart. The comparison is exact, so other case, a trailing
  // space or an added "?x" opens nothing.
  const struct {
    const char* kind;
    bool opens;
  } cases[] = {
      {"settings", true}, {"statistics", true}, {"main", false},       {"Settings", false},
      {"", false},        {"settings ", false}, {"settings?x", false}, {"stats", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    host_.calls.clear();
    const auto reply = dispatch("open_secondary", {{"kind", c.kind}});
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->kind, Reply::Kind::value);
    EXPECT_TRUE(reply->value.is_null());
    // One call for a kind that opens, an empty list for the others.
    const std::vector<std::string> expected =
        c.opens ? std::vector<std::string>{"open_secondary " + std::string{c.kind}} : std::vector<std::string>{};
    EXPECT_EQ(host_.calls, expected);
  }
}

}  // namespace
}  // namespace ombrel
