// The vector loops for the common cases: 16-bit buffers read at a constant step (a fixed rate,
// with or without a volume ramp) of at most two samples per output frame for mono, one frame for
// stereo. Eight frames are mixed at a time in 16-bit lanes with SSSE3, which the 32-bit build
// checks for at run time.
//
// Sample positions: the step is a whole number of 1/65536 frames, so the low bits of the 32.32
// position below the fraction never change and the fraction f of frame j of a group is
// f0 + j * step modulo 65536. Frame j reads the frames r_j = j * step / 65536 (+1 when its
// fraction wrapped below f0) after the group's first, so one unaligned load of eight samples and
// one byte shuffle give the eight values a, another load one frame further the values b. Mono
// steps above one sample take one such pair of loads per half group, stereo one per half group
// always (four frames fill a load).
//
// Interpolation a + ((b - a) * f >> 16), exactly: when b - a fits 16 bits (checked per group;
// a steeper group takes 32-bit lanes) the signed high product of b - a and f read as a signed
// 16-bit value, plus b - a where f >= 32768, is the same floor.
#include <atomic>

#include "audio/mixer/mix_record.h"

#if defined(__i386__) || defined(__x86_64__)
#include <tmmintrin.h>

namespace sonaflux {

namespace {

#define SONAFLUX_SSSE3 __attribute__((target("ssse3")))

constexpr uint64_t kOneSample = uint64_t{1} << 32;

// The 16-bit value of lane 0 in every lane.
SONAFLUX_SSSE3 inline __m128i broadcast_first(__m128i x) {
  return _mm_shuffle_epi32(_mm_shufflelo_epi16(x, 0), 0);
}

// The 16-bit value of lane 0 in lanes 0-3, that of lane 4 in lanes 4-7.
SONAFLUX_SSSE3 inline __m128i broadcast_halves(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0), 0);
}

// Eight samples from the eight after `first`, chosen by the byte pairs of `shuffle`.
SONAFLUX_SSSE3 inline __m128i gather(const int16_t* first, __m128i shuffle) {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first)), shuffle);
}

// (x * factor) >> 12 taken to 16 bits, per 16-bit lane, as the gains are computed.
SONAFLUX_SSSE3 inline __m128i scale12(__m128i x, int16_t factor) {
  __m128i k = _mm_set1_epi16(factor);
  return _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epi16(x, k), 4),
                      _mm_srli_epi16(_mm_mullo_epi16(x, k), 12));
}

// The interpolation of four lanes from their (a, b) word pairs and zero-extended fractions in
// 32-bit lanes. With f = 2 * f1 + f0 the 33-bit product (b - a) * f >> 16 equals
// ((b - a) * f1 + ((b - a) * f0 >> 1)) >> 15, whose terms fit 32 bits.
SONAFLUX_SSSE3 inline __m128i interpolate_wide(__m128i pairs, __m128i fraction) {
  __m128i half = _mm_srli_epi32(fraction, 1);
  __m128i minusHalf =
      _mm_and_si128(_mm_sub_epi32(_mm_setzero_si128(), half), _mm_set1_epi32(0xFFFF));
  __m128i dHalf = _mm_madd_epi16(pairs, _mm_or_si128(_mm_slli_epi32(half, 16), minusHalf));
  __m128i d = _mm_madd_epi16(pairs, _mm_set1_epi32(0x0001FFFF));  // pairs (-1, +1)
  __m128i odd = _mm_sub_epi32(_mm_setzero_si128(), _mm_and_si128(fraction, _mm_set1_epi32(1)));
  __m128i dOdd = _mm_srai_epi32(_mm_and_si128(d, odd), 1);
  __m128i a = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
  return _mm_add_epi32(a, _mm_srai_epi32(_mm_add_epi32(dHalf, dOdd), 15));
}

