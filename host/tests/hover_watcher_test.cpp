#include "notch/hover_watcher.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "notch/hover_zone.hpp"
#include "notch/set_zone.hpp"

namespace ombrel {
namespace {

using std::chrono::milliseconds;

// The notch window at the top centre of a display 1512 points wide.
constexpr ZoneAnchor kTopCentre{756, 0};

TEST(ZoneContains, InclusiveBoundsCentredOnTheDisplay) {
  const struct {
    double x, y;
    std::uint32_t width, height;
    bool inside;
  } cases[] = {
      // 1512 wide, 254 × 38: x from 629 to 883, y from 0 to 38.
      {629, 0, 254, 38, true},
      {883, 38, 254, 38, true},
      {756, 20, 254, 38, true},
      {628.9, 10, 254, 38, false},
      {883.1, 10, 254, 38, false},
      {700, 38.5, 254, 38, false},
      {700, -0.5, 254, 38, false},
      // A zone of width 0 is the middle column only.
      {756, 10, 0, 38, true},
      {755.9, 10, 0, 38, false},
      {756.1, 10, 0, 38, false},
      // The open card: 440 × 520.
      {536, 520, 440, 520, true},
      {535, 300, 440, 520, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at (" << c.x << ", " << c.y << ")");
    EXPECT_EQ(zone_contains(kTopCentre, c.width, c.height, c.x, c.y), c.inside);
  }
}

TEST(ZoneContains, HangsFromTheWindowWhereverItIs) {
  const struct {
    const char* where;
    ZoneAnchor anchor;
    double x, y;
    bool inside;
  } cases[] = {
      // Below GNOME Shell's 32-point bar: the bar itself is not the notch.
      {"below a bar, in the bar", {756, 32}, 756, 20, false},
      {"below a bar, at its top edge", {756, 32}, 756, 32, true},
      {"below a bar, at the zone's foot", {756, 32}, 756, 70, true},
      {"below a bar, past the foot", {756, 32}, 756, 70.5, false},
      // On a second monitor right of a 1512-point one, 1280 wide.
      {"second monitor, left edge", {2152, 0}, 2025, 10, true},
      {"second monitor, where the first's notch was", {2152, 0}, 756, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(zone_contains(c.anchor, 254, 38, c.x, c.y), c.inside);
  }
}

TEST(SetZone, KeepsTheZoneWithinTheWindow) {
  // The main window is 520 × 580 points, centred on a display 1512 wide: x from 496 to 1016.
  const struct {
    std::uint32_t width, height;
    std::uint32_t stored_width, stored_height;
  } cases[] = {
      {254, 38, 254, 38},
      {440, 520, 440, 520},
      {520, 580, 520, 580},
      {0, 0, 0, 0},
      {521, 38, 520, 38},
      {254, 581, 254, 580},
      {4294967295u, 4294967295u, 520, 580},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Zone zone;
    set_zone(zone, c.width, c.height);
    EXPECT_EQ(zone.width.load(), c.stored_width);
    EXPECT_EQ(zone.height.load(), c.stored_height);
    // Beside or below the window the pointer is never inside.
    EXPECT_FALSE(zone_contains(kTopCentre, zone.width, zone.height, 495, 10));
    EXPECT_FALSE(zone_contains(kTopCentre, zone.width, zone.height, 1017, 10));
    EXPECT_FALSE(zone_contains(kTopCentre, zone.width, zone.height, 756, 581));
  }
}

TEST(SetZone, StoresBothFieldsBeforeAnnouncingTheChange) {
  Zone zone;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
  zone.on_change = [&] { seen.emplace_back(zone.width.load(), zone.height.load()); };
  set_zone(zone, 440, 520);
  set_zone(zone, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{440, 520}, {0, 0}}));
}

// Something that happens to the pointer or the zone at a moment of simulated time.
struct Happening {
  // move: with motion events; warp: without; anchor: the window is moved to (x, y) as its top centre
  enum class Kind { move, warp, zone, anchor, fail, recover } kind;
  int at_ms;
  double x = 0, y = 0;                  // move, warp, anchor
  std::uint32_t width = 0, height = 0;  // zone
};

Happening move(int at, double x, double y) { return {Happening::Kind::move, at, x, y}; }
Happening warp(int at, double x, double y) { return {Happening::Kind::warp, at, x, y}; }
Happening resize(int at, std::uint32_t w, std::uint32_t h) { return {Happening::Kind::zone, at, 0, 0, w, h}; }

// A straight pointer path sending a motion event every 8 ms, as a mouse does.
std::vector<Happening> glide(int from_ms, double x0, double y0, double x1, double y1, int steps) {
  std::vector<Happening> path;
  for (int i = 1; i <= steps; ++i) {
    path.push_back(move(from_ms + 8 * i, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps));
  }
  return path;
}

// The loop's world on a simulated clock: the script is played as the loop sleeps.
class SimulatedDisplay final : public HoverPort {
 public:
  SimulatedDisplay(Zone& zone, PointerPoint start, std::vector<Happening> script, int end_ms,
                   bool raw_motion = true)
      : zone_(zone),
        pointer_(start),
        script_(std::move(script)),
        end_(milliseconds(end_ms)),
        raw_motion_(raw_motion) {
    zone_.centre_x = kTopCentre.centre_x;
    zone_.top = kTopCentre.top;
    std::stable_sort(script_.begin(), script_.end(),
                     [](const Happening& a, const Happening& b) { return a.at_ms < b.at_ms; });
  }

