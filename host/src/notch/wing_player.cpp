/*
 * Plays a timeline of three independent tracks, keeping for each the index of the key in force.
 * Loading a timeline places the indexes, advancing moves them and reports which pictures changed,
 * and the scene is read from them. The caller passes in the time and learns from next_step when
 * something is next due, including the moment to ask for more timeline.
 */
#include "notch/wing_player.hpp"

#include <algorithm>
#include <utility>

namespace ombrel {

template <typename T>
std::size_t WingPlayer::index_at(const std::vector<WingKey<T>>& track, WallMs now) {
  // The first key after `now`, less one: the key that holds at `now`, or the first while none has begun.
  const auto after = std::upper_bound(track.begin(), track.end(), now,
                                      [](WallMs t, const WingKey<T>& key) { return t < key.at; });
  // With keys at 100, 200 and 300 and now at 250, the search stops at index 2, so key 1 holds.
  const auto index = static_cast<std::size_t>(after - track.begin());
  return index == 0 ? 0 : index - 1;
}

template <typename T>
bool WingPlayer::step(const std::vector<WingKey<T>>& track, std::size_t& index, WallMs now) {
  // Searched afresh rather than stepped, so a late call skips passed keys and a clock set back
  // still finds its key. An empty track gives 0, equal to its stored index, so no element is read
  // below.
  const std::size_t next = index_at(track, now);
  // Neighbouring keys may hold the same picture: only a different one is a change worth a repaint.
  const bool changed = next != index && track[next].value != track[index].value;
  index = next;
  return changed;
}

WingPlayer::Change WingPlayer::load(WingTimeline timeline, WallMs now) {
  const bool same_layout =
      timeline_ && timeline_->shape == timeline.shape && timeline_->radius == timeline.radius;
  // Taken before the timeline is replaced, because the scene reads the old tracks through the old
  // indexes.
  const std::optional<WingScene> before = scene();
  timeline_ = std::move(timeline);
  companion_ = index_at(timeline_->companion, now);
  countdown_ = index_at(timeline_->countdown, now);
  hint_ = index_at(timeline_->hint, now);
  refill_asked_ = false;
  const std::optional<WingScene> after = scene();
  if (!same_layout) return Change{.layout = true};
  // Both scenes exist here: the same layout implies that a timeline was already loaded.
  return Change{.companion = before->companion != after->companion,
                .countdown = before->countdown != after->countdown,
                .hint = before->hint != after->hint};
}

void WingPlayer::stop() {
  timeline_.reset();
  companion_ = 0;
  countdown_ = 0;
  hint_ = 0;
  refill_asked_ = false;
}

WingPlayer::Change WingPlayer::advance(WallMs now) {
  if (!timeline_) return {};
  return Change{.companion = step(timeline_->companion, companion_, now),
                .countdown = step(timeline_->countdown, countdown_, now),
                .hint = step(timeline_->hint, hint_, now)};
}

std::optional<WingScene> WingPlayer::scene() const {
  if (!timeline_) return std::nullopt;
  WingScene scene;
  scene.shape = timeline_->shape;
  scene.radius = timeline_->radius;
  // An empty track has no key to read, so its part keeps the scene's default value.
  if (!timeline_->companion.empty()) scene.companion = timeline_->companion[companion_].value;
  if (!timeline_->countdown.empty()) scene.countdown = timeline_->countdown[countdown_].value;
  if (!timeline_->hint.empty()) scene.hint = timeline_->hint[hint_].value;
  return scene;
}

std::optional<WallMs> WingPlayer::next_step() const {
  if (!timeline_) return std::nullopt;
  std::optional<WallMs> next;
  const auto consider = [&next](WallMs at) { next = next ? std::min(*next, at) : at; };
  if (companion_ + 1 < timeline_->companion.size()) consider(timeline_->companion[companion_ + 1].at);
  if (countdown_ + 1 < timeline_->countdown.size()) consider(timeline_->countdown[countdown_ + 1].at);
  if (hint_ + 1 < timeline_->hint.size()) consider(timeline_->hint[hint_ + 1].at);
  // Once the refill is asked for, its time drops out; otherwise a past moment would stay the
  // earliest step until the next load.
  if (!refill_asked_) consider(timeline_->ends_at - kRefillLeadMs);
  return next;
}

// Answers true once per loaded timeline, from the lead time before its end onwards; load and stop
// arm it again.
bool WingPlayer::take_refill(WallMs now) {
  if (!timeline_ || refill_asked_ || now < timeline_->ends_at - kRefillLeadMs) return false;
  refill_asked_ = true;
  return true;
}

}  // namespace ombrel