// The exact interpolation a + ((b - a) * f >> 16) of eight 16-bit lanes (fractions with their
// top bit flipped). Where every b - a fits 16 bits, in 16-bit lanes; otherwise (steep signals,
// square waves) in 32-bit lanes. The result lies between a and b, so it fits 16 bits.
SONAFLUX_SSSE3 inline __m128i interpolate(__m128i a, __m128i b, __m128i biased) {
  __m128i d = _mm_sub_epi16(b, a);
  __m128i f = _mm_xor_si128(biased, _mm_set1_epi16(static_cast<int16_t>(0x8000)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(d, _mm_subs_epi16(b, a))) == 0xFFFF) {
    __m128i upperHalf = _mm_and_si128(d, _mm_srai_epi16(f, 15));
    return _mm_add_epi16(a, _mm_add_epi16(_mm_mulhi_epi16(d, f), upperHalf));
  }
  __m128i zero = _mm_setzero_si128();
  __m128i low = interpolate_wide(_mm_unpacklo_epi16(a, b), _mm_unpacklo_epi16(f, zero));
  __m128i high = interpolate_wide(_mm_unpackhi_epi16(a, b), _mm_unpackhi_epi16(f, zero));
  return _mm_packs_epi32(low, high);
}

// The fraction of `pos` (16 bits taken from `shift` on) with its top bit flipped, so that a
// signed comparison orders fractions as unsigned values, in every lane.
SONAFLUX_SSSE3 inline __m128i biased_fraction(uint64_t pos, int shift) {
  return _mm_set1_epi16(static_cast<int16_t>((pos >> shift) ^ 0x8000));
}

SONAFLUX_SSSE3 inline void add_to(int32_t* out, __m128i value) {
  __m128i* target = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(target, _mm_add_epi32(_mm_loadu_si128(target), value));
}

// Adds (s * gain) >> 8 for eight frames, left and right interleaved. `gains` holds for frame
// pairs (0 1, 2 3, 4 5, 6 7) the 16-bit words left, 0, right, 0 of each frame.
SONAFLUX_SSSE3 inline void accumulate8(int32_t* out, __m128i sample, const __m128i gains[4]) {
  __m128i low = _mm_unpacklo_epi16(sample, sample), high = _mm_unpackhi_epi16(sample, sample);
  __m128i frames[4] = {_mm_unpacklo_epi32(low, low), _mm_unpackhi_epi32(low, low),
                       _mm_unpacklo_epi32(high, high), _mm_unpackhi_epi32(high, high)};
  for (int k = 0; k < 4; k++) {
    add_to(out + 4 * k, _mm_srai_epi32(_mm_madd_epi16(frames[k], gains[k]), 8));
  }
}

// 16-bit mono. A step of up to one sample reads the eight frames of a group from its first
// sample on; a step of up to two reads frames 4-7 from frame 4's sample on (Wide), so the
// samples of each half stay within eight.
template <bool Wide>
struct mono16 {
  const int16_t* pcm;
  __m128i fractionStep;   // j * step modulo 65536, lane j
  __m128i shuffleBase;    // byte pairs selecting sample j * step / 65536 (Wide: of j mod 4)
  __m128i groupStep;      // 8 * step modulo 65536, every lane
  uint64_t halfAdvance;   // four increments
  uint64_t groupAdvance;  // eight increments
  uint64_t fastEnd;       // groups ending before this position read inside the buffer

  // The biased fractions of the group's eight frames, lane j.
  struct fractions {
    __m128i lanes;
  };

