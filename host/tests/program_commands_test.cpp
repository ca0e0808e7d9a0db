/*
 * Drives the program's command registry as a page would, by name with JSON arguments and a window
 * label, and checks the reply, the calls made on fake ports and the shared state. The fixture owns
 * the zone, the tray state and the ports, and the registry works on those same objects, so a test
 * can arrange them before a dispatch and read them after it. Refusals are tested first, then one
 * large table of commands with their port calls, which a later test compares with the registry's
 * own list. The last tests change what the ports answer.
 */
#include "commands/program_commands.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fake_ports.hpp"
#include "reply_recorder.hpp"

namespace ombrel {
namespace {

// GoogleTest builds a new fixture for each test, so changes to the members never reach another
// test. Within one test they do persist, and loops over table rows have to call reset themselves.
class ProgramCommands : public testing::Test {
 protected:
  void SetUp() override { reset(); }

  // Table rows share one fixture; each starts from the initial state.
  void reset() {
    // The size 254 by 38 is also what expect_untouched compares against, so the two must change
    // together. The zone's centre and top are not restored here; a test that sets them keeps them
    // until it ends.
    zone_.width = 254;
    zone_.height = 38;
    // Assigning a whole new state also drops the ready version and the updater flag, so a row that
    // needs either must set it after the reset.
    tray_.state = TrayState{"idle", std::nullopt};
    // Only the record of calls is cleared. Answers that a test changed on the ports, such as the
    // window in front, stay changed.
    ports_.calls.clear();
  }

  // Runs one command and returns its outcome as text, such as "resolved null" or "rejected"
  // followed by the reason. The recorder is read as soon as dispatch returns, so the command and
  // the fake ports must have answered by then.
  std::string dispatch(const std::string& name, const Json& args, const std::string& window = "main") {
    ReplyRecorder recorder;
    // The ports see the recorder during the call, which lets a recorded call tell whether the
    // reply had already gone out, as in "exit 3 after resolved null".
    ports_.current = &recorder;
    registry_.dispatch(name, args, CommandCall{window, recorder.reply()});
    // The recorder lives on this function's stack, so the pointer must be cleared before returning
    // or the ports would keep a dangling one.
    ports_.current = nullptr;
    return recorder.seen();
  }

  // A refused call must leave every piece of state and every port untouched.
  void expect_untouched() {
    EXPECT_EQ(zone_.width.load(), 254u);
    EXPECT_EQ(zone_.height.load(), 38u);
    EXPECT_EQ(tray_.state.status, "idle");
    // GoogleTest evaluates the streamed message only when the check fails, and then the list is
    // not empty, so taking its front element is valid.
    EXPECT_TRUE(ports_.calls.empty()) << ports_.calls.front();
  }

