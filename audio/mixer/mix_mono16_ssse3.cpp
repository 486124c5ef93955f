// The vector loop for the common case: a 16-bit mono buffer read at a constant step of at most
// two samples per output frame (a fixed rate, with or without a volume ramp). Eight frames are
// mixed at a time in 16-bit lanes with SSSE3, which the 32-bit build checks for at run time.
//
// Sample positions: the step is a whole number of 1/65536 samples, so the low 16 bits of the
// 32.32 position never change and the fraction f of frame j of a group is f0 + j * step modulo
// 65536. Frame j reads its samples r_j = j * step / 65536 (+1 when its fraction wrapped below
// f0) after the group's first, so one unaligned load of eight samples and one byte shuffle give
// the eight values a, another load one sample further the eight values b (for steps above one
// sample, one such pair of loads per half group).
//
// Interpolation a + ((b - a) * f >> 16), exactly: when b - a fits 16 bits (checked per group;
// a steeper group goes to the scalar loop) the signed high product of b - a and f read as a
// signed 16-bit value, plus b - a where f >= 32768, is the same floor.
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

// Per-record constants of the group loop. A step of up to one sample reads the eight frames
// from the group's first sample on; a step of up to two reads frames 4-7 from frame 4's sample
// on (the wide loop), so the samples of each half stay within eight.
struct group_constants {
  __m128i fractionStep;   // j * step modulo 65536, lane j
  __m128i shuffleBase;    // byte pairs selecting sample j * step / 65536 (wide: of j mod 4)
  __m128i groupStep;      // 8 * step modulo 65536, every lane
  uint64_t halfAdvance;   // four increments
  uint64_t groupAdvance;  // eight increments
  uint64_t fastEnd;       // groups ending before this position read inside the buffer
};

SONAFLUX_SSSE3 group_constants constants_for(const block& b, bool wide) {
  uint32_t step = static_cast<uint32_t>(b.inc >> 16);
  int16_t fraction[8], shuffle[8];
  for (uint32_t j = 0; j < 8; j++) {
    uint32_t sinceBase = (wide ? j % 4 : j) * step;
    fraction[j] = static_cast<int16_t>(j * step);
    shuffle[j] = static_cast<int16_t>((sinceBase >> 16) * 0x0202 + 0x0100);
  }
  group_constants c;
  c.halfAdvance = 4 * static_cast<uint64_t>(b.inc);
  c.fractionStep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fraction));
  c.shuffleBase = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle));
  c.groupStep = _mm_set1_epi16(static_cast<int16_t>(8 * step));
  c.groupAdvance = 8 * static_cast<uint64_t>(b.inc);
  // The second load of a group reads up to sample r + 8, which must not pass the guard sample.
  c.fastEnd = b.loopLength >= 8 ? static_cast<uint64_t>(b.loopLength - 7) << 32 : 0;
  return c;
}

// The fractions of the eight frames from `pos`, each with its top bit flipped so that a signed
// comparison orders them as unsigned values.
SONAFLUX_SSSE3 inline __m128i biased_fractions(uint64_t pos, const group_constants& c) {
  int16_t first = static_cast<int16_t>((pos >> 16) ^ 0x8000);
  return _mm_add_epi16(_mm_set1_epi16(first), c.fractionStep);
}