  SONAFLUX_SSSE3 explicit mono16(const block& b) {
    pcm = reinterpret_cast<const int16_t*>(b.buffer->pcm);
    uint32_t step = static_cast<uint32_t>(b.inc >> 16);
    int16_t fraction[8], shuffle[8];
    for (uint32_t j = 0; j < 8; j++) {
      uint32_t sinceBase = (Wide ? j % 4 : j) * step;
      fraction[j] = static_cast<int16_t>(j * step);
      shuffle[j] = static_cast<int16_t>((sinceBase >> 16) * 0x0202 + 0x0100);
    }
    fractionStep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fraction));
    shuffleBase = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle));
    groupStep = _mm_set1_epi16(static_cast<int16_t>(8 * step));
    halfAdvance = 4 * static_cast<uint64_t>(b.inc);
    groupAdvance = 8 * static_cast<uint64_t>(b.inc);
    // The second load of a group reads up to sample r + 8, which must not pass the guard sample.
    fastEnd = b.loopLength >= 8 ? static_cast<uint64_t>(b.loopLength - 7) << 32 : 0;
  }

  SONAFLUX_SSSE3 fractions fractions_at(uint64_t pos) const {
    return {_mm_add_epi16(biased_fraction(pos, 16), fractionStep)};
  }

  SONAFLUX_SSSE3 void advance(fractions& f) const { f.lanes = _mm_add_epi16(f.lanes, groupStep); }

  // Mixes the group at `pos`.
  SONAFLUX_SSSE3 void mix(uint64_t pos, const fractions& f, const __m128i gains[4],
                          int32_t* out) const {
    const int16_t* first = pcm + static_cast<uint32_t>(pos >> 32);
    // A lane's sample is one further when its fraction wrapped below its base frame's.
    __m128i base = Wide ? broadcast_halves(f.lanes) : broadcast_first(f.lanes);
    __m128i wrapped = _mm_cmpgt_epi16(base, f.lanes);
    __m128i shuffle = _mm_add_epi16(shuffleBase, _mm_and_si128(wrapped, _mm_set1_epi16(0x0202)));
    __m128i a, b;
    if constexpr (Wide) {
      // Byte indices with the top bit set select zero: each load fills its own half.
      const int16_t* middle = pcm + static_cast<uint32_t>((pos + halfAdvance) >> 32);
      __m128i lowHalf = _mm_or_si128(shuffle, _mm_set_epi64x(-1, 0));
      __m128i highHalf = _mm_or_si128(shuffle, _mm_set_epi64x(0, -1));
      a = _mm_or_si128(gather(first, lowHalf), gather(middle, highHalf));
      b = _mm_or_si128(gather(first + 1, lowHalf), gather(middle + 1, highHalf));
    } else {
      a = gather(first, shuffle);
      b = gather(first + 1, shuffle);
    }
    accumulate8(out, interpolate(a, b, f.lanes), gains);
  }
};

// 16-bit stereo at a step of up to one frame: each half group of four frames reads its frames
// from its first frame on, left and right in neighbouring lanes as in the accumulator.
struct stereo16 {
  const int16_t* pcm;
  __m128i fractionStep[2];  // j * step modulo 65536 in lanes 2j and 2j + 1, frames 0-3 and 4-7
  __m128i shuffleBase;      // byte pairs selecting frame j * step / 65536, left and right
  __m128i groupStep;        // 8 * step modulo 65536, every lane
  uint64_t halfAdvance;     // four increments
  uint64_t groupAdvance;    // eight increments
  uint64_t fastEnd;         // groups ending before this position read inside the buffer

  struct fractions {
    __m128i halves[2];
  };