  Zone zone_;
  SharedTrayState tray_;
  FakePorts ports_;
  // Must stay the last member. Members are initialised in the order they are declared, and this
  // initialiser uses the zone, the tray state and the ports. The second argument to ports_of
  // supplies the automation port, without which the automation commands would not be registered.
  CommandRegistry registry_ = program_commands(ports_of(ports_, &ports_), ProgramState{zone_, tray_});
};

// One value for an unsigned 32-bit argument. The name is spelled out because an absent member has
// no JSON to print in the trace.
struct U32Case {
  const char* name;
  std::optional<Json> value;             // nullopt: the member is absent
  std::optional<std::uint32_t> decoded;  // nullopt: refused
};

// The JSON type decides as well as the value: 254.0 and 1e3 are whole numbers but parse as
// floating point, so they are refused. A signed integer that is not negative passes, since JSON
// built in code holds 300 that way while parsed text gives an unsigned one. The upper bound is
// tested on both sides, at 4294967295 and 4294967296.
TEST_F(ProgramCommands, SetZoneAcceptsOnlyUnsignedThirtyTwoBitIntegers) {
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
  for (const char* argument : {"width", "height"}) {
    for (const U32Case& c : cases) {
      SCOPED_TRACE(std::string{argument} + " = " + c.name);
      // An accepted row overwrites the zone, so without this a refused row after it would be
      // compared with the wrong starting size.
      reset();

      // The other argument is valid, so a refusal can only come from the one under test.
      Json args = {{"width", 100}, {"height", 200}};
      if (c.value) {
        args[argument] = *c.value;
      } else {
        // Erasing the member is not the same as setting it to null: absence is reported as "is
        // missing", null as a wrong type.
        args.erase(argument);
      }
      const std::string answer = dispatch("set_zone", args);

      if (c.decoded) {
        EXPECT_EQ(answer, "resolved null");
        const bool is_width = std::string{argument} == "width";
        // Stored as decoded, within the main window's 520 × 580 points.
        EXPECT_EQ(zone_.width.load(), is_width ? std::min(*c.decoded, 520u) : 100u);
        // The argument under test is cut to the window while the other keeps its plain value. For
        // a height of 4294967295 this expects 580 here and 100 for the width; a height of 300 is
        // stored unchanged.
        EXPECT_EQ(zone_.height.load(), is_width ? 200u : std::min(*c.decoded, 580u));
      } else {
        // A bad height must not let a good width through.
        const std::string problem = c.value ? " must be an unsigned 32-bit integer" : " is missing";
        EXPECT_EQ(answer, "rejected invalid args for command set_zone: " + std::string{argument} + problem);
        expect_untouched();
      }
    }
  }
}

// Anything but an object reads as an object without members, so the complaint is about the first
// argument and not about the shape. A list such as [254, 38] is not taken as arguments by
// position.
TEST_F(ProgramCommands, ArgumentsThatAreNotAnObjectHaveNoMembers) {
  for (const char* args : {"null", "[]", "[254, 38]", R"("width")", "7"}) {
    SCOPED_TRACE(args);
    reset();
    EXPECT_EQ(dispatch("set_zone", Json::parse(args)),
              "rejected invalid args for command set_zone: width is missing");
    expect_untouched();
  }
}

TEST_F(ProgramCommands, ArgumentsAreReadInOrderAndExtraMembersIgnored) {
  // Two things are wrong here, a missing width and a negative height. Only the first in reading
  // order is reported, which fixes that order for the page.
  EXPECT_EQ(dispatch("set_zone", {{"height", -1}}),
            "rejected invalid args for command set_zone: width is missing");
  EXPECT_EQ(dispatch("export_data", Json::object()),
            "rejected invalid args for command export_data: filename is missing");
  // One check covers both refusals above, as nothing was reset between them.
  expect_untouched();

  EXPECT_EQ(dispatch("set_zone", {{"width", 1}, {"height", 2}, {"depth", "x"}}), "resolved null");
  EXPECT_EQ(zone_.width.load(), 1u);
  EXPECT_EQ(zone_.height.load(), 2u);
}

// Each row names a command, arguments it accepts and the one member to spoil. The rest stay valid,
// so the refusal can be blamed on that member alone. Commands with two text arguments have a row
// for each, except where the other is already covered by a similar command.
TEST_F(ProgramCommands, TextArgumentsMustBeStrings) {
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
      {"shell:emit", {{"event", "state:changed"}}, "event"},
      {"shell:notification.notify", {{"title", "Done"}, {"body", "Well done"}}, "title"},
      {"shell:notification.notify", {{"title", "Done"}, {"body", "Well done"}}, "body"},
      {"shell:sql.load", {{"db", "sqlite:ombrel.db"}}, "db"},
      {"shell:sql.execute", {{"db", "sqlite:ombrel.db"}, {"query", "SELECT 1"}}, "db"},
      {"shell:sql.select", {{"db", "sqlite:ombrel.db"}, {"query", "SELECT 1"}}, "query"},
  };
  // The null entry and the empty optional at the end are different cases: the first is present
  // with the wrong type, the second is left out altogether.
  const std::optional<Json> bad_values[] = {Json(42),           Json(2.5),      Json(true),  Json(nullptr),
                                            Json::array({"x"}), Json::object(), std::nullopt};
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
      const std::string problem = bad ? " must be a string" : " is missing";
      EXPECT_EQ(dispatch(c.command, args),
                "rejected invalid args for command " + std::string{c.command} + ": " + c.argument + problem);
      expect_untouched();
    }
  }
}

