// The fast frame loops against the plain reference loop, sample for sample, over many random
// records: rates, volumes, pans, depths, ramps, 8/16 bits, mono/stereo, looping and delays.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "audio/mixer/mix_record.h"
#include "audio/mixer/tests/mixer_fixture.h"

using namespace sonaflux;

namespace {

struct setting {
  int32_t status, rate, rateTarget, delay;
  int16_t volume, volumeTarget, pan, depth;
  uint64_t pos;
};

void prepare(sound& record, audiobuffer* buffer, const setting& s) {
  record.buffer = buffer;
  record.status.store(s.status);
  record.rate.store(s.rate);
  record.rateTarget.store(s.rateTarget);
  record.volume.store(s.volume);
  record.volumeTarget.store(s.volumeTarget);
  record.panTarget.store(s.pan);
  record.depthTarget.store(s.depth);
  record.delay = s.delay;
  record.pos.store(s.pos);
}

// Mixes four blocks of a record made from `s` with both loops and compares samples, positions
// and results; the volume target halves before the third block.
void expect_same_blocks(audiobuffer* buffer, const setting& s, int32_t blockFrames, int trial) {
  sound plain, fast;
  prepare(plain, buffer, s);
  prepare(fast, buffer, s);
  std::vector<int32_t> plainOut(2 * blockFrames), fastOut(2 * blockFrames);
  for (int block = 0; block < 4; block++) {
    if (block == 2) {
      plain.volumeTarget.store(s.volumeTarget / 2);
      fast.volumeTarget.store(s.volumeTarget / 2);
    }
    int32_t plainResult = mix_record_plain(&plain, plainOut.data(), blockFrames);
    int32_t fastResult = mix_record_fast(&fast, fastOut.data(), blockFrames);
    ASSERT_EQ(plainResult, fastResult) << "trial " << trial << " block " << block;
    ASSERT_EQ(plainOut, fastOut) << "trial " << trial << " block " << block;
    ASSERT_EQ(plain.pos.load(), fast.pos.load()) << "trial " << trial;
    ASSERT_EQ(plain.travelled.load(), fast.travelled.load()) << "trial " << trial;
    if (plainResult == 1) break;
  }
  plain.buffer = fast.buffer = nullptr;
}

struct random_source {
  std::mt19937 random;
  int32_t pick(int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  }
  // A volume, pan or depth: often 0 or unity, otherwise spread around them.
  int16_t fixed(int32_t unity, int32_t spread) {
    return static_cast<int16_t>(pick(0, 3) == 0 ? 0 : pick(-spread, spread) + unity * pick(0, 1));
  }
};

// Random records of every kind: rates, volumes, pans, depths, ramps, 8/16 bits, mono/stereo,
// looping and delays, over short buffers of random bytes.
void expect_same_samples_for_any_record() {
  random_source r{std::mt19937(20261211)};
  const int32_t rates[] = {8000, 11025, 22050, 44100, 48000, 96000};
  for (int trial = 0; trial < 3000; trial++) {
    int32_t bits = r.pick(0, 1) ? 16 : 8, channels = r.pick(1, 2), frames = r.pick(1, 60);
    std::vector<uint8_t> data(frames * channels * bits / 8);
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(r.pick(0, 255));
    int32_t loop = r.pick(0, 1);
    audiobuffer* buffer =
        sonaflux_new_buffer(frames, bits, channels, rates[r.pick(0, 5)], data.data(), loop);
    setting s;
    s.status = (loop ? STATUS_LOOPING : STATUS_ONCE) | (r.pick(0, 9) == 0 ? STATUS_HELD : 0);
    s.rate = r.pick(0, 3) == 0 ? 65536 : r.pick(0, 4 * 65536);
    s.rateTarget = r.pick(0, 1) ? s.rate : r.pick(0, 4 * 65536);
    s.volume = r.fixed(4096, 32767);
    s.volumeTarget = r.pick(0, 1) ? s.volume : r.fixed(4096, 8192);
    s.pan = r.fixed(0, 6000);
    s.depth = r.fixed(0, 4096);
    s.delay = r.pick(0, 2) == 0 ? r.pick(0, 400) : 0;
    s.pos = (static_cast<uint64_t>(r.pick(0, frames * channels - 1)) << 32) | r.pick(0, 0x7FFFFFFF);
    expect_same_blocks(buffer, s, r.pick(1, 300), trial);
    sonaflux_release_buffer(buffer);
    if (testing::Test::HasFatalFailure()) return;
  }
}

// 16-bit buffers at a constant step of up to two samples per frame, the case of the vector
// loops: longer buffers of smooth signals (most groups of eight frames stay in 16-bit
// differences), with steep jumps mixed in, near and across the buffer's end, with and without
// volume ramps.
void expect_same_samples_for_pcm16_records() {
  random_source r{std::mt19937(20261213)};
  const int32_t rates[] = {11025, 22050, 44100};
  for (int trial = 0; trial < 2000; trial++) {
    int32_t channels = r.pick(1, 2);
    int32_t frames = r.pick(0, 3) == 0 ? r.pick(1, 24) : r.pick(8, 900);
    int32_t slope = r.pick(0, 2) == 0 ? 40000 : r.pick(1, 3000), jumps = r.pick(0, 40);
    std::vector<int16_t> data(frames * channels);
    int32_t value[2] = {r.pick(-32768, 32767), r.pick(-32768, 32767)};
    for (size_t n = 0; n < data.size(); n++) {
      int32_t& side = value[n % channels];
      side = r.pick(0, jumps) == 0 ? r.pick(-32768, 32767) : side + r.pick(-slope, slope);
      side = std::clamp(side, -32768, 32767);
      data[n] = static_cast<int16_t>(side);
    }
    int32_t loop = r.pick(0, 1), bufferRate = rates[r.pick(0, 2)];
    audiobuffer* buffer = sonaflux_new_buffer(frames, 16, channels, bufferRate, data.data(), loop);
    // Rates whose step is one or two frames exactly, up to one, up to two, or a little more.
    int32_t unitRate = static_cast<int32_t>(int64_t{65536} * 44100 / bufferRate);
    setting s;
    s.status = loop ? STATUS_LOOPING : STATUS_ONCE;
    switch (r.pick(0, 5)) {
      case 0: s.rate = unitRate * r.pick(1, 2); break;
      case 1: s.rate = r.pick(0, unitRate); break;
      case 2: s.rate = r.pick(unitRate, 2 * unitRate); break;
      case 3: s.rate = 2 * unitRate + r.pick(1, 3000); break;
      default: s.rate = r.pick(0, 2 * unitRate);
    }
    s.rateTarget = r.pick(0, 4) ? s.rate : r.pick(0, unitRate);
    s.volume = r.fixed(4096, 32767);
    s.volumeTarget = r.pick(0, 1) ? s.volume : r.fixed(4096, 32767);
    s.pan = r.pick(0, 2) == 0 ? r.fixed(0, 32767) : r.fixed(0, 4096);
    s.depth = r.pick(0, 4) == 0 ? -1 : r.fixed(0, 4096);
    s.delay = r.pick(0, 3) == 0 ? r.pick(0, 300) : 0;
    s.pos = (static_cast<uint64_t>(r.pick(0, frames * channels - 1)) << 32) |
            static_cast<uint32_t>(r.pick(0, 0x7FFFFFFF)) << r.pick(0, 1);
    expect_same_blocks(buffer, s, r.pick(1, 1100), trial);
    sonaflux_release_buffer(buffer);
    if (testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace

TEST(MixerFastPathTest, FastLoopsGiveThePlainLoopsSamples) {
  sonaflux_test::started_library library(4);
  expect_same_samples_for_any_record();
}

TEST(MixerFastPathTest, VectorLoopsGiveThePlainLoopsSamples) {
  sonaflux_test::started_library library(4);
  expect_same_samples_for_pcm16_records();
}

// What a processor without SSSE3 runs: the SSE2 and scalar loops for the same records.
TEST(MixerFastPathTest, LoopsWithoutVectorLoopsGiveThePlainLoopsSamples) {
  sonaflux_test::started_library library(4);
  struct vector_loops_off {
    vector_loops_off() { set_pcm16_vector_loops(false); }
    ~vector_loops_off() { set_pcm16_vector_loops(true); }
  } off;
  expect_same_samples_for_any_record();
  expect_same_samples_for_pcm16_records();
}