  SONAFLUX_SSSE3 explicit stereo16(const block& b) {
    pcm = reinterpret_cast<const int16_t*>(b.buffer->pcm);
    uint32_t step = static_cast<uint32_t>(b.inc >> 17);
    int16_t fraction[16], shuffle[8];
    for (uint32_t j = 0; j < 8; j++) {
      fraction[2 * j] = fraction[2 * j + 1] = static_cast<int16_t>(j * step);
    }
    for (uint32_t j = 0; j < 4; j++) {
      int16_t frame = static_cast<int16_t>((j * step >> 16) * 0x0404);
      shuffle[2 * j] = static_cast<int16_t>(frame + 0x0100);
      shuffle[2 * j + 1] = static_cast<int16_t>(frame + 0x0302);
    }
    fractionStep[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fraction));
    fractionStep[1] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fraction + 8));
    shuffleBase = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle));
    groupStep = _mm_set1_epi16(static_cast<int16_t>(8 * step));
    halfAdvance = 4 * static_cast<uint64_t>(b.inc);
    groupAdvance = 8 * static_cast<uint64_t>(b.inc);
    // The second load of a half group reads up to frame r + 4, which must not pass the guard.
    fastEnd = b.loopLength >= 8 ? static_cast<uint64_t>(b.loopLength - 6) << 32 : 0;
  }

  SONAFLUX_SSSE3 fractions fractions_at(uint64_t pos) const {
    __m128i first = biased_fraction(pos, 17);
    return {{_mm_add_epi16(first, fractionStep[0]), _mm_add_epi16(first, fractionStep[1])}};
  }

  SONAFLUX_SSSE3 void advance(fractions& f) const {
    f.halves[0] = _mm_add_epi16(f.halves[0], groupStep);
    f.halves[1] = _mm_add_epi16(f.halves[1], groupStep);
  }

  // Left and right of four frames from the half group starting at `pos`.
  SONAFLUX_SSSE3 __m128i half(uint64_t pos, __m128i biased) const {
    const int16_t* first = pcm + 2 * static_cast<uint32_t>(pos >> 33);
    __m128i wrapped = _mm_cmpgt_epi16(broadcast_first(biased), biased);
    __m128i shuffle = _mm_add_epi16(shuffleBase, _mm_and_si128(wrapped, _mm_set1_epi16(0x0404)));
    return interpolate(gather(first, shuffle), gather(first + 2, shuffle), biased);
  }

  SONAFLUX_SSSE3 void mix(uint64_t pos, const fractions& f, const __m128i gains[4],
                          int32_t* out) const {
    __m128i low = half(pos, f.halves[0]), high = half(pos + halfAdvance, f.halves[1]);
    // Each 32-bit lane of the accumulator: the side's sample times its gain, >> 8.
    __m128i frames[4] = {_mm_unpacklo_epi16(low, low), _mm_unpackhi_epi16(low, low),
                         _mm_unpacklo_epi16(high, high), _mm_unpackhi_epi16(high, high)};
    for (int k = 0; k < 4; k++) {
      add_to(out + 4 * k, _mm_srai_epi32(_mm_madd_epi16(frames[k], gains[k]), 8));
    }
  }
};

// The gains of eight frames whose volumes × 256 are in `low` (frames 0-3) and `high`, as
// gains_for computes them, arranged for accumulate8.
SONAFLUX_SSSE3 inline void ramp_gains(__m128i low, __m128i high, int16_t pan, int16_t depth,
                                      __m128i gains[4]) {
  __m128i volume = _mm_packs_epi32(_mm_srai_epi32(low, 8), _mm_srai_epi32(high, 8));
  __m128i left = volume, right = volume;
  if (pan > 0) left = scale12(volume, static_cast<int16_t>(4096 - pan));
  if (pan < 0) right = scale12(volume, static_cast<int16_t>(4096 + pan));
  if (depth < 0) right = _mm_sub_epi16(_mm_setzero_si128(), right);
  __m128i zero = _mm_setzero_si128();
  __m128i pairsLow = _mm_unpacklo_epi16(left, right), pairsHigh = _mm_unpackhi_epi16(left, right);
  gains[0] = _mm_unpacklo_epi16(pairsLow, zero);
  gains[1] = _mm_unpackhi_epi16(pairsLow, zero);
  gains[2] = _mm_unpacklo_epi16(pairsHigh, zero);
  gains[3] = _mm_unpackhi_epi16(pairsHigh, zero);
}

// The volumes × 256 of the next eight frames of a ramp.
struct ramp_volumes {
  __m128i low, high, step;
  SONAFLUX_SSSE3 explicit ramp_volumes(const block& b) {
    int32_t v = b.v, dv = b.dv;
    low = _mm_setr_epi32(v, v + dv, v + 2 * dv, v + 3 * dv);
    high = _mm_add_epi32(low, _mm_set1_epi32(4 * dv));
    step = _mm_set1_epi32(8 * dv);
  }
  SONAFLUX_SSSE3 void advance() {
    low = _mm_add_epi32(low, step);
    high = _mm_add_epi32(high, step);
  }
};