// Covers rules beyond a plain type check. An exit code of 256 is a valid 32-bit number but too
// large, while -1 already fails the number rule, hence two messages. Errors in menu items carry
// the index, so a good separator at 0 followed by a bad entry reports items[1]. A separator set to
// false makes an ordinary entry, which needs an id and a text.
TEST_F(ProgramCommands, OtherArgumentRulesRefuseWithTheCommandsName) {
  const struct {
    const char* command;
    Json args;
    const char* problem;
  } cases[] = {
      {"shell:process.exit", Json::object(), "code is missing"},
      {"shell:process.exit", {{"code", 256}}, "code must be 0 to 255"},
      {"shell:process.exit", {{"code", -1}}, "code must be an unsigned 32-bit integer"},
      {"shell:sql.execute",
       {{"db", "sqlite:ombrel.db"}, {"query", "SELECT 1"}, {"values", "1"}},
       "values must be a list"},
      {"shell:sql.select",
       {{"db", "sqlite:ombrel.db"}, {"query", "SELECT 1"}, {"values", {{"a", 1}}}},
       "values must be a list"},
      {"shell:popup_menu.show", Json::object(), "items must be an array"},
      {"shell:popup_menu.show", {{"items", {{"id", "a"}}}}, "items must be an array"},
      {"shell:popup_menu.show", {{"items", {1}}}, "items[0] must be an object"},
      {"shell:popup_menu.show", {{"items", {{{"id", "a"}}}}}, "items[0].text must be a string"},
      {"shell:popup_menu.show",
       {{"items", {{{"separator", true}}, {{"text", "x"}}}}},
       "items[1].id must be a string"},
      {"shell:popup_menu.show",
       {{"items", {{{"separator", false}, {"text", "x"}}}}},
       "items[0].id must be a string"},
      {"shell:popup_menu.show", {{"items", Json::array()}, {"anchor", 3}}, "anchor must be an object"},
      {"shell:popup_menu.show",
       {{"items", Json::array()}, {"anchor", {{"x", 1}, {"y", 2}, {"width", -4}, {"height", 3}}}},
       "anchor.width must be a whole number of points"},
      {"shell:popup_menu.show",
       {{"items", Json::array()}, {"anchor", {{"x", 1}, {"y", 2}, {"width", 4}}}},
       "anchor.height must be a whole number of points"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string{c.command} + " " + c.args.dump());
    reset();
    EXPECT_EQ(dispatch(c.command, c.args),
              "rejected invalid args for command " + std::string{c.command} + ": " + c.problem);
    expect_untouched();
  }
}

TEST_F(ProgramCommands, NamesNobodyRegisteredAreRejected) {
  // Near misses of real names: cut short, one letter too long, other case, a trailing space. Names
  // must match exactly, and a bare "shell:" prefix is not a command either.
  for (const char* name : {"", "get_geometr", "get_geometryx", "GET_GEOMETRY", "set_zone ", "shell:sql.drop",
                           "shell:", "setZone", "unknown"}) {
    SCOPED_TRACE(name);
    // These arguments would satisfy set_zone and tray_status, so a loose match would change the
    // state and be caught after the loop.
    EXPECT_EQ(dispatch(name, {{"width", 1}, {"height", 2}, {"status", "x"}}),
              "rejected unknown command: " + std::string{name});
  }
  expect_untouched();
}

// Leaving out the automation port removes the commands themselves. The page gets the same answer
// as for a name that never existed, not a refusal that would reveal them.
TEST_F(ProgramCommands, AutomationCommandsExistOnlyWithAutomation) {
  const CommandRegistry plain = program_commands(ports_of(ports_, nullptr), ProgramState{zone_, tray_});
  for (const char* name : {"shell:automation.state", "shell:automation.open_probe"}) {
    SCOPED_TRACE(name);
    ReplyRecorder recorder;
    plain.dispatch(name, Json::object(), CommandCall{"main", recorder.reply()});
    EXPECT_EQ(recorder.seen(), "rejected unknown command: " + std::string{name});
  }
  expect_untouched();
}

