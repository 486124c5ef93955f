// What both output devices share: the one format they play (PCM, 2 channels, 44100 frames per
// second, 16 bits) and the mark of the entry points Windows calls on its own threads.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include "audio/mixer/sonaflux.h"

namespace sonaflux {

// Windows starts threads and timer callbacks with a stack aligned to 4 bytes only, while the
// 32-bit compiler assumes 16 and keeps SSE values on the stack with aligned moves: the mixing
// that such an entry point runs would fault. The entry point realigns the stack first.
#if defined(__i386__)
#define SONAFLUX_CALLBACK_ENTRY __attribute__((force_align_arg_pointer))
#else
#define SONAFLUX_CALLBACK_ENTRY
#endif

inline WAVEFORMATEX output_format() {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = kOutputRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = kOutputRate * 4;
  return format;
}

}  // namespace sonaflux
