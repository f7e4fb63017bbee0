#pragma once
// Whole-file reads that never block or run away on something that is not a file, and writes
// that either replace a file completely or leave the previous file byte for byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace bextor {

// Driver, project and settings files are a few KiB; anything above this is not one of them.
constexpr std::size_t kMaxDataFileSize = std::size_t{16} << 20;

// Writes `bytes` to `path` and returns false on failure, storing the system's reason
// ("No space left on device", "File too large", "is a directory") in `error` when given.
// - A missing target or a regular file (symlinks followed) is written to a temporary file
//   beside it: every byte checked, synced, then renamed over it, keeping the old file's
//   owner and permissions where the writer may. On any failure the temporary file is removed
//   and the old file stays. A write-protected file is refused ("Permission denied").
// - A character device, FIFO or socket (/dev/null, a pipe, /dev/stdout) is never replaced:
//   it is written to directly, as any Unix tool does. So is a name under /dev/ or /proc/ that
//   stands for another file (/dev/fd/3). A FIFO that no program reads from within a few
//   seconds is an error ("no program reads from this FIFO"), not a wait for ever.
// - A directory or a block device is refused.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

enum class TReadResult { Read, Missing, Failed };
// Reads a whole regular file (symlinks followed) of at most `max_bytes` into `bytes`, with one
// open and plain reads (the driver database reads thousands of small files). A FIFO or device
// is never opened for reading, so it cannot block or feed endless data. On failure `error`
// gets the reason: "is a directory", "not a regular file", "larger than 16 MiB" or the
// system's reason ("Permission denied").
TReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                          std::size_t max_bytes = kMaxDataFileSize);

}  // namespace bextor
