/*
 * Stands in for the program's ports in tests: a call on a port is turned into one line of text in
 * a shared list, and its answer is read from a public field that the test can set beforehand.
 * Callbacks run at once, inside the call that received them, so a test needs no event loop. The
 * status item's entries are a nested object that writes to the same list, which keeps the order
 * between both visible. ports_of then hands the one object out under its many interfaces.
 */
#pragma once
// Every port of the program in one fake, for tests that build the whole registry.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/program_commands.hpp"
#include "reply_recorder.hpp"

namespace ombrel {

// Every port of the program, recording each call with its decoded arguments; answers come from the fields.
class FakePorts final : public NotchPort,
                        public PageLinkPort,
                        public ProcessPort,
                        public SqlPort,
                        public NotificationPort,
                        public PopupMenuPort,
                        public ExportPort,
                        public SecondaryWindowPort,
                        public FrontmostPort,
                        public AutostartPort,
                        public AutomationPort,
                        public PowerPort,
                        public AssistivePort,
                        public TrayMenuPort {
 public:
  NotchGeometry geometry{.menu_bar_height = 24.5, .notch_width = 185.0, .has_notch = true};
  Result<std::string> exported = std::string("downloads/ombrel-export-2024-05-06.json");
  Result<std::string> sql_answer = std::string(R"([{"n":1}])");
  bool server_up = true;
  // Answers autostart_enabled alone; enabling and disabling leave it unchanged and both answer
  // with autostart_done.
  Result<bool> autostart_on = true;
  Result<void> autostart_done;
  // Passed to show()'s callback whatever entries the menu had; nullopt passes on no choice.
  std::optional<std::string> menu_choice = "b";
  std::optional<WindowClass> front = WindowClass{"gedit", "Gedit"};
  // Its startup_wm_class equals the class in `front`, so application_name gives "Text Editor" for
  // the default window.
  std::vector<DesktopEntry> entries{{"org.gnome.gedit.desktop", "Text Editor", "Gedit"}};
  // toplevel_list stays false, so front_visibility answers "x11-only" for these defaults.
  FrontSources sources{.wayland_session = true, .x_active_window = true};
  // Not owned: the recorder must stay alive while it is set here. Null makes the lines that quote
  // it end in "?".
  const ReplyRecorder* current = nullptr;  // the call under test, to see what was answered before an exit
  // Lines in call order. Tests compare them as text, so changing the wording of a line changes
  // what they must expect.
  std::vector<std::string> calls;

  NotchGeometry measure_geometry(std::string_view window_label) override {
    calls.push_back("measure_geometry " + std::string{window_label});
    return geometry;
  }
  void take_focus(std::string_view window_label) override {
    calls.push_back("take_focus " + std::string{window_label});
  }
  void release_focus(std::string_view window_label) override {
    calls.push_back("release_focus " + std::string{window_label});
  }
  void zone_set(std::uint32_t width, std::uint32_t height) override {
    calls.push_back("zone_set " + std::to_string(width) + " " + std::to_string(height));
  }
  void hint_box_set(std::optional<OutlineRect> box) override {
    calls.push_back(box ? "hint_box_set " + std::to_string(box->x) + "," + std::to_string(box->y) + " " +
                              std::to_string(box->width) + "x" + std::to_string(box->height)
                        : "hint_box_set none");
  }
  Result<void> wings_played;
  bool wings_playable(std::string_view window_label) override {
    calls.push_back("wings_playable " + std::string{window_label});
    return true;
  }
  // Records a summary of the timeline, not its timing: companion bodies joined by commas, then
  // each countdown text by itself. Bodies "a" and "b" with a countdown text "5" for window "main"
  // give "play_wings main companion a,b countdown 5"; no timeline gives "play_wings main off".
  Result<void> play_wings(std::string_view window_label, std::optional<WingTimeline> timeline) override {
    std::string call = "play_wings " + std::string{window_label};
    if (!timeline) {
      call += " off";
    } else {
      std::string bodies;
      for (const auto& key : timeline->companion) bodies += (bodies.empty() ? "" : ",") + key.value.body;
      if (!bodies.empty()) call += " companion " + bodies;
      for (const auto& key : timeline->countdown) call += " countdown " + key.value.text;
    }
    calls.push_back(call);
    return wings_played;
  }
  void page_ready(std::string_view window_label) override {
    calls.push_back("page_ready " + std::string{window_label});
  }
  void emit(std::string event, Json payload) override {
    calls.push_back("emit " + event + " " + payload.dump());
  }
  // The line is recorded before `then` runs, so whatever `then` calls is listed after "pages
  // settled".
  void when_pages_settled(std::function<void()> then) override {
    calls.emplace_back("pages settled");
    then();
  }
  // Only records, so the test process goes on. The line includes what the current call had been
  // answered by this moment, which shows whether the reply came before the exit.
  void exit(int code) override {
    calls.push_back("exit " + std::to_string(code) + " after " + (current ? current->seen() : "?"));
  }
  void restart() override { calls.push_back("restart"); }
  void run(SqlRequest request, std::function<void(Result<std::string>)> done) override {
    // Indexed by the value of request.operation, so the names must stay in the order of that
    // enumeration and cover its values.
    static const char* const operations[] = {"load", "execute", "select"};
    calls.push_back("sql " + std::string{operations[static_cast<int>(request.operation)]} + " " +
                    request.connection + "|" + request.query + "|" + request.values.dump());
    done(sql_answer);
  }
  void server_answers(std::function<void(bool)> answer) override {
    calls.push_back("server_answers");
    answer(server_up);
  }
  void post(std::string title, std::string body, std::function<void()> done) override {
    calls.push_back("post " + title + "|" + body);
    done();
  }
  // Lists the entries as id:text:state with "-" for a separator, as in "a:Open:on,-,b:Quit:off",
  // adds the anchor when there is one, and closes the menu at once with menu_choice.
  void show(std::string_view window_label, MenuRequest request,
            std::function<void(std::optional<std::string>)> closed) override {
    std::string listed;
    for (const auto& e : request.entries) {
      if (!listed.empty()) listed += ",";
      listed += e.separator ? "-" : e.id + ":" + e.text + (e.enabled ? ":on" : ":off");
    }
    if (const auto& a = request.anchor) {
      listed += " below " + std::to_string(a->x) + "," + std::to_string(a->y) + " " +
                std::to_string(a->width) + "x" + std::to_string(a->height);
    }
    calls.push_back("show " + std::string{window_label} + " " + listed);
    closed(menu_choice);
  }
  Result<std::string> export_data(const std::string& filename, const std::string& json) override {
    calls.push_back("export_data " + filename + " " + json);
    return exported;
  }
  void open_secondary(const SecondaryWindowConfig& w) override {
    calls.push_back("open_secondary " + w.label + "|" + w.title + "|" + std::to_string(w.width) + "x" +
                    std::to_string(w.height) + "|" + w.page);
  }
  void start_window_drag(std::string_view label) override {
    calls.push_back("start_window_drag " + std::string(label));
  }
  std::optional<WindowClass> frontmost() override {
    calls.push_back("frontmost");
    return front;
  }
  // This and front_sources answer without leaving a line in `calls`, unlike frontmost.
  std::vector<DesktopEntry> desktop_entries() override { return entries; }
  FrontSources front_sources() override { return sources; }
  void hide_application(const WindowClass& application) override {
    calls.push_back("hide " + application.instance + "." + application.class_name);
  }
  Result<bool> autostart_enabled() override {
    calls.push_back("autostart_enabled");
    return autostart_on;
  }
  Result<void> enable_autostart() override {
    calls.push_back("enable_autostart");
    return autostart_done;
  }
  Result<void> disable_autostart() override {
    calls.push_back("disable_autostart");
    return autostart_done;
  }
  void open_probe() override { calls.push_back("open_probe"); }
  void page_saved() override { calls.push_back("page_saved"); }
  AssistiveStatus assistive{.listening = true, .screen_reader = false};
  AssistiveStatus assistive_status() override {
    calls.push_back("assistive_status");
    return assistive;
  }
  // Only ids and separators are listed; a change to an item's text alone does not show here.
  void attach_menu(const TrayMenu& menu) override {
    std::string listed;
    for (const auto& item : menu) {
      if (!listed.empty()) listed += ",";
      listed += item.separator() ? "-" : item.id;
    }
    calls.push_back("menu " + listed);
  }
  void set_title(std::string_view text) override { calls.push_back("title " + std::string{text}); }

  // What the status item's entries do, recorded in the same list.
  class TrayEntries final : public TrayActionsPort {
   public:
    // `current` is taken as a reference to the pointer, not as a copy of it, so a recorder the
    // test sets later is seen here too.
    TrayEntries(std::vector<std::string>& calls, const ReplyRecorder* const& current)
        : calls_(calls), current_(current) {}
    void emit(std::string event, Json payload) override {
      calls_.push_back("entry emit " + event + " " + payload.dump());
    }
    void quit() override { calls_.emplace_back("entry quit"); }
    void restart_to_update() override {
      // Quotes the reply as exit() does, to show whether the answer came before the restart.
      calls_.push_back(std::string{"entry restart_to_update after "} + (current_ ? current_->seen() : "?"));
    }
    void open_secondary(const std::string& kind) override {
      calls_.push_back("entry open_secondary " + kind);
    }
    void check_for_update() override { calls_.emplace_back("entry check_for_update"); }

   private:
    std::vector<std::string>& calls_;
    const ReplyRecorder* const& current_;
  };
  // Binds to `calls` and `current` of this object.
  TrayEntries tray_entries{calls, current};
};

// The fields are filled by position, and the same object converts to whichever interface each one
// asks for, so the order here must follow ProgramPorts. The automation port comes from the caller,
// which lets a test choose it separately. The result points into `ports`, which must outlive it.
inline ProgramPorts ports_of(FakePorts& ports, AutomationPort* automation) {
  return ProgramPorts{ports,      ports,  ports,   ports, ports, ports,
                      ports,      ports,  ports,   ports, ports, ports.tray_entries,
                      automation, &ports, nullptr, &ports};
}

}  // namespace ombrel