// Each command reaching its port with its decoded arguments, and the reply's shape.
const struct {
  const char* command;
  // JSON null and an empty object both serve commands without arguments, and the rows use the two
  // forms in turn.
  Json args;
  // The label of the calling page's window. Some commands pass it on to the port, others depend on
  // it: a drag started from "main" resolves without reaching a port.
  const char* window;
  // The whole reply as recorded. It is "resolved" with the JSON value, "rejected" with the text,
  // or "abandoned" for the restart, which gives neither.
  const char* answer;
  // The complete list in order, so an extra call fails a row just as a missing one does. An empty
  // list says that the command must answer without any port.
  std::vector<std::string> port_calls;
} kReachPorts[] = {
    {"get_geometry",
     Json::object(),
     "settings",
     R"(resolved {"menuBarHeight":24.5,"notchWidth":185.0,"hasNotch":true})",
     {"measure_geometry settings"}},
    {"set_zone", {{"width", 440}, {"height", 520}}, "main", "resolved null", {"zone_set 440 520"}},
    {"set_hint_box",
     {{"shown", true}, {"x", 180}, {"y", 44}, {"width", 160}, {"height", 20}},
     "main",
     "resolved null",
     {"hint_box_set 180,44 160x20"}},
    {"set_hint_box", {{"shown", false}}, "main", "resolved null", {"hint_box_set none"}},
    {"set_hint_box",
     {{"shown", true}, {"x", 180}, {"y", 44}, {"width", 160.5}, {"height", 20}},
     "main",
     "rejected invalid args for command set_hint_box: width must be an unsigned 32-bit integer",
     {}},
    {"set_hint_box",
     {{"shown", true}, {"x", 180}, {"y", 44}, {"width", 10001}, {"height", 20}},
     "main",
     "rejected invalid args for command set_hint_box: width is out of range",
     {}},
    {"take_focus", nullptr, "main", "resolved null", {"take_focus main"}},
    {"release_focus", nullptr, "statistics", "resolved null", {"release_focus statistics"}},
    {"wings_playable", nullptr, "main", "resolved true", {"wings_playable main"}},
    {"play_wings", {{"shown", false}}, "main", "resolved null", {"play_wings main off"}},
    {"play_wings",
     Json::parse(R"({"shown": true, "shape": {"x": 0, "y": 0, "width": 254, "height": 38}, "radius": 12,
                     "endsAt": 1700000060000, "companionBox": {"x": 6, "y": 9, "width": 20, "height": 16.25},
                     "companion": [{"at": 1700000000000, "body": "bodyStepLeft", "face": ["solidEyes"],
                                    "overlay": ["sparkleLeft"], "dx": 0, "dy": 0, "sx": 1, "sy": 1,
                                    "opacity": 0.75},
                                   {"at": 1700000000500, "body": "body", "face": [], "overlay": [], "dx": 0,
                                    "dy": 0, "sx": 1, "sy": 1, "opacity": 0.75}],
                     "countdown": []})"),
     "main",
     "resolved null",
     {"play_wings main companion bodyStepLeft,body"}},
    // A part the sprite lacks, in any key, never reaches the player.
    {"play_wings",
     Json::parse(R"({"shown": true, "shape": {"x": 0, "y": 0, "width": 254, "height": 38}, "radius": 12,
                     "endsAt": 1700000060000, "companionBox": {"x": 6, "y": 9, "width": 20, "height": 16.25},
                     "companion": [{"at": 1700000000000, "body": "body", "face": [], "overlay": [], "dx": 0,
                                    "dy": 0, "sx": 1, "sy": 1, "opacity": 1},
                                   {"at": 1700000000500, "body": "body", "face": ["thirdEye"], "overlay": [],
                                    "dx": 0, "dy": 0, "sx": 1, "sy": 1, "opacity": 1}],
                     "countdown": []})"),
     "main",
     "rejected invalid args for command play_wings: companion names a part the sprite does not have",
     {}},
    {"tray_status",
     {{"status", "running"}},
     "main",
     "resolved null",
     {"menu pause,complete,-,statistics,settings,-,quit"}},
    {"get_update_state", Json::object(), "main", R"(resolved {"updater":false,"readyVersion":null})", {}},
    {"choose_tray_entry",
     {{"id", "check-update"}},
     "main",
     "rejected not available: this build has no updater",
     {}},
    {"set_tray_title", {{"text", "25:00"}}, "settings", "resolved null", {"title 25:00"}},
    {"set_tray_title", {{"text", ""}}, "main", "resolved null", {"title "}},
    {"open_secondary",
     {{"kind", "statistics"}},
     "main",
     "resolved null",
     {"open_secondary statistics|Statistics|520x460|index.html?window=statistics"}},
    {"open_secondary",
     {{"kind", "settings"}},
     "statistics",
     "resolved null",
     {"open_secondary settings|Settings|480x480|index.html?window=settings"}},
    // Only the two kinds make windows; the page's own label or a near miss opens nothing.
    {"open_secondary", {{"kind", "main"}}, "main", "resolved null", {}},
    {"open_secondary", {{"kind", "Settings"}}, "main", "resolved null", {}},
    {"open_secondary", {{"kind", ""}}, "main", "resolved null", {}},
    {"open_secondary", {{"kind", "settings/../x"}}, "main", "resolved null", {}},
    // A secondary window is moved from its header; the notch never is.
    {"start_window_drag", Json::object(), "settings", "resolved null", {"start_window_drag settings"}},
    {"start_window_drag", nullptr, "statistics", "resolved null", {"start_window_drag statistics"}},
    {"start_window_drag", Json::object(), "main", "resolved null", {}},
    {"frontmost_app", Json::object(), "main", R"(resolved "Text Editor")", {"frontmost"}},
    {"hide_frontmost_app", nullptr, "main", R"(resolved "Text Editor")", {"frontmost", "hide gedit.Gedit"}},
    {"frontmost_visibility", nullptr, "settings", R"(resolved "x11-only")", {}},
    {"export_data",
     {{"filename", "ombrel-export-2024-05-06.json"}, {"json", "{}"}},
     "settings",
     R"(resolved "downloads/ombrel-export-2024-05-06.json")",
     {"export_data ombrel-export-2024-05-06.json {}"}},
    // The page hears back before the loop ends.
    {"shell:process.exit", {{"code", 3}}, "main", "resolved null", {"exit 3 after resolved null"}},
    {"shell:process.exit", {{"code", 255}}, "main", "resolved null", {"exit 255 after resolved null"}},
    {"restart_to_update", Json::object(), "main", "abandoned", {"restart"}},
    {"shell:ready", Json::object(), "probe", "resolved null", {"page_ready probe"}},
    {"shell:emit",
     {{"event", "state:changed"}, {"payload", {{"key", "soundVolume"}}}},
     "settings",
     "resolved null",
     {R"(emit state:changed {"key":"soundVolume"})"}},
    {"shell:emit", {{"event", "tray:command"}}, "main", "resolved null", {"emit tray:command null"}},
    {"shell:sql.load",
     {{"db", "sqlite:ombrel.db"}, {"query", 5}},
     "main",
     R"(resolved [{"n":1}])",
     {"sql load sqlite:ombrel.db||[]"}},
    {"shell:sql.execute",
     {{"db", "sqlite:ombrel.db"}, {"query", "INSERT INTO t VALUES ($1, $2)"}, {"values", {1, "a"}}},
     "main",
     R"(resolved [{"n":1}])",
     {R"(sql execute sqlite:ombrel.db|INSERT INTO t VALUES ($1, $2)|[1,"a"])"}},
    {"shell:sql.select",
     {{"db", "sqlite:ombrel.db"}, {"query", "SELECT 1"}},
     "statistics",
     R"(resolved [{"n":1}])",
     {"sql select sqlite:ombrel.db|SELECT 1|[]"}},
    {"shell:notification.is_permission_granted", Json::object(), "main", "resolved true", {"server_answers"}},
    {"shell:notification.request_permission",
     Json::object(),
     "main",
     R"(resolved "granted")",
     {"server_answers"}},
    {"shell:notification.notify",
     {{"title", "Done"}, {"body", "25 minutes"}},
     "main",
     "resolved null",
     {"post Done|25 minutes"}},
    {"shell:popup_menu.show",
     {{"items",
       {{{"id", "a"}, {"text", "Alpha"}},
        {{"separator", true}},
        {{"id", "b"}, {"text", "Beta"}, {"enabled", false}},
        {{"id", "c"}, {"text", "Gamma"}, {"enabled", true}, {"separator", false}}}}},
     "main",
     R"(resolved "b")",
     {"show main a:Alpha:on,-,b:Beta:off,c:Gamma:on"}},
    {"shell:popup_menu.show",
     {{"items", {{{"id", "a"}, {"text", "Alpha"}}}},
      {"anchor", {{"x", 120}, {"y", 0}, {"width", 254}, {"height", 38}}}},
     "main",
     R"(resolved "b")",
     {"show main a:Alpha:on below 120,0 254x38"}},
    {"shell:automation.state",
     Json::object(),
     "main",
     R"(resolved {"zone":{"width":254,"height":38,"centreX":0.0,"top":0.0},"trayStatus":"idle"})",
     {}},
    {"shell:automation.open_probe", Json::object(), "main", "resolved null", {"open_probe"}},
    // Only the main page stores the session, so only its word lets sleep go ahead.
    {"power_suspend_ready", Json::object(), "main", "resolved null", {"page_saved"}},
    {"power_suspend_ready", Json::object(), "settings", "resolved null", {}},
    {"assistive_status",
     nullptr,
     "main",
     R"(resolved {"listening":true,"screenReader":false})",
     {"assistive_status"}},
    {"shell:autostart.is_enabled", Json::object(), "settings", "resolved true", {"autostart_enabled"}},
    {"shell:autostart.enable", Json::object(), "settings", "resolved null", {"enable_autostart"}},
    {"shell:autostart.disable", nullptr, "settings", "resolved null", {"disable_autostart"}},
    // No audio output here (the sound commands' own tests play through a fake device).
    {"play_ambient",
     {{"kind", "rain"}, {"gain", 0.35}, {"volume", 0.8}},
     "main",
     "rejected sound output not available",
     {}},
    {"stop_ambient", Json::object(), "main", "resolved null", {}},
    {"set_ambient_volume", {{"volume", 0.5}}, "main", "rejected sound output not available", {}},
};

