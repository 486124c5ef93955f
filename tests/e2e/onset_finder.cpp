#include "tests/e2e/onset_finder.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>

namespace tarn::e2e {
namespace {

using Complex = std::complex<double>;

// In-place radix-2 FFT; the size is a power of two. inverse leaves the 1/n scaling to the
// caller.
void Fft(std::vector<Complex>& data, bool inverse) {
  const size_t n = data.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const double angle = 2 * std::numbers::pi / static_cast<double>(length) * (inverse ? 1 : -1);
    const Complex unit(std::cos(angle), std::sin(angle));
    for (size_t start = 0; start < n; start += length) {
      Complex twiddle(1);
      for (size_t k = 0; k < length / 2; ++k) {
        Complex even = data[start + k];
        Complex odd = data[start + k + length / 2] * twiddle;
        data[start + k] = even + odd;
        data[start + k + length / 2] = even - odd;
        twiddle *= unit;
      }
    }
  }
}

// raw[k] = sum over i of x[k+i] s[i], x taken as 0 past its end, for every k of x. The FFT
// size covers both lengths, so negative lags wrap to indices past the ones read.
std::vector<double> RawCorrelation(const std::vector<double>& x, const std::vector<double>& s) {
  size_t size = 1;
  while (size < x.size() + s.size()) size <<= 1;
  std::vector<Complex> fx(size), fs(size);
  std::copy(x.begin(), x.end(), fx.begin());
  std::copy(s.begin(), s.end(), fs.begin());
  Fft(fx, false);
  Fft(fs, false);
  for (size_t i = 0; i < size; ++i) fx[i] *= std::conj(fs[i]);
  Fft(fx, true);
  std::vector<double> raw(x.size());
  for (size_t k = 0; k < x.size(); ++k) raw[k] = fx[k].real() / static_cast<double>(size);
  return raw;
}

// prefix[i] = sum of the squares of values[0 .. i).
std::vector<double> SquarePrefix(const std::vector<double>& values) {
  std::vector<double> prefix(values.size() + 1, 0.0);
  for (size_t i = 0; i < values.size(); ++i) prefix[i + 1] = prefix[i] + values[i] * values[i];
  return prefix;
}

}  // namespace

Correlation Correlate(const std::vector<double>& recording, const std::vector<double>& sound) {
  const size_t n = recording.size(), m = sound.size();
  Correlation result{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0),
                     std::vector<double>(n, 0.0)};
  if (n == 0 || m == 0) return result;
  const std::vector<double> raw = RawCorrelation(recording, sound);
  const std::vector<double> recordingEnergy = SquarePrefix(recording);
  const std::vector<double> soundEnergy = SquarePrefix(sound);
  for (size_t k = 0; k < n; ++k) {
    const size_t inside = std::min(m, n - k);
    const double soundPart = soundEnergy[inside];
    const double window = recordingEnergy[k + inside] - recordingEnergy[k];
    // Silence, or rounding noise in a prefix difference: no correlation to speak of.
    if (soundPart <= 0 || window < 1e-6 * soundEnergy[m]) continue;
    result.score[k] = raw[k] / std::sqrt(soundEnergy[m] * window);
    result.normalised[k] = raw[k] / std::sqrt(soundPart * window);
    result.gain[k] = raw[k] / soundPart;
  }
  return result;
}

