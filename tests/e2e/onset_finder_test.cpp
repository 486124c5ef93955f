#include "tests/e2e/onset_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace tarn::e2e {
namespace {

constexpr double kRate = 44100;

// A short struck-bell tone: tonal, so it correlates highly with itself shifted by a few
// periods, which makes far-reaching side lobes around each true start.
std::vector<double> Bell() {
  std::vector<double> sound(19845);  // 0.45 s
  for (size_t i = 0; i < sound.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    sound[i] = std::exp(-6 * t) * (0.3 * std::sin(2 * std::numbers::pi * 1318.5 * t) +
                                   0.1 * std::sin(2 * std::numbers::pi * 2637 * t));
  }
  return sound;
}

// frames of uniform noise of the given peak level, the same on every platform.
std::vector<double> Noise(size_t frames, double level) {
  std::mt19937 generator(12345);
  std::vector<double> noise(frames);
  for (double& value : noise) value = level * (2.0 * generator() / 4294967295.0 - 1.0);
  return noise;
}

void Embed(std::vector<double>& recording, const std::vector<double>& sound, size_t at,
           double gain) {
  for (size_t i = 0; i < sound.size() && at + i < recording.size(); ++i) {
    recording[at + i] += gain * sound[i];
  }
}

TEST(OnsetFinder, FindsEachStartAtItsFrameWithItsLevelInNoise) {
  const std::vector<double> bell = Bell();
  std::vector<double> recording = Noise(88200, 0.03);
  const size_t starts[] = {1000, 30001, 61234};
  for (size_t at : starts) Embed(recording, bell, at, 0.6);
  std::vector<Onset> onsets = FindOnsets(recording, bell, 0.5, 0.2);
  ASSERT_EQ(onsets.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(onsets[i].frame, starts[i]);
    EXPECT_NEAR(onsets[i].gain, 0.6, 0.02);
    EXPECT_GT(onsets[i].correlation, 0.9);
    EXPECT_LE(onsets[i].correlation, 1.0 + 1e-9);
  }
}

TEST(OnsetFinder, SideLobesOfOneStartAreNotStartsOfTheirOwn) {
  const std::vector<double> bell = Bell();
  std::vector<double> recording(44100, 0.0);
  Embed(recording, bell, 5000, 1.0);
  // 50 ms later the sound still matches closely.
  Correlation correlation = Correlate(recording, bell);
  EXPECT_GT(correlation.normalised[5000 + 2205], 0.5);
  EXPECT_NEAR(correlation.normalised[5000], 1.0, 1e-9);
  EXPECT_NEAR(correlation.gain[5000], 1.0, 1e-9);
  std::vector<Onset> onsets = FindOnsets(recording, bell, 0.5, 0.2);
  ASSERT_EQ(onsets.size(), 1u);
  EXPECT_EQ(onsets[0].frame, 5000u);
}

TEST(OnsetFinder, OverlappingStartsAreTwoAndTwoAtOnceShowDoubleLevel) {
  const std::vector<double> bell = Bell();
  std::vector<double> apart(44100, 0.0);
  Embed(apart, bell, 4000, 1.0);
  Embed(apart, bell, 4000 + 14700, 1.0);  // a third of a second later, overlapping
  std::vector<Onset> onsets = FindOnsets(apart, bell, 0.5, 0.2);
  ASSERT_EQ(onsets.size(), 2u);
  EXPECT_EQ(onsets[0].frame, 4000u);
  EXPECT_EQ(onsets[1].frame, 18700u);
  for (const Onset& onset : onsets) {
    EXPECT_NEAR(onset.correlation, 1.0, 1e-6);
    EXPECT_NEAR(onset.gain, 1.0, 1e-6);
  }

  std::vector<double> together(44100, 0.0);
  Embed(together, bell, 4000, 1.0);
  Embed(together, bell, 4000, 1.0);
  onsets = FindOnsets(together, bell, 0.5, 0.2);
  ASSERT_EQ(onsets.size(), 1u);
  EXPECT_NEAR(onsets[0].gain, 2.0, 1e-9);
}

TEST(OnsetFinder, CopiesBelowTheLevelFloorAreNoStarts) {
  const std::vector<double> bell = Bell();
  std::vector<double> recording(66150, 0.0);
  Embed(recording, bell, 1000, 1.0);
  Embed(recording, bell, 40000, 0.1);  // scores 1 all the same
  std::vector<Onset> onsets = FindOnsets(recording, bell, 0.5, 0.2);
  ASSERT_EQ(onsets.size(), 1u);
  EXPECT_EQ(onsets[0].frame, 1000u);
  onsets = FindOnsets(recording, bell, 0.5, 0.0);
  ASSERT_EQ(onsets.size(), 2u);
  EXPECT_EQ(onsets[1].frame, 40000u);
  EXPECT_NEAR(onsets[1].gain, 0.1, 1e-9);
}

TEST(OnsetFinder, ASoundCutOffByTheEndCountsByThePartInside) {
  const std::vector<double> bell = Bell();
  std::vector<double> recording(20000, 0.0);
  Embed(recording, bell, 20000 - 6000, 0.5);  // 6000 of 19845 frames inside
  std::vector<Onset> onsets = FindOnsets(recording, bell, 0.5, 0.2);
  ASSERT_EQ(onsets.size(), 1u);
  EXPECT_EQ(onsets[0].frame, 14000u);
  EXPECT_NEAR(onsets[0].correlation, 1.0, 1e-9);
  EXPECT_NEAR(onsets[0].gain, 0.5, 1e-9);

  // Its first 5 ms hold too little of its energy to score 0.5, and no side lobe stands in.
  std::vector<double> sliver(20000, 0.0);
  Embed(sliver, bell, 20000 - 220, 0.5);
  EXPECT_LT(Correlate(sliver, bell).score[20000 - 220], 0.5);
  EXPECT_TRUE(FindOnsets(sliver, bell, 0.5, 0.2).empty());
}

TEST(OnsetFinder, SilenceNoiseAndEmptyInputsHoldNoStart) {
  const std::vector<double> bell = Bell();
  EXPECT_TRUE(FindOnsets(std::vector<double>(30000, 0.0), bell, 0.5, 0.2).empty());
  EXPECT_TRUE(FindOnsets(Noise(30000, 0.3), bell, 0.5, 0.2).empty());
  EXPECT_TRUE(FindOnsets({}, bell, 0.5, 0.2).empty());
  EXPECT_TRUE(FindOnsets(Noise(1000, 0.3), {}, 0.5, 0.2).empty());
  // A recording holding only the sound's first 100 frames.
  EXPECT_TRUE(
      FindOnsets(std::vector<double>(bell.begin(), bell.begin() + 100), bell, 0.5, 0.2).empty());
}

}  // namespace
}  // namespace tarn::e2e
