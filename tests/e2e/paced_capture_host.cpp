// Copies what a program plays under Wine from a named pipe to a file, at the pace of a sound
// card: 176400 bytes (one second of 16-bit stereo at 44100 Hz) per second. Linux only; run by
// scripts/e2e.sh on the build machine:
//
//   paced_capture PIPE OUTPUT
//
// ALSA's "null" device takes data as fast as it comes, so Wine, which writes whatever the
// device reports free, plays through it several times faster than real time; a recording of
// that shows sounds spaced by a fraction of their real spacing. With ALSA's file plugin
// writing into PIPE instead of a file, this reader sets the pace: Wine's writes wait until the
// reader has taken the bytes due by now.
//
// The pipe is made here and kept as small as Linux allows (one page, about 23 ms of sound)
// before any writer comes: a larger one would take a burst at the start, which Wine counts as
// played at once, so the program's output would see its play position jump. This program
// holds the pipe's write end too, so Wine opening and closing the device (it does so for each
// stream) never ends the copy. OUTPUT exists once the pipe is ready. Runs until it is ended
// with a signal.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr long long kBytesPerSecond = 176400;
constexpr int kPipeBytes = 4096;

bool WriteAll(int fd, const char* data, ssize_t count) {
  while (count > 0) {
    ssize_t written = write(fd, data, static_cast<size_t>(count));
    if (written <= 0) return false;
    data += written;
    count -= written;
  }
  return true;
}

// Copies at the pace of the clock, from the first byte on; false when reading or writing
// fails. A writer that falls behind (it has not started yet, or Wine was slow) earns no credit
// beyond one pipe's worth, so it cannot later run ahead of the clock.
bool CopyPaced(int in, int out) {
  using Clock = std::chrono::steady_clock;
  char buffer[65536];
  ssize_t got = read(in, buffer, 4);  // waits for the first bytes
  if (got <= 0 || !WriteAll(out, buffer, got)) return false;
  const Clock::time_point start = Clock::now();
  long long copied = got;  // as the clock counts: bytes taken, plus the credit given up
  while (true) {
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    const long long due = elapsed * kBytesPerSecond / 1000000 / 4 * 4;  // whole frames
    if (copied < due - kPipeBytes) copied = due - kPipeBytes;
    if (due > copied) {
      const long long want = due - copied;
      got = read(in, buffer, static_cast<size_t>(want < 65536 ? want : 65536));
      if (got <= 0 || !WriteAll(out, buffer, got)) return false;
      copied += got;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: paced_capture PIPE OUTPUT\n");
    return 2;
  }
  unlink(argv[1]);
  // Read and write end at once: opening does not wait for a writer, and Wine closing its end
  // is no end of file.
  int in = mkfifo(argv[1], 0600) == 0 ? open(argv[1], O_RDWR) : -1;
  if (in < 0 || fcntl(in, F_SETPIPE_SZ, kPipeBytes) < 0) {
    std::perror(argv[1]);
    return 1;
  }
  int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) {
    std::perror(argv[2]);
    return 1;
  }
  CopyPaced(in, out);
  std::perror("paced_capture");
  return 1;
}
