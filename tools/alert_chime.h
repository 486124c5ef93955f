// The countdown's alert sound: a short two-note bell chime, mono 16-bit samples at 44100 Hz.
// Rendered by make_alert_wav into alert.wav; the end-to-end tests' sound tools test against
// the same samples.
//
// Each note is a struck bell: a few inharmonic partials, each decaying exponentially, the
// higher ones faster, with a 4 ms attack so the start does not click. The whole chime lasts
// 0.9 s, a little under the second after which the program may start it again, and fades to
// silence at its end.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace alert_chime {

inline constexpr int kRate = 44100;
inline constexpr double kSeconds = 0.9;
inline constexpr double kPi = 3.14159265358979323846;

struct Partial {
  double ratio;      // frequency as a multiple of the note's
  double amplitude;  // relative to the fundamental
  double decay;      // per second
};

// A bell's partials, close to those of a small tuned bell.
inline constexpr Partial kBell[] = {
    {1.0, 1.0, 4.0}, {2.0, 0.35, 6.0}, {2.76, 0.2, 9.0}, {5.4, 0.08, 14.0}};

struct Note {
  double start;      // seconds
  double frequency;  // Hz
  double loudness;
};

// E6 then C6: a falling major third, the classic "ding-dong".
inline constexpr Note kNotes[] = {{0.0, 1318.51, 0.55}, {0.22, 1046.50, 0.6}};

inline double BellAt(const Note& note, double t) {
  double local = t - note.start;
  if (local < 0) return 0;
  double attack = std::fmin(1.0, local / 0.004);
  double value = 0;
  for (const Partial& partial : kBell) {
    value += partial.amplitude * std::exp(-partial.decay * local) *
             std::sin(2 * kPi * note.frequency * partial.ratio * local);
  }
  return note.loudness * attack * value;
}

inline std::vector<int16_t> RenderChime() {
  const int frames = static_cast<int>(kRate * kSeconds);
  const int fadeFrames = kRate / 20;  // the last 50 ms fade to silence
  std::vector<int16_t> samples(frames);
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / kRate;
    double value = 0;
    for (const Note& note : kNotes) value += BellAt(note, t);
    if (i >= frames - fadeFrames) value *= static_cast<double>(frames - 1 - i) / fadeFrames;
    value = std::fmax(-1.0, std::fmin(1.0, value * 0.5));
    samples[i] = static_cast<int16_t>(std::lround(value * 32767));
  }
  return samples;
}

}  // namespace alert_chime