TEST_F(ProgramCommands, EachCommandReachesItsPortWithItsArgumentsAndRepliesWithItsShape) {
  for (const auto& c : kReachPorts) {
    SCOPED_TRACE(std::string{c.command} + " " + c.args.dump());
    reset();
    // The state is reset before each row, which is why the automation row reports 254 by 38 even
    // though an earlier row set the zone to 440 by 520.
    EXPECT_EQ(dispatch(c.command, c.args, c.window), c.answer);
    EXPECT_EQ(ports_.calls, c.port_calls);
  }
}

// Compares in both directions: a newly registered command without a row in the table fails, and so
// does a row whose command is gone. A command with several rows counts once, because both sides
// are sets. The automation commands are included since the fixture registers them.
TEST_F(ProgramCommands, EveryRegisteredCommandIsCoveredAbove) {
  std::set<std::string> covered;
  for (const auto& c : kReachPorts) covered.insert(c.command);
  std::set<std::string> registered;
  for (const auto& entry : registry_.list()) registered.insert(std::string{entry.name});
  EXPECT_EQ(registered, covered);
}

TEST_F(ProgramCommands, SetZoneAndTrayStatusChangeTheSharedState) {
  // Set beforehand to show that tray_status replaces only the status and leaves a waiting version
  // alone.
  tray_.state.ready_version = "2.4.0";
  EXPECT_EQ(dispatch("set_zone", {{"width", 440}, {"height", 520}}), "resolved null");
  EXPECT_EQ(zone_.width.load(), 440u);
  EXPECT_EQ(zone_.height.load(), 520u);
  // The status is stored as given, with no check against a list of known ones, so even empty text
  // is accepted.
  for (const char* status : {"paused", "", "not a timer status"}) {
    SCOPED_TRACE(status);
    EXPECT_EQ(dispatch("tray_status", {{"status", status}}), "resolved null");
    EXPECT_EQ(tray_.state.status, status);
    EXPECT_EQ(tray_.state.ready_version, "2.4.0");
  }
  // Where the zone hangs is the shell's to say; the state reports it as it stands.
  zone_.centre_x.store(756.5);
  // Written straight into the zone because set_zone carries only a size. The state then shows 32
  // as 32.0, as the position is held in floating point.
  zone_.top.store(32);
  EXPECT_EQ(
      dispatch("shell:automation.state", Json::object()),
      R"(resolved {"zone":{"width":440,"height":520,"centreX":756.5,"top":32.0},"trayStatus":"not a timer status"})");
}