  struct Effect {
    int at_ms;
    std::string what;
  };
  std::vector<Effect> effects;
  std::vector<int> sample_times;
  int wakes = 0;

  HoverClock::time_point now() override { return HoverClock::time_point(now_); }

  std::optional<PointerPoint> pointer() override {
    sample_times.push_back(ms_now());
    if (failing_) return std::nullopt;
    return pointer_;
  }

  bool reports_motion() const override { return raw_motion_; }

  HoverWake wait(HoverClock::duration limit, WakeOn wake_on) override {
    ++wakes;
    const HoverClock::duration deadline = now_ + limit;
    while (next_ < script_.size() && milliseconds(script_[next_].at_ms) <= deadline) {
      const Happening& h = script_[next_++];
      now_ = std::max(now_, HoverClock::duration(milliseconds(h.at_ms)));
      switch (h.kind) {
        case Happening::Kind::move:
          pointer_ = {h.x, h.y};
          if (raw_motion_ && wake_on == WakeOn::motion_or_zone) return HoverWake::motion;
          break;
        case Happening::Kind::warp:
          pointer_ = {h.x, h.y};
          break;
        case Happening::Kind::zone:
          set_zone(zone_, h.width, h.height);
          if (wake_on != WakeOn::nothing) return HoverWake::zone_changed;
          break;
        case Happening::Kind::anchor:
          zone_.centre_x = h.x;
          zone_.top = h.y;
          if (wake_on != WakeOn::nothing) return HoverWake::zone_changed;
          break;
        case Happening::Kind::fail:
          failing_ = true;
          break;
        case Happening::Kind::recover:
          failing_ = false;
          break;
      }
    }
    now_ = deadline;
    return now_ >= end_ ? HoverWake::stop : HoverWake::timeout;
  }

  void set_click_through(bool ignore) override {
    effects.push_back({ms_now(), ignore ? "ignore" : "clickable"});
  }
  void send_hover(bool inside) override {
    effects.push_back({ms_now(), inside ? "hover true" : "hover false"});
  }
  void reassert_overlay() override { effects.push_back({ms_now(), "overlay"}); }

  std::vector<std::string> effects_without_overlay() const {
    std::vector<std::string> out;
    for (const Effect& e : effects) {
      if (e.what != "overlay") out.push_back(e.what);
    }
    return out;
  }
  int first_time_of(const std::string& what, int after_ms = -1) const {
    for (const Effect& e : effects) {
      if (e.what == what && e.at_ms > after_ms) return e.at_ms;
    }
    return -1;
  }

 private:
  int ms_now() const { return static_cast<int>(std::chrono::duration_cast<milliseconds>(now_).count()); }

