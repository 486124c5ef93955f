// Finds where a known sound starts in a recording: the normalised cross-correlation of the
// recording with the sound, computed through an FFT, and its peaks above a threshold.
//
// Built for the end-to-end tests, which record what the program plays and look for its alert
// in it. A tonal sound correlates highly with itself shifted by a few periods, so the side
// lobes around a true start reach far: a bell of 0.9 s still scores 0.5 at a shift of 200 ms.
// The peaks are therefore taken one at a time, strongest first, and each found start is
// subtracted from the recording (at its own level) before the next is looked for: its side
// lobes go with it, and a start that overlaps another is still found. A sound cut off by
// the end of the recording scores by the part of its energy that is inside. Portable; no
// threads.
#pragma once

#include <cstddef>
#include <vector>

namespace tarn::e2e {

struct Onset {
  size_t frame = 0;        // where the sound starts in the recording
  double correlation = 0;  // normalised cross-correlation there, at most 1 (1: a clean copy)
  double gain = 0;         // least-squares level of the sound there (1: as loud as given)
};

// The correlation at every position k of the recording, x taken as silent past its end:
// c[k] = sum x[k+i] s[i]. Each is 0 where the recording's window is silent (less than a
// millionth of the sound's energy).
struct Correlation {
  std::vector<double> score;       // c[k] / (|s| |x window|): what the peaks are picked by
  std::vector<double> normalised;  // c[k] / (|s part inside| |x window|): 1 for a clean copy
  std::vector<double> gain;        // c[k] / |s part inside|^2: the copy's least-squares level
};
Correlation Correlate(const std::vector<double>& recording, const std::vector<double>& sound);

// The starts of sound in recording, in order of their frames. Each round takes the position
// with the highest score that reaches threshold, among those where the sound lies at a level
// of at least minLevel; then the levels of all starts found are fitted together (least
// squares) and taken out of the recording before the next round. The level floor keeps out
// what an imperfect fit of starts that nearly coincide leaves behind: a faint copy of the
// sound scores as high as a loud one. A start's correlation (normalised) and gain are those
// of the recording with every other start taken out.
std::vector<Onset> FindOnsets(const std::vector<double>& recording,
                              const std::vector<double>& sound, double threshold, double minLevel);

}  // namespace tarn::e2e
