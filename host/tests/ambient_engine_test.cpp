// The host's ambient player without a sound device: the mixer's loop and gains sample by sample,
// the engine's fades, generation rule and cache, and the page's commands decoded and applied.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "commands/sound_commands.hpp"
#include "reply_recorder.hpp"
#include "sound/ambient_engine.hpp"

namespace ombrel {
namespace {

// A small rate keeps the seconds of the rules in few samples.
constexpr int kRate = 100;

class FakeDevice final : public AmbientDevice {
 public:
  void change(const std::function<void(AmbientMixer&)>& edit) override { edit(mixer); }
  // Renders `seconds` and answers the samples.
  std::vector<float> play(double seconds) {
    std::vector<float> out(static_cast<std::size_t>(std::llround(seconds * kRate)));
    mixer.render(out.data(), out.size());
    return out;
  }
  AmbientMixer mixer{kRate};
};

class HeldDecoder final : public LoopDecoder {
 public:
  void decode(const std::string& kind, std::function<void(Samples)> done) override {
    asked.push_back(kind);
    pending.push_back(std::move(done));
  }
  // Answers every pending decode with a recording of `seconds` whose sample i is i + 1.
  void finish(double seconds) {
    auto samples = std::make_shared<std::vector<float>>(static_cast<std::size_t>(seconds * kRate));
    std::iota(samples->begin(), samples->end(), 1.0F);
    for (auto& done : pending) done(samples);
    pending.clear();
  }
  std::vector<std::string> asked;
  std::vector<std::function<void(Samples)>> pending;
};

struct Rig {
  FakeDevice device;
  HeldDecoder decoder;
  AmbientEngine engine{device, decoder, [] { return 0.75; }};
};

TEST(GainRamp, ExponentialAndLinearMovesHoldTheLevelReached) {
  GainRamp gain(kGainFloor);
  gain.ramp_to(0, 1, 200, RampShape::exponential);
  EXPECT_DOUBLE_EQ(gain.at(0), kGainFloor);
  EXPECT_NEAR(gain.at(100), std::sqrt(kGainFloor), 1e-12);  // halfway on a log scale
  EXPECT_DOUBLE_EQ(gain.at(200), 1);
  EXPECT_DOUBLE_EQ(gain.at(10'000), 1);

  gain.ramp_to(100, 0.5, 125, RampShape::linear);  // replaces the fade-in where it stood
  EXPECT_NEAR(gain.at(100), 0.01, 1e-12);
  EXPECT_NEAR(gain.at(125), 0.5, 1e-12);
  gain.ramp_to(130, 0, 140, RampShape::exponential);  // never below the floor
  EXPECT_DOUBLE_EQ(gain.at(140), kGainFloor);
}

TEST(AmbientMixer, LoopsFromItsEndBackToItsStartWithoutASampleLostOrRepeated) {
  AmbientMixer mixer(kRate);
  auto samples = std::make_shared<std::vector<float>>(std::vector<float>{10, 11, 12, 13, 14, 15, 16, 17});
  const auto id = mixer.add_ambient(GainRamp(1));
  mixer.attach_loop(id, samples, LoopSpan{.loop_start = 2, .loop_end = 6, .offset = 2}, 0.5);
  // Blocks of uneven sizes, so a wrap falls inside one and at the edge of another.
  std::vector<float> heard;
  for (std::size_t size : {3, 1, 5, 2}) {
    std::vector<float> block(size);
    mixer.render(block.data(), size);
    heard.insert(heard.end(), block.begin(), block.end());
  }
  const std::vector<float> expected{6, 6.5, 7, 7.5, 6, 6.5, 7, 7.5, 6, 6.5, 7};
  EXPECT_EQ(heard, expected);
}

TEST(AmbientEngine, ARecordingFadesInOverTwoSecondsFromItsOneSecondPointThroughItsLoopGain) {
  Rig rig;
  rig.engine.play("rain", 0.35, 0.8);
  ASSERT_EQ(rig.decoder.asked, std::vector<std::string>{"rain"});
  EXPECT_TRUE(rig.device.play(0.5) == std::vector<float>(50, 0.0F));  // silent while it decodes
  rig.decoder.finish(10);
  const auto heard = rig.device.play(2);
  // Sample 100 (the 1 s point, value 101) plays first, at the fade's level 0.5 s into it.
  EXPECT_NEAR(heard[0], 101 * 0.35 * kGainFloor * std::pow(0.8 / kGainFloor, 0.25), 1e-3);
  // Full level at 2 s after the start.
  EXPECT_NEAR(heard[150], (101 + 150) * 0.35 * 0.8, 1e-3);
  // The loop runs from 1 s to the length minus 1 s (sample 899, value 900) and back to 101.
  const auto later = rig.device.play(8);
  // 3 s in, the loop stands at sample 300: sample 899 comes 599 samples later, then 100 again.
  EXPECT_NEAR(later[599], 900 * 0.35 * 0.8, 1e-2);
  EXPECT_NEAR(later[600], 101 * 0.35 * 0.8, 1e-2);
}

TEST(AmbientEngine, AStopFadesOutOverOneAndAHalfSecondsAndReleasesAtOnePointSeven) {
  Rig rig;
  rig.engine.play("noise", 0.12, 1);
  rig.device.play(3);
  rig.engine.stop();
  rig.engine.stop();  // a second stop is harmless
  EXPECT_FALSE(rig.device.mixer.silent());
  rig.device.play(1.69);
  EXPECT_FALSE(rig.device.mixer.silent());
  rig.device.play(0.01);
  EXPECT_TRUE(rig.device.mixer.silent());
}

TEST(AmbientEngine, ANewStartFadesInWhileTheOldOneFadesOutAndOnlyTheOldOneIsReleased) {
  Rig rig;
  rig.engine.play("noise", 0.12, 1);
  rig.device.play(3);
  rig.engine.play("wind", 0.3, 1);
  rig.decoder.finish(10);
  rig.device.play(1.7);
  const auto heard = rig.device.play(1);
  // What is left is wind alone at full level: its sample i + 1 through 0.3.
  EXPECT_NEAR(heard[99], (100 + 170 + 100) * 0.3, 1e-2);
}

TEST(AmbientEngine, ARecordingThatFinishesDecodingAfterAStopNeverPlaysButStaysCached) {
  Rig rig;
  rig.engine.play("rain", 0.35, 1);
  rig.engine.stop();
  rig.decoder.finish(10);
  EXPECT_TRUE(rig.device.play(1.7) == std::vector<float>(170, 0.0F));
  EXPECT_TRUE(rig.device.mixer.silent());

  rig.engine.play("rain", 0.35, 1);  // the same kind again: at once, no decode
  EXPECT_EQ(rig.decoder.asked.size(), 1u);
  EXPECT_NE(rig.device.play(0.1)[0], 0);
  rig.engine.play("fire", 0.4, 1);  // another kind decodes again
  rig.decoder.finish(10);
  rig.engine.play("rain", 0.35, 1);  // and has replaced rain in the cache
  EXPECT_EQ(rig.decoder.asked, (std::vector<std::string>{"rain", "fire", "rain"}));
}

TEST(AmbientEngine, TheVolumeGlidesLinearlyOverAQuarterSecondAndZeroLeavesTheFloor) {
  Rig rig;
  rig.engine.play("noise", 0.12, 1);
  rig.device.play(3);
  const double before = rig.device.mixer.master(1)->at(rig.device.mixer.now());
  rig.engine.set_volume(0.2);
  const std::int64_t now = rig.device.mixer.now();
  EXPECT_NEAR(rig.device.mixer.master(1)->at(now + 10), before + (0.2 - before) * 0.4, 1e-9);
  EXPECT_NEAR(rig.device.mixer.master(1)->at(now + 25), 0.2, 1e-9);
  rig.engine.set_volume(-1);
  EXPECT_NEAR(rig.device.mixer.master(1)->at(now + 100), kGainFloor, 1e-12);
}

TEST(AmbientEngine, TheNoiseIsFourSecondsOfLeakyIntegratedWhiteNoise) {
  const auto noise = leaky_noise(kRate, [] { return 0.75; });  // white 0.5 every time
  ASSERT_EQ(noise.size(), 400u);
  double running = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    running = (running + 0.02 * 0.5) / 1.02;
    EXPECT_FLOAT_EQ(noise[i], static_cast<float>(running * 3.5));
  }
}

// What the command answered: "resolved …" or "rejected …".
std::string dispatch(const CommandRegistry& registry, std::string_view name, const Json& args) {
  ReplyRecorder recorder;
  registry.dispatch(name, args, CommandCall{"main", recorder.reply()});
  return recorder.seen();
}

TEST(SoundCommands, ThePagesCommandsAreDecodedAndApplied) {
  Rig rig;
  CommandRegistry registry;
  add_sound_commands(registry, &rig.engine);
  EXPECT_EQ(dispatch(registry, "play_ambient", Json{{"kind", "wind"}, {"gain", 0.3}, {"volume", 0.5}}),
            "resolved null");
  EXPECT_EQ(rig.decoder.asked, std::vector<std::string>{"wind"});
  EXPECT_EQ(dispatch(registry, "set_ambient_volume", Json{{"volume", 0.25}}), "resolved null");
  rig.decoder.finish(10);
  rig.device.play(3);
  EXPECT_NEAR(rig.device.play(0.01)[0], (101 + 300) * 0.3 * 0.25, 1e-2);
  EXPECT_EQ(dispatch(registry, "stop_ambient", Json::object()), "resolved null");
  rig.device.play(1.7);
  EXPECT_TRUE(rig.device.mixer.silent());

  for (const Json& bad :
       {Json{{"kind", "../rain"}, {"gain", 0.3}, {"volume", 0.5}},
        Json{{"kind", "rain"}, {"gain", 1.5}, {"volume", 0.5}},
        Json{{"kind", "rain"}, {"gain", 0.3}, {"volume", "loud"}}, Json{{"kind", "rain"}}}) {
    EXPECT_TRUE(
        dispatch(registry, "play_ambient", bad).starts_with("rejected invalid args for command play_ambient"))
        << bad.dump();
  }
  EXPECT_EQ(rig.decoder.asked.size(), 1u);
  CommandRegistry without;
  add_sound_commands(without, nullptr);
  EXPECT_EQ(dispatch(without, "play_ambient", Json{{"kind", "rain"}, {"gain", 0.3}, {"volume", 0.5}}),
            "rejected sound output not available");
  EXPECT_EQ(dispatch(without, "stop_ambient", Json::object()), "resolved null");
}

}  // namespace
}  // namespace ombrel
