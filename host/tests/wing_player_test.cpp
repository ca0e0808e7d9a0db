/*
 * Drives the player with a made-up clock and compares what it shows as short strings. A timeline
 * carries separate tracks of timed keys for companion, countdown and hint; load picks the keys
 * that hold at the given time, next_step names the next moment of interest and advance moves there
 * and reports what changed. Besides the keys, the player has one more step, 5000 ms before the
 * timeline ends, at which it asks for a new timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notch/wing_player.hpp"

namespace ombrel {
namespace {

// A fixed wall-clock origin in milliseconds. The helpers take offsets from it, so the tests can
// speak of +400 instead of full timestamps.
constexpr WallMs kStart = 1700000000000;

WingKey<WingCompanion> pose(WallMs at, std::string body, double dx = 0) {
  WingCompanion picture;
  picture.body = std::move(body);
  picture.dx = dx;
  return {kStart + at, picture};
}

WingKey<WingCountdown> text(WallMs at, std::string shown) {
  WingCountdown countdown;
  countdown.text = std::move(shown);
  return {kStart + at, countdown};
}

// ends_at is an offset like the key times. The shape is the same on every call, so loading a
// second timeline reports a layout change only if a test alters the shape itself.
WingTimeline timeline(std::vector<WingKey<WingCompanion>> companion,
                      std::vector<WingKey<WingCountdown>> countdown, WallMs ends_at) {
  WingTimeline t;
  t.shape = WingRect{0, 0, 254, 38};
  t.radius = 12;
  t.ends_at = kStart + ends_at;
  t.companion = std::move(companion);
  t.countdown = std::move(countdown);
  return t;
}

// Joins the parts present with single spaces, such as "body 2 24:58" for a companion moved by 2
// and its countdown. Offsets are cut to whole numbers, so a fraction would not show.
std::string shown(const WingPlayer& player) {
  const auto scene = player.scene();
  if (!scene) return "nothing";
  std::string out;
  if (scene->companion)
    out += scene->companion->body + " " + std::to_string(static_cast<int>(scene->companion->dx));
  if (scene->countdown) out += (out.empty() ? "" : " ") + scene->countdown->text;
  if (scene->hint)
    out += (out.empty() ? "hint " : " hint ") + std::to_string(static_cast<int>(scene->hint->dy));
  return out;
}

// Names the changed parts in a fixed order without the trailing space, and gives "-" when there is
// nothing to repaint.
std::string changed(WingPlayer::Change c) {
  std::string out;
  if (c.layout) out += "layout ";
  if (c.companion) out += "companion ";
  if (c.countdown) out += "countdown ";
  if (c.hint) out += "hint ";
  return out.empty() ? "-" : out.substr(0, out.size() - 1);
}

// Runs the player as the shell does: a fake clock jumps to each step it asks for, and every step is noted
// with what it showed, what changed, and whether it asked for the next horizon.
std::vector<std::string> play_until(WingPlayer& player, WallMs until) {
  std::vector<std::string> steps;
  while (const auto next = player.next_step()) {
    // A step past the limit is left untaken, so a later call or next_step still finds it.
    if (*next > kStart + until) break;
    const auto change = player.advance(*next);
    // Asked at every step, after advancing, so the note shows at which one the request falls due
    // and that it is not repeated at the next.
    const bool refill = player.take_refill(*next);
    steps.push_back("+" + std::to_string(*next - kStart) + " " + changed(change) + " " + shown(player) +
                    (refill ? " refill" : ""));
  }
  return steps;
}

TEST(WingPlayer, StepsFromKeyToKeyAndAsksForMoreBeforeTheHorizon) {
  WingPlayer player;
  // Loaded 100 ms late, so the keys at 0 already hold and the first step is +400. The end at 10000
  // puts the request at +5000, a step on which no key falls.
  EXPECT_EQ(changed(player.load(timeline({pose(0, "body"), pose(2600, "bodyEarUp"), pose(2780, "body", 2),
                                          pose(2863, "body", 2)},
                                         {text(0, "25:00"), text(400, "24:59"), text(1400, "24:58")}, 10000),
                                kStart + 100)),
            "layout");
  EXPECT_EQ(shown(player), "body 0 25:00");
  const std::vector<std::string> expected = {
      "+400 countdown body 0 24:59",
      "+1400 countdown body 0 24:58",
      "+2600 companion bodyEarUp 0 24:58",
      "+2780 companion body 2 24:58",
      // The same picture again is no change: nothing to repaint.
      "+2863 - body 2 24:58",
      "+5000 - body 2 24:58 refill",
  };
  EXPECT_EQ(play_until(player, 100000), expected);
  // Past its last key and its request the timeline has nothing to do; it holds what it showed.
  EXPECT_EQ(player.next_step(), std::nullopt);
  // Even beyond the end at +10000 the last picture stays, so a late new timeline leaves no gap on
  // screen.
  EXPECT_EQ(changed(player.advance(kStart + 20000)), "-");
  EXPECT_EQ(shown(player), "body 2 24:58");
}

TEST(WingPlayer, ANewHorizonTakesOverFromNow) {
  WingPlayer player;
  // The end at 8000 puts the request at +3000, the same moment as the second key, so a single step
  // does both.
  player.load(timeline({pose(0, "body"), pose(3000, "bodyEarUp")}, {}, 8000), kStart);
  EXPECT_EQ(play_until(player, 3000), (std::vector<std::string>{"+3000 companion bodyEarUp 0 refill"}));

  // The page's next horizon repeats the key that holds now: nothing to repaint, and the next request
  // waits for the new end.
  EXPECT_EQ(
      changed(player.load(timeline({pose(3000, "bodyEarUp"), pose(9000, "body")}, {}, 68000), kStart + 3500)),
      "-");
  // The key at 3000 is already in the past at +3500, so the next step is the one at 9000. The new
  // end at 68000 moves the request to +63000.
  EXPECT_EQ(player.next_step(), kStart + 9000);
  EXPECT_EQ(play_until(player, 70000),
            (std::vector<std::string>{"+9000 companion body 0", "+63000 - body 0 refill"}));

  // A different picture now, or a new shape, is repainted at once.
  EXPECT_EQ(changed(player.load(timeline({pose(0, "bodyStepLeft")}, {}, 80000), kStart + 64000)),
            "companion");
  // The same picture in a wider shape, 270 instead of 254, so the layout is the sole change
  // reported.
  WingTimeline moved = timeline({pose(0, "bodyStepLeft")}, {}, 80000);
  moved.shape.width = 270;
  EXPECT_EQ(changed(player.load(moved, kStart + 64000)), "layout");

  // Stopping clears the scene and leaves no step pending, unlike running out of keys, where the
  // last picture remains.
  player.stop();
  EXPECT_FALSE(player.playing());
  EXPECT_EQ(shown(player), "nothing");
  EXPECT_EQ(player.next_step(), std::nullopt);
}

TEST(WingPlayer, TheHintBobsOnATrackOfItsOwn) {
  WingHint look;
  look.text = "CLICK";
  // Copies the look for each key and changes its height alone, so the steps differ in nothing but
  // dy.
  const auto bob = [&look](WallMs at, double dy) {
    WingHint moved = look;
    moved.dy = dy;
    return WingKey<WingHint>{kStart + at, moved};
  };
  WingTimeline t = timeline({pose(0, "body")}, {}, 60000);
  // The companion has no key after 0, so every step up to +1400 comes from this track and reports
  // the hint alone. The request would fall at +55000, outside the range played.
  t.hint = {bob(0, 0), bob(380, 1), bob(620, 2), bob(1000, 3), bob(1380, 2)};
  WingPlayer player;
  player.load(t, kStart);
  EXPECT_EQ(shown(player), "body 0 hint 0");
  EXPECT_EQ(play_until(player, 1400),
            (std::vector<std::string>{"+380 hint body 0 hint 1", "+620 hint body 0 hint 2",
                                      "+1000 hint body 0 hint 3", "+1380 hint body 0 hint 2"}));
}

TEST(WingPlayer, LoadingStartsAtTheKeyThatHoldsNow) {
  // Each track separately takes its last key at or before now: at 2999 the countdown is on its key
  // from 2000 while the companion is still on the one from 0. Before all keys, at -500, the first
  // of each is shown.
  const struct {
    const char* name;
    WallMs now;
    const char* shows;
  } cases[] = {
      {"before the first key: the first", -500, "body 0 25:00"},
      {"on a key", 1000, "body 0 24:59"},
      {"between keys", 2999, "body 0 24:58"},
      {"past the last", 9000, "bodyEarUp 0 24:57"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player for each case, so what is shown comes from this load and not from an earlier
    // position.
    WingPlayer player;
    player.load(
        timeline({pose(0, "body"), pose(3000, "bodyEarUp")},
                 {text(0, "25:00"), text(1000, "24:59"), text(2000, "24:58"), text(3000, "24:57")}, 60000),
        kStart + c.now);
    EXPECT_EQ(shown(player), c.shows);
  }
}

}  // namespace
}  // namespace ombrel
