// Writes the countdown's alert sound (alert_chime.h), mono 16-bit PCM at 44100 Hz, as a RIFF
// WAVE file. Run by the build (a host program, also in the cross build):
//
//   make_alert_wav OUTPUT.wav
//
// The file is written beside OUTPUT and renamed over it, so a failed write (full disk,
// read-only folder) leaves no half file and fails the build with a message.
#include <cstdint>
#include <string>
#include <vector>

#include "alert_chime.h"
#include "tool_output.h"

namespace {

constexpr int kRate = alert_chime::kRate;

std::string WaveFile(const std::vector<int16_t>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  PutLE(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLE(out, 16, 4);         // format chunk size
  PutLE(out, 1, 2);          // PCM
  PutLE(out, 1, 2);          // mono
  PutLE(out, kRate, 4);      // frames per second
  PutLE(out, kRate * 2, 4);  // bytes per second
  PutLE(out, 2, 2);          // bytes per frame
  PutLE(out, 16, 2);         // bits per sample
  out += "data";
  PutLE(out, dataBytes, 4);
  for (int16_t sample : samples) PutLE(out, static_cast<uint16_t>(sample), 2);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  return WriteOutput(argc, argv, "make_alert_wav OUTPUT.wav",
                     [] { return WaveFile(alert_chime::RenderChime()); });
}