template <class Kind, bool Ramp>
SONAFLUX_SSSE3 int32_t vector_loop(block& b, int32_t* out, int32_t frames,
                                   frame_loop_function scalar) {
  const Kind kind(b);
  __m128i gains[4];
  if constexpr (!Ramp) {
    struct gains g = gains_for(static_cast<int16_t>(b.v >> 8), b.pan, b.depth);
    gains[0] = gains[1] = gains[2] = gains[3] =
        _mm_set_epi16(0, g.right, 0, g.left, 0, g.right, 0, g.left);
  }
  uint64_t pos = b.pos, travelled = b.travelled;
  typename Kind::fractions fractions = kind.fractions_at(pos);
  ramp_volumes volumes(b);
  int32_t n = 0;
  while (n < frames) {
    uint64_t next = pos + kind.groupAdvance;
    if (frames - n >= 8 && next < kind.fastEnd) {
      if constexpr (Ramp) {
        ramp_gains(volumes.low, volumes.high, b.pan, b.depth, gains);
        volumes.advance();
        b.v += 8 * b.dv;
      }
      kind.mix(pos, fractions, gains, out + 2 * n);
      pos = next;
      travelled += kind.groupAdvance;
      kind.advance(fractions);
      n += 8;
      continue;
    }
    // The end of the buffer or the last frames of the block: the scalar loop.
    int32_t count = frames - n < 8 ? frames - n : 8;
    b.pos = pos;
    b.travelled = travelled;
    if (scalar(b, out + 2 * n, count)) return 1;
    pos = b.pos;
    travelled = b.travelled;
    fractions = kind.fractions_at(pos);
    if constexpr (Ramp) volumes = ramp_volumes(b);
    n += count;
  }
  b.pos = pos;
  b.travelled = travelled;
  return 0;
}

// Read once at start-up, so that the mixing thread never meets a guarded static.
const bool hasSsse3 = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
std::atomic<bool> vectorLoops{true};  // tests write, the mixing thread reads

}  // namespace

void set_pcm16_vector_loops(bool enabled) { vectorLoops.store(enabled, std::memory_order_relaxed); }

bool pcm16_vector_loop_fits(const block& b) {
  if (!hasSsse3 || !vectorLoops.load(std::memory_order_relaxed)) return false;
  if (b.buffer->bits != 16 || b.dinc != 0 || b.inc < 0) return false;
  // Mono: at most two samples per frame; stereo: at most one frame (two samples).
  return static_cast<uint64_t>(b.inc) <= 2 * kOneSample;
}

int32_t pcm16_vector_loop(block& b, int32_t* out, int32_t frames, frame_loop_function scalar) {
  if (b.buffer->channels == 2) {
    return b.ramp ? vector_loop<stereo16, true>(b, out, frames, scalar)
                  : vector_loop<stereo16, false>(b, out, frames, scalar);
  }
  if (static_cast<uint64_t>(b.inc) > kOneSample) {
    return b.ramp ? vector_loop<mono16<true>, true>(b, out, frames, scalar)
                  : vector_loop<mono16<true>, false>(b, out, frames, scalar);
  }
  return b.ramp ? vector_loop<mono16<false>, true>(b, out, frames, scalar)
                : vector_loop<mono16<false>, false>(b, out, frames, scalar);
}

}  // namespace sonaflux

#else

namespace sonaflux {
void set_pcm16_vector_loops(bool) {}
bool pcm16_vector_loop_fits(const block&) { return false; }
int32_t pcm16_vector_loop(block&, int32_t*, int32_t, frame_loop_function) { return 0; }
}  // namespace sonaflux

#endif