namespace {

// How many frames of a sound of m frames, placed at frame start, lie inside a recording of n
// frames.
size_t Inside(size_t start, size_t n, size_t m) { return std::min(m, n - start); }

// The normal equations of the least-squares levels at which copies of sound starting at each
// of starts together come closest to recording, as rows [G | b]: G holds how the placed
// copies overlap, b how each matches the recording.
std::vector<std::vector<double>> NormalEquations(const std::vector<double>& recording,
                                                 const std::vector<double>& sound,
                                                 const std::vector<size_t>& starts) {
  const size_t count = starts.size(), n = recording.size(), m = sound.size();
  std::vector<std::vector<double>> rows(count, std::vector<double>(count + 1, 0.0));
  for (size_t i = 0; i < count; ++i) {
    const size_t end = starts[i] + Inside(starts[i], n, m);
    for (size_t t = starts[i]; t < end; ++t) rows[i][count] += recording[t] * sound[t - starts[i]];
    for (size_t j = 0; j < count; ++j) {
      const size_t from = std::max(starts[i], starts[j]);
      const size_t to = std::min(end, starts[j] + Inside(starts[j], n, m));
      for (size_t t = from; t < to; ++t) rows[i][j] += sound[t - starts[i]] * sound[t - starts[j]];
    }
  }
  return rows;
}

// Solves rows [G | b] by Gauss-Jordan elimination with pivoting; an unknown whose column has
// no usable pivot (a copy that adds nothing to the others) is 0.
std::vector<double> Solve(std::vector<std::vector<double>> rows) {
  const size_t count = rows.size();
  std::vector<double> solution(count, 0.0);
  std::vector<bool> solved(count, false);
  for (size_t column = 0; column < count; ++column) {
    size_t pivot = column;
    for (size_t row = column; row < count; ++row) {
      if (std::abs(rows[row][column]) > std::abs(rows[pivot][column])) pivot = row;
    }
    std::swap(rows[pivot], rows[column]);
    if (std::abs(rows[column][column]) <= 1e-12 * std::abs(rows[0][0]) + 1e-300) continue;
    solved[column] = true;
    for (size_t row = 0; row < count; ++row) {
      if (row == column) continue;
      const double factor = rows[row][column] / rows[column][column];
      for (size_t k = column; k <= count; ++k) rows[row][k] -= factor * rows[column][k];
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (solved[i]) solution[i] = rows[i][count] / rows[i][i];
  }
  return solution;
}

// recording minus the copies of sound at starts with their levels.
std::vector<double> Residual(const std::vector<double>& recording, const std::vector<double>& sound,
                             const std::vector<size_t>& starts, const std::vector<double>& levels) {
  std::vector<double> residual = recording;
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t inside = Inside(starts[i], recording.size(), sound.size());
    for (size_t t = 0; t < inside; ++t) residual[starts[i] + t] -= levels[i] * sound[t];
  }
  return residual;
}

// The normalised correlation of sound with window, over the part of the sound inside.
double NormalisedAt(const std::vector<double>& window, const std::vector<double>& sound) {
  double cross = 0, windowEnergy = 0, soundEnergy = 0;
  for (size_t t = 0; t < window.size(); ++t) {
    cross += window[t] * sound[t];
    windowEnergy += window[t] * window[t];
    soundEnergy += sound[t] * sound[t];
  }
  return windowEnergy > 0 && soundEnergy > 0 ? cross / std::sqrt(windowEnergy * soundEnergy) : 0;
}

}  // namespace

namespace {

// The position with the highest score among those where the sound lies at minLevel or more;
// none when no score reaches threshold.
std::optional<size_t> BestPosition(const Correlation& correlation, double threshold,
                                   double minLevel) {
  std::optional<size_t> best;
  for (size_t k = 0; k < correlation.score.size(); ++k) {
    if (correlation.gain[k] >= minLevel && correlation.score[k] >= threshold &&
        (!best || correlation.score[k] > correlation.score[*best])) {
      best = k;
    }
  }
  return best;
}

}  // namespace

std::vector<Onset> FindOnsets(const std::vector<double>& recording,
                              const std::vector<double>& sound, double threshold, double minLevel) {
  std::vector<size_t> starts;
  std::vector<double> levels;
  std::vector<double> residual = recording;
  // Each round adds the best-scoring position and refits every level, which leaves the
  // residual with no correlation at any position found. A position found again (its level
  // could not be fitted) ends the search.
  while (std::optional<size_t> best =
             BestPosition(Correlate(residual, sound), threshold, minLevel)) {
    if (std::find(starts.begin(), starts.end(), *best) != starts.end()) break;
    starts.push_back(*best);
    levels = Solve(NormalEquations(recording, sound, starts));
    residual = Residual(recording, sound, starts, levels);
  }
  std::vector<Onset> onsets;
  for (size_t i = 0; i < starts.size(); ++i) {
    // The recording as it would be with every other start taken out.
    const size_t inside = Inside(starts[i], recording.size(), sound.size());
    std::vector<double> window(residual.begin() + starts[i], residual.begin() + starts[i] + inside);
    for (size_t t = 0; t < inside; ++t) window[t] += levels[i] * sound[t];
    onsets.push_back({starts[i], NormalisedAt(window, sound), levels[i]});
  }
  std::sort(onsets.begin(), onsets.end(),
            [](const Onset& a, const Onset& b) { return a.frame < b.frame; });
  return onsets;
}

}  // namespace tarn::e2e