// The eight interpolated samples of the group at `pos`, or false when some b - a does not fit
// 16 bits.
template <bool Wide>
SONAFLUX_SSSE3 inline bool interpolate8(const int16_t* pcm, uint64_t pos, __m128i biased,
                                        const group_constants& c, __m128i& sample) {
  const int16_t* first = pcm + static_cast<uint32_t>(pos >> 32);
  // A lane's sample is one further when its fraction wrapped below its base frame's.
  __m128i base = Wide ? broadcast_halves(biased) : broadcast_first(biased);
  __m128i wrapped = _mm_cmpgt_epi16(base, biased);
  __m128i shuffle = _mm_add_epi16(c.shuffleBase, _mm_and_si128(wrapped, _mm_set1_epi16(0x0202)));
  __m128i a, b;
  if constexpr (Wide) {
    // Byte indices with the top bit set select zero: each load fills its own half.
    const int16_t* middle = pcm + static_cast<uint32_t>((pos + c.halfAdvance) >> 32);
    __m128i lowHalf = _mm_or_si128(shuffle, _mm_set_epi64x(-1, 0));
    __m128i highHalf = _mm_or_si128(shuffle, _mm_set_epi64x(0, -1));
    a = _mm_or_si128(gather(first, lowHalf), gather(middle, highHalf));
    b = _mm_or_si128(gather(first + 1, lowHalf), gather(middle + 1, highHalf));
  } else {
    a = gather(first, shuffle);
    b = gather(first + 1, shuffle);
  }
  __m128i d = _mm_sub_epi16(b, a);
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(d, _mm_subs_epi16(b, a))) != 0xFFFF) return false;
  __m128i f = _mm_xor_si128(biased, _mm_set1_epi16(static_cast<int16_t>(0x8000)));
  __m128i upperHalf = _mm_and_si128(d, _mm_srai_epi16(f, 15));
  sample = _mm_add_epi16(a, _mm_add_epi16(_mm_mulhi_epi16(d, f), upperHalf));
  return true;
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

template <bool Ramp, bool Wide>
SONAFLUX_SSSE3 int32_t mono16_loop(block& b, int32_t* out, int32_t frames,
                                   frame_loop_function scalar) {
  const int16_t* pcm = reinterpret_cast<const int16_t*>(b.buffer->pcm);
  const group_constants c = constants_for(b, Wide);
  __m128i gains[4];
  if constexpr (!Ramp) {
    struct gains g = gains_for(static_cast<int16_t>(b.v >> 8), b.pan, b.depth);
    gains[0] = gains[1] = gains[2] = gains[3] =
        _mm_set_epi16(0, g.right, 0, g.left, 0, g.right, 0, g.left);
  }
  uint64_t pos = b.pos, travelled = b.travelled;
  __m128i biased = biased_fractions(pos, c);
  ramp_volumes volumes(b);
  int32_t n = 0;
  while (n < frames) {
    uint64_t next = pos + c.groupAdvance;
    __m128i sample;
    if (frames - n >= 8 && next < c.fastEnd && interpolate8<Wide>(pcm, pos, biased, c, sample)) {
      if constexpr (Ramp) {
        ramp_gains(volumes.low, volumes.high, b.pan, b.depth, gains);
        volumes.advance();
        b.v += 8 * b.dv;
      }
      accumulate8(out + 2 * n, sample, gains);
      pos = next;
      travelled += c.groupAdvance;
      biased = _mm_add_epi16(biased, c.groupStep);
      n += 8;
      continue;
    }
    // The end of the buffer, a steep group or the last frames of the block: the scalar loop.
    int32_t count = frames - n < 8 ? frames - n : 8;
    b.pos = pos;
    b.travelled = travelled;
    if (scalar(b, out + 2 * n, count)) return 1;
    pos = b.pos;
    travelled = b.travelled;
    biased = biased_fractions(pos, c);
    if constexpr (Ramp) volumes = ramp_volumes(b);
    n += count;
  }
  b.pos = pos;
  b.travelled = travelled;
  return 0;
}

// Read once at start-up, so that the mixing thread never meets a guarded static.
const bool hasSsse3 = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));

}  // namespace

bool mono16_vector_loop_fits(const block& b) {
  return hasSsse3 && b.buffer->bits == 16 && b.buffer->channels == 1 && b.dinc == 0 && b.inc >= 0 &&
         static_cast<uint64_t>(b.inc) <= 2 * kOneSample;
}

int32_t mono16_vector_loop(block& b, int32_t* out, int32_t frames, frame_loop_function scalar) {
  if (static_cast<uint64_t>(b.inc) > kOneSample) {
    return b.ramp ? mono16_loop<true, true>(b, out, frames, scalar)
                  : mono16_loop<false, true>(b, out, frames, scalar);
  }
  return b.ramp ? mono16_loop<true, false>(b, out, frames, scalar)
                : mono16_loop<false, false>(b, out, frames, scalar);
}

}  // namespace sonaflux

#else

namespace sonaflux {
bool mono16_vector_loop_fits(const block&) { return false; }
int32_t mono16_vector_loop(block&, int32_t*, int32_t, frame_loop_function) { return 0; }
}  // namespace sonaflux

#endif
