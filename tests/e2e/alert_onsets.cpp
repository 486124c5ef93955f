// Where a sound starts in a recording of what a program played: for the end-to-end tests,
// which record QuarnCountdown's output and look for its alert in it.
//
//   alert_onsets RECORDING.raw SOUND.wav
//
// RECORDING.raw is raw 16-bit little-endian stereo at 44100 frames per second, as the sound
// output writes it; SOUND.wav is read with the product's WAV loader and must be at the same
// rate. Both are taken as mono (the average of the two sides). Prints the lengths of the
// recording and the sound, each stretch of silence of a second or more between the first and
// the last sound, then one line per start of the sound, in order:
//
//   recording_ms=6012.3
//   sound_ms=900.0
//   silence_ms=2010.0 length_ms=1302.5
//   onset_ms=104.5 correlation=1.0000 gain=1.0000
//
// A start is a peak of the normalised cross-correlation of at least 0.5 where the sound lies
// at a quarter of its level or more, found with its side lobes taken out (tests/e2e/
// onset_finder.h); a clean copy of the sound shows correlation and gain 1. Exit code 1 when a file
// cannot be read, 2 on bad arguments.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "tests/e2e/onset_finder.h"

namespace tarn::e2e {
namespace {

constexpr int kRate = 44100;
constexpr double kThreshold = 0.5;
// The program plays its alert at the level of the file; what lies in the recording below a
// quarter of that is no start of it.
constexpr double kMinLevel = 0.25;

double FromS16(uint8_t low, uint8_t high) {
  return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8)) / 32768.0;
}

// The recording as mono samples; false when the file cannot be opened.
bool ReadRecording(const char* path, std::vector<double>& mono) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  uint8_t frame[4];
  while (std::fread(frame, 1, 4, file) == 4) {
    mono.push_back((FromS16(frame[0], frame[1]) + FromS16(frame[2], frame[3])) / 2);
  }
  std::fclose(file);
  return true;
}

// The sound as mono samples, or an empty vector when it cannot be loaded.
std::vector<double> ReadSound(const char* path) {
  InitWavLoader();
  Ref<TSampleBuffer> buffer = LoadSampleBuffer(String(path));
  if (!buffer || buffer->frameCount == 0) return {};
  if (buffer->rate != kRate) {
    std::fprintf(stderr, "alert_onsets: %s plays at %d Hz, not %d\n", path, buffer->rate, kRate);
    return {};
  }
  if (buffer->format != PCM_MONO_S16LE) buffer = buffer->ConvertTo(PCM_MONO_S16LE);
  std::vector<double> mono(static_cast<size_t>(buffer->frameCount));
  for (size_t i = 0; i < mono.size(); ++i)
    mono[i] = FromS16(buffer->pcm[2 * i], buffer->pcm[2 * i + 1]);
  return mono;
}

double Milliseconds(size_t frames) { return static_cast<double>(frames) * 1000.0 / kRate; }

// Prints each stretch of digital silence of a second or more between the recording's first
// and last sound: a sound output that pauses (after an underrun) leaves one.
void PrintLongSilences(const std::vector<double>& recording) {
  size_t first = 0;
  while (first < recording.size() && recording[first] == 0) ++first;
  size_t silentFrom = first;
  for (size_t i = first; i < recording.size(); ++i) {
    if (recording[i] == 0) continue;
    if (i - silentFrom >= kRate) {
      std::printf("silence_ms=%.1f length_ms=%.1f\n", Milliseconds(silentFrom),
                  Milliseconds(i - silentFrom));
    }
    silentFrom = i + 1;
  }
}

int Run(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: alert_onsets RECORDING.raw SOUND.wav\n");
    return 2;
  }
  std::vector<double> recording;
  if (!ReadRecording(argv[1], recording)) {
    std::fprintf(stderr, "alert_onsets: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<double> sound = ReadSound(argv[2]);
  if (sound.empty()) {
    std::fprintf(stderr, "alert_onsets: no sound in %s\n", argv[2]);
    return 1;
  }
  std::printf("recording_ms=%.1f\nsound_ms=%.1f\n", Milliseconds(recording.size()),
              Milliseconds(sound.size()));
  PrintLongSilences(recording);
  for (const Onset& onset : FindOnsets(recording, sound, kThreshold, kMinLevel)) {
    std::printf("onset_ms=%.1f correlation=%.4f gain=%.4f\n", Milliseconds(onset.frame),
                onset.correlation, onset.gain);
  }
  return 0;
}

}  // namespace
}  // namespace tarn::e2e

int main(int argc, char** argv) {
  try {
    return tarn::e2e::Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "alert_onsets: %s\n", error.what());
    return 1;
  }
}