// For each state, checks first what the page is told and then what choosing an entry does. A check
// for updates works with or without a waiting version, but a restart needs one. Ids that belong to
// other menu entries are refused as invalid arguments rather than as unavailable.
TEST_F(ProgramCommands, TheUpdateEntriesAreReportedAndChosenAsTheStatusItemOffersThem) {
  const struct {
    const char* name;
    // True in these rows; a build without an updater is covered in the table of commands above.
    bool updater;
    std::optional<std::string> ready;
    Json args;
    const char* state;
    const char* answer;
    // For the restart the order matters: the pages are told first, then the restart is called with
    // the reply already sent.
    std::vector<std::string> entry_calls;
  } cases[] = {
      {"a check",
       true,
       std::nullopt,
       {{"id", "check-update"}},
       R"({"updater":true,"readyVersion":null})",
       "resolved null",
       {"entry check_for_update"}},
      // Answered before the restart, which waits for the pages' commands in flight.
      {"the restart",
       true,
       "2.4.0",
       {{"id", "update"}},
       R"({"updater":true,"readyVersion":"2.4.0"})",
       "resolved null",
       {"entry emit app:restarting null", "entry restart_to_update after resolved null"}},
      // The menus show the restart in its place, but a check then still looks past the waiting version.
      {"a check while an update waits",
       true,
       "2.4.0",
       {{"id", "check-update"}},
       R"({"updater":true,"readyVersion":"2.4.0"})",
       "resolved null",
       {"entry check_for_update"}},
      {"a restart with nothing waiting",
       true,
       std::nullopt,
       {{"id", "update"}},
       R"({"updater":true,"readyVersion":null})",
       "rejected no update waits for a restart",
       {}},
      {"the session's entries are the page's own",
       true,
       std::nullopt,
       {{"id", "start"}},
       R"({"updater":true,"readyVersion":null})",
       "rejected invalid args for command choose_tray_entry: id must be check-update or update",
       {}},
      {"quitting is the page's own",
       true,
       std::nullopt,
       {{"id", "quit"}},
       R"({"updater":true,"readyVersion":null})",
       "rejected invalid args for command choose_tray_entry: id must be check-update or update",
       {}},
      {"no id",
       true,
       std::nullopt,
       Json::object(),
       R"({"updater":true,"readyVersion":null})",
       "rejected invalid args for command choose_tray_entry: id is missing",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // Has to follow the reset, which would otherwise wipe both fields again.
    tray_.state.has_updater = c.updater;
    tray_.state.ready_version = c.ready;
    EXPECT_EQ(dispatch("get_update_state", Json::object()), std::string{"resolved "} + c.state);
    EXPECT_EQ(dispatch("choose_tray_entry", c.args), c.answer);
    // Covers both dispatches of the row. Reading the update state calls no port, so what is listed
    // comes from choosing the entry.
    EXPECT_EQ(ports_.calls, c.entry_calls);
  }
}

TEST_F(ProgramCommands, PortsAnswersOtherThanTheDefaultReachThePage) {
  const struct {
    const char* name;
    // Changes the fake's answers before the registry is built. The lambdas in the table capture
    // nothing, which is what lets them convert to a plain function pointer.
    void (*arrange)(FakePorts&);
    const char* command;
    Json args;
    const char* answer;
  } cases[] = {
      {"export fails",
       [](FakePorts& p) {
         // The port's error text reaches the page word for word after "rejected"; the kind of
         // error is not part of the reply.
         p.exported = Error{ErrorKind::storage, "write failed: Permission denied"};
       },
       "export_data",
       {{"filename", "a.json"}, {"json", "{}"}},
       "rejected write failed: Permission denied"},
      {"database fails",
       [](FakePorts& p) {
         p.sql_answer = Error{ErrorKind::not_found, "database not loaded: x"};
       },
       "shell:sql.select",
       {{"db", "x"}, {"query", "SELECT 1"}},
       "rejected database not loaded: x"},
      {"no server asked", [](FakePorts& p) { p.server_up = false; },
       "shell:notification.is_permission_granted", Json::object(), "resolved false"},
      {"no server requested", [](FakePorts& p) { p.server_up = false; },
       "shell:notification.request_permission", Json::object(), R"(resolved "denied")"},
      {"a class no entry claims",
       [](FakePorts& p) {
         // The second part of the window class is the fallback name, so the page gets "XTerm" and
         // not "xterm".
         p.front = WindowClass{"xterm", "XTerm"};
       },
       "frontmost_app", Json::object(), R"(resolved "XTerm")"},
      {"menu closed without a choice",
       [](FakePorts& p) { p.menu_choice.reset(); },
       "shell:popup_menu.show",
       {{"items", Json::array()}},
       "resolved null"},
      {"not registered for login", [](FakePorts& p) { p.autostart_on = false; }, "shell:autostart.is_enabled",
       Json::object(), "resolved false"},
      {"autostart folder unreadable",
       [](FakePorts& p) {
         // The query can fail as well as answer no. The page must see a rejection here, not
         // "false", which would read as simply not registered.
         p.autostart_on = Error{ErrorKind::platform, "no config dir: x"};
       },
       "shell:autostart.is_enabled", Json::object(), "rejected no config dir: x"},
      {"entry not written",
       [](FakePorts& p) {
         p.autostart_done = Error{ErrorKind::storage, "write failed: Read-only file system"};
       },
       "shell:autostart.enable", Json::object(), "rejected write failed: Read-only file system"},
      {"wings not playable here",
       [](FakePorts& p) {
         p.wings_played = Error{ErrorKind::not_available, "the wings cannot be played here"};
       },
       "play_wings",
       {{"shown", false}},
       "rejected the wings cannot be played here"},
      {"entry not removed",
       [](FakePorts& p) {
         // The same field answers for enabling and disabling, so each of the two commands has its
         // own failing row.
         p.autostart_done = Error{ErrorKind::storage, "remove failed: Permission denied"};
       },
       "shell:autostart.disable", Json::object(), "rejected remove failed: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // New ports for each row keep one row's altered answers out of the next, which reset would not
    // do.
    FakePorts fresh;
    c.arrange(fresh);
    // Built by hand because the fixture's registry is tied to the fixture's own ports. The zone
    // and the tray state are still shared with it.
    const CommandRegistry registry = program_commands(ports_of(fresh, nullptr), ProgramState{zone_, tray_});
    ReplyRecorder recorder;
    registry.dispatch(c.command, c.args, CommandCall{"main", recorder.reply()});
    EXPECT_EQ(recorder.seen(), c.answer);
  }
}

TEST_F(ProgramCommands, WithNothingInFrontBothAnswerEmptyTextAndNothingIsHidden) {
  // Also what the port says when our own window is the active one.
  ports_.front.reset();
  EXPECT_EQ(dispatch("frontmost_app", Json::object()), R"(resolved "")");
  // Hiding must look up the window in front first and stop when there is none. The reply is then
  // empty text, not an error.
  EXPECT_EQ(dispatch("hide_frontmost_app", Json::object()), R"(resolved "")");
  // One lookup for each command and no "hide" entry, unlike the table above, where the lookup is
  // followed by hiding the window found.
  EXPECT_EQ(ports_.calls, (std::vector<std::string>{"frontmost", "frontmost"}));
}

}  // namespace
}  // namespace ombrel