  Zone& zone_;
  PointerPoint pointer_;
  std::vector<Happening> script_;
  std::size_t next_ = 0;
  HoverClock::duration now_{0};
  HoverClock::duration end_;
  bool raw_motion_;  // false: a server without XInput2 raw motion, where moving wakes nobody
  bool failing_ = false;
};

const std::vector<std::string> kInThenOut = {"clickable", "hover true", "ignore", "hover false"};

std::vector<Happening> joined(std::initializer_list<std::vector<Happening>> parts) {
  std::vector<Happening> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(HoverWatcher, ReportsEachCrossingOnceWithinTheDelayOfItsWayOfMoving) {
  const struct {
    const char* name;
    PointerPoint start;
    std::vector<Happening> script;
    int enter_at_ms, leave_at_ms;        // when the pointer actually crosses in and out
    int enter_delay_ms, leave_delay_ms;  // how late each may be seen
    bool raw_motion = true;
  } cases[] = {
      // From (300, 300) to (756, 20) and back, 40 motion events each way: the 38th in enters, the 3rd out
      // leaves.
      {"gliding in and out",
       {300, 300},
       joined({glide(100, 300, 300, 756, 20, 40), glide(2000, 756, 20, 300, 300, 40)}),
       100 + 8 * 38,
       2000 + 8 * 3,
       33,
       33},
      // A warp moves nothing the watcher hears: it is seen at the next timed sample, which comes sooner
      // over the notch than away from it.
      {"warped in and out", {300, 300}, {warp(1000, 756, 20), warp(3000, 300, 300)}, 1000, 3000, 1980, 500},
      // Without raw motion a glide is seen no later than a warp would be under blind polling.
      {"gliding in and out without raw motion",
       {300, 300},
       joined({glide(100, 300, 300, 756, 20, 40), glide(2000, 756, 20, 300, 300, 40)}),
       100 + 8 * 38,
       2000 + 8 * 3,
       33,
       33,
       false},
      {"warped in and out without raw motion",
       {300, 300},
       {warp(1000, 756, 20), warp(3000, 300, 300)},
       1000,
       3000,
       33,
       33,
       false},
      // The pointer never moves: the zone grows under it and shrinks away again.
      {"zone grows under a still pointer",
       {756, 300},
       {resize(700, 440, 520), resize(2500, 254, 38)},
       700,
       2500,
       0,
       0},
      {"zone changes while the pointer is gliding",
       {756, 300},
       joined({glide(600, 756, 300, 760, 300, 30), {resize(650, 440, 520), resize(1000, 254, 38)}}),
       650,
       1000,
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Zone zone;
    SimulatedDisplay display(zone, c.start, c.script, 5000, c.raw_motion);
    hover_watcher(display, zone);
    EXPECT_EQ(display.effects_without_overlay(), kInThenOut);
    const int entered = display.first_time_of("hover true");
    const int left = display.first_time_of("hover false");
    EXPECT_GE(entered, c.enter_at_ms);
    EXPECT_LE(entered, c.enter_at_ms + c.enter_delay_ms);
    EXPECT_GE(left, c.leave_at_ms);
    EXPECT_LE(left, c.leave_at_ms + c.leave_delay_ms);
    // The click-through switch goes first, at the same sample.
    EXPECT_EQ(display.first_time_of("clickable"), entered);
    EXPECT_EQ(display.first_time_of("ignore"), left);
  }
}

TEST(HoverWatcher, FollowsTheWindowWhenAPanelPushesItDownUnderAStillPointer) {
  Zone zone;
  // The pointer rests in the notch at y 20; a 32-point bar appears and the window goes below it, out from
  // under the pointer; the pointer follows down to the notch.
  const std::vector<Happening> script = {{Happening::Kind::anchor, 1000, 756, 32}, warp(2000, 756, 40)};
  SimulatedDisplay display(zone, {756, 20}, script, 4000);
  hover_watcher(display, zone);
  EXPECT_EQ(display.effects_without_overlay(),
            (std::vector<std::string>{"clickable", "hover true", "ignore", "hover false", "clickable",
                                      "hover true"}));
  EXPECT_EQ(display.first_time_of("hover false"), 1000);
}

TEST(HoverWatcher, AnOpenCardKeepsThePointerInsideWhileItMovesOverIt) {
  Zone zone;
  // Enter the notch, the card opens (440 × 520), then the pointer roams down to the card's lower corner.
  const auto script = joined({glide(100, 756, 300, 756, 20, 20),
                              {resize(400, 440, 520)},
                              glide(420, 756, 20, 536, 519, 60),
                              glide(1000, 536, 519, 975, 1, 60)});
  SimulatedDisplay display(zone, {756, 300}, script, 3000);
  hover_watcher(display, zone);
  EXPECT_EQ(display.effects_without_overlay(), (std::vector<std::string>{"clickable", "hover true"}));
}

TEST(HoverWatcher, SendsNothingAtStartOutsideButReportsAPointerAlreadyInside) {
  const struct {
    PointerPoint start;
    std::vector<std::string> expected;
  } cases[] = {
      {{300, 300}, {}},
      {{756, 0}, {"clickable", "hover true"}},
  };
  for (const auto& c : cases) {
    Zone zone;
    SimulatedDisplay display(zone, c.start, {}, 1000);
    hover_watcher(display, zone);
    EXPECT_EQ(display.effects_without_overlay(), c.expected);
    if (!c.expected.empty()) {
      EXPECT_EQ(display.first_time_of("hover true"), 0);
    }
  }
}

TEST(HoverWatcher, SkipsSamplesThatFail) {
  Zone zone;
  const std::vector<Happening> script = {{Happening::Kind::fail, 0},
                                         warp(100, 756, 20),
                                         warp(1200, 300, 300),
                                         warp(1300, 756, 20),
                                         {Happening::Kind::recover, 2000}};
  SimulatedDisplay display(zone, {300, 300}, script, 5000);
  hover_watcher(display, zone);
  // Nothing is known until the samples work again; the excursions in between are never seen.
  EXPECT_EQ(display.effects_without_overlay(), (std::vector<std::string>{"clickable", "hover true"}));
  EXPECT_GE(display.first_time_of("hover true"), 2000);
}

TEST(HoverWatcher, AStillPointerCostsAWakeUpEveryTwoSecondsAwayTwoASecondOverTheNotchAndBlindPollingThirty) {
  const struct {
    const char* name;
    HoverPacing pacing;
    PointerPoint at;
    double max_wakes_per_second;
    double min_wakes_per_second;
    bool raw_motion = true;
  } cases[] = {
      {"event-driven, away", HoverPacing{}, {300, 300}, 0.6, 0.5},
      {"event-driven, over the notch", HoverPacing{}, {756, 20}, 2, 2},
      {"blind poll", HoverPacing::blind_poll(), {300, 300}, 31, 29},
      {"event-driven without raw motion", HoverPacing{}, {300, 300}, 31, 29, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Zone zone;
    SimulatedDisplay display(zone, c.at, {}, 10000, c.raw_motion);
    hover_watcher(display, zone, c.pacing);
    const double per_second = display.wakes / 10.0;
    EXPECT_LE(per_second, c.max_wakes_per_second);
    EXPECT_GE(per_second, c.min_wakes_per_second);
    // The overlay is re-asserted about every 2 s either way.
    std::vector<int> overlays;
    for (const auto& e : display.effects) {
      if (e.what == "overlay") overlays.push_back(e.at_ms);
    }
    ASSERT_GE(overlays.size(), 4u);
    int previous = 0;
    for (int at : overlays) {
      EXPECT_GE(at - previous, 1980);
      EXPECT_LE(at - previous, 2013);
      previous = at;
    }
    EXPECT_LE(10000 - previous, 2013);
  }
}

TEST(HoverWatcher, SamplesAPointerThatStartsMovingAtOnceThenAtMostOncePerPeriod) {
  Zone zone;
  // Still until a timed sample at 1000 ms, then 100 motion events 8 ms apart, then stillness.
  SimulatedDisplay display(zone, {100, 500}, glide(1000, 100, 500, 500, 500, 100), 3000);
  hover_watcher(display, zone);
  std::vector<int> during;
  for (int t : display.sample_times) {
    if (t > 1000 && t <= 1800 + 33) during.push_back(t);
  }
  ASSERT_GE(during.size(), 2u);
  // The first motion is sampled when it happens, though the last sample was only 8 ms before.
  EXPECT_EQ(during.front(), 1008);
  for (std::size_t i = 1; i < during.size(); ++i)
    EXPECT_GE(during[i] - during[i - 1], 33) << "at " << during[i];
  // Steady motion is sampled close to every period, and the final position within one period of the last
  // event.
  EXPECT_GE(during.size(), 800u / 34u);
  EXPECT_GE(during.back(), 1800);
  EXPECT_LE(during.back() - 1800, 33);
}

}  // namespace
}  // namespace ombrel
