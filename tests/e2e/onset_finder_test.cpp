#include "tests/e2e/onset_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "tools/alert_chime.h"

namespace tarn::e2e {
namespace {

constexpr size_t kSecond = 44100;

// The countdown's own alert, 0.9 s: a tonal bell chime, which correlates highly with itself
// shifted by a few periods, so each true start has far-reaching side lobes.
const std::vector<double>& Alert() {
  static const std::vector<double> alert = [] {
    std::vector<double> samples;
    for (int16_t sample : alert_chime::RenderChime()) samples.push_back(sample / 32768.0);
    return samples;
  }();
  return alert;
}

// frames of uniform noise of the given peak level, the same on every platform.
std::vector<double> Noise(size_t frames, double level) {
  std::mt19937 generator(12345);
  std::vector<double> noise(frames);
  for (double& value : noise) value = level * (2.0 * generator() / 4294967295.0 - 1.0);
  return noise;
}

void Embed(std::vector<double>& recording, size_t at, double gain) {
  const std::vector<double>& sound = Alert();
  for (size_t i = 0; i < sound.size() && at + i < recording.size(); ++i) {
    recording[at + i] += gain * sound[i];
  }
}

std::vector<Onset> Find(const std::vector<double>& recording, double minLevel = 0.2) {
  return FindOnsets(recording, Alert(), 0.5, minLevel);
}

TEST(OnsetFinder, FindsEachStartAtItsFrameWithItsLevelInNoise) {
  std::vector<double> recording = Noise(4 * kSecond, 0.03);
  const size_t starts[] = {1000, 50001, 101234};
  for (size_t at : starts) Embed(recording, at, 0.6);
  std::vector<Onset> onsets = Find(recording);
  ASSERT_EQ(onsets.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(onsets[i].frame, starts[i]);
    EXPECT_NEAR(onsets[i].gain, 0.6, 0.02);
    EXPECT_GT(onsets[i].correlation, 0.9);
    EXPECT_LE(onsets[i].correlation, 1.0 + 1e-9);
  }
}

TEST(OnsetFinder, SideLobesOfOneStartAreNotStartsOfTheirOwn) {
  std::vector<double> recording(2 * kSecond, 0.0);
  Embed(recording, 5000, 1.0);
  Correlation correlation = Correlate(recording, Alert());
  EXPECT_NEAR(correlation.normalised[5000], 1.0, 1e-9);
  EXPECT_NEAR(correlation.gain[5000], 1.0, 1e-9);
  // About 100 ms later the alert still matches closely.
  auto around100ms = correlation.normalised.begin() + 5000 + kSecond / 10;
  EXPECT_GT(*std::max_element(around100ms - 441, around100ms + 441), 0.5);
  std::vector<Onset> onsets = Find(recording);
  ASSERT_EQ(onsets.size(), 1u);
  EXPECT_EQ(onsets[0].frame, 5000u);
}

TEST(OnsetFinder, StartsATickApartAreTwoAndTwoAtOnceShowDoubleLevel) {
  std::vector<double> apart(2 * kSecond, 0.0);
  Embed(apart, 4000, 1.0);
  Embed(apart, 4000 + 14700, 1.0);  // a third of a second later, overlapping
  std::vector<Onset> onsets = Find(apart);
  ASSERT_EQ(onsets.size(), 2u);
  EXPECT_EQ(onsets[0].frame, 4000u);
  EXPECT_EQ(onsets[1].frame, 18700u);
  for (const Onset& onset : onsets) {
    EXPECT_NEAR(onset.correlation, 1.0, 1e-6);
    EXPECT_NEAR(onset.gain, 1.0, 1e-6);
  }

  std::vector<double> together(2 * kSecond, 0.0);
  Embed(together, 4000, 1.0);
  Embed(together, 4000, 1.0);
  onsets = Find(together);
  ASSERT_EQ(onsets.size(), 1u);
  EXPECT_NEAR(onsets[0].gain, 2.0, 1e-9);
}

TEST(OnsetFinder, CopiesBelowTheLevelFloorAreNoStarts) {
  std::vector<double> recording(2 * kSecond, 0.0);
  Embed(recording, 1000, 1.0);
  Embed(recording, 45000, 0.1);  // scores 1 all the same
  std::vector<Onset> onsets = Find(recording);
  ASSERT_EQ(onsets.size(), 1u);
  EXPECT_EQ(onsets[0].frame, 1000u);
  onsets = Find(recording, 0.0);
  ASSERT_EQ(onsets.size(), 2u);
  EXPECT_EQ(onsets[1].frame, 45000u);
  EXPECT_NEAR(onsets[1].gain, 0.1, 1e-9);
}

TEST(OnsetFinder, AnAlertCutOffByTheEndCountsByThePartInside) {
  std::vector<double> recording(kSecond, 0.0);
  Embed(recording, kSecond - 20000, 0.5);  // 20000 of 39690 frames inside
  std::vector<Onset> onsets = Find(recording);
  ASSERT_EQ(onsets.size(), 1u);
  EXPECT_EQ(onsets[0].frame, kSecond - 20000);
  EXPECT_NEAR(onsets[0].correlation, 1.0, 1e-9);
  EXPECT_NEAR(onsets[0].gain, 0.5, 1e-9);

  // Its first 5 ms hold too little of its energy to score 0.5, and no side lobe stands in.
  std::vector<double> sliver(kSecond, 0.0);
  Embed(sliver, kSecond - 220, 0.5);
  EXPECT_LT(Correlate(sliver, Alert()).score[kSecond - 220], 0.5);
  EXPECT_TRUE(Find(sliver).empty());
}

TEST(OnsetFinder, SilenceNoiseAndEmptyInputsHoldNoStart) {
  EXPECT_TRUE(Find(std::vector<double>(kSecond, 0.0)).empty());
  EXPECT_TRUE(Find(Noise(kSecond, 0.3)).empty());
  EXPECT_TRUE(Find({}).empty());
  EXPECT_TRUE(FindOnsets(Noise(1000, 0.3), {}, 0.5, 0.2).empty());
  // A recording holding only the alert's first 100 frames.
  EXPECT_TRUE(Find(std::vector<double>(Alert().begin(), Alert().begin() + 100)).empty());
}

}  // namespace
}  // namespace tarn::e2e
