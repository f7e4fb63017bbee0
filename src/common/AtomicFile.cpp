#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

namespace bextor {
namespace {

std::string SystemReason(int error_number) {
  return error_number == EISDIR ? "is a directory" : std::strerror(error_number);
}

// Closes the descriptor when it goes out of scope unless it was closed (and checked) before.
class TFileDescriptor {
public:
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false (errno set) when the close reports a failed delayed write.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

// Writes every byte; false with errno set on the first failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

// Opens a FIFO for writing once a program reads from it, waiting a few seconds for one to
// start (a plain open would wait for ever); -1 with errno ENXIO when none comes.
int OpenFifoWhenRead(const std::string& path) {
  constexpr auto kWaitForReader = std::chrono::seconds(3);
  const auto give_up = std::chrono::steady_clock::now() + kWaitForReader;
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // a slow reader is waited for
      return fd;
    }
    if (errno != ENXIO || std::chrono::steady_clock::now() >= give_up) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// `truncate` for a regular file reached through a name under /dev/ or /proc/.
bool WriteDirectly(const std::string& path, const struct stat& status, std::string_view bytes, std::string* error) {
  const int truncate = S_ISREG(status.st_mode) ? O_TRUNC : 0;
  TFileDescriptor fd(S_ISFIFO(status.st_mode) ? OpenFifoWhenRead(path)
                                              : ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | truncate));
  if (fd.get() < 0 && errno == ENXIO && S_ISFIFO(status.st_mode)) return Fail(error, "no program reads from this FIFO");
  if (fd.get() < 0 || !WriteAll(fd.get(), bytes) || !fd.Close()) return Fail(error, SystemReason(errno));
  return true;
}

// Creates a new, empty temporary file in `folder` with mode 0666 less the umask, as any new
// file gets; the name is short so that it fits wherever the target's name fits.
int CreateTemporary(const std::string& folder, std::string& temporary) {
  thread_local std::mt19937 random{std::random_device{}()};
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + ".bextor-";
    for (int i = 0; i < 8; ++i) temporary += kLetters[letter(random)];
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The replacement takes the old file's owner and permissions where it can; set-user and
// set-group bits are never carried over to a file that may now belong to someone else.
void TakeOverAttributes(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  (void)::fchmod(fd, old.st_mode & 0777);
}

// A temporary file beside `target`, written, synced and renamed over it. `old` describes the
// file it replaces, if there is one.
bool ReplaceRegularFile(const std::string& target, std::string_view bytes, const struct stat* old, std::string* error) {
  const std::filesystem::path target_path(target);
  const std::string folder = target_path.has_parent_path() ? target_path.parent_path().string() + "/" : "";
  std::string temporary;
  TFileDescriptor fd(CreateTemporary(folder, temporary));
  if (fd.get() < 0) {
    const int reason = errno;
    return Fail(error, SystemReason(reason) + (reason == EACCES ? " (no new file can be made in its folder)" : ""));
  }
  if (old) TakeOverAttributes(fd.get(), *old);
  const bool written = WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 && fd.Close() &&
                       ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!written) {
    const int reason = errno;
    ::unlink(temporary.c_str());
    return Fail(error, SystemReason(reason));
  }
  // Make the rename itself durable; a failure here no longer endangers either version.
  TFileDescriptor directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
  return true;
}

std::string SizeText(std::size_t bytes) {
  return bytes % (std::size_t{1} << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

// A name under /dev/ or /proc/ that is not a file of its own (/dev/stdout, /proc/self/fd/1
// stand for whatever the descriptor is) is written directly; an ordinary file there (on
// /dev/shm) is replaced like any other.
bool IsSpecialName(const std::string& path) {
  if (!path.starts_with("/dev/") && !path.starts_with("/proc/")) return false;
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  if (path.empty()) return Fail(error, SystemReason(ENOENT));
  const bool special_name = IsSpecialName(path);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) return Fail(error, SystemReason(errno));
    // A dangling symlink is replaced by the file, not followed into a folder that may not exist.
    return ReplaceRegularFile(path, bytes, nullptr, error);
  }
  if (S_ISDIR(status.st_mode)) return Fail(error, "is a directory");
  if (S_ISBLK(status.st_mode)) return Fail(error, "is a block device, not a file");
  if (!S_ISREG(status.st_mode) || special_name) return WriteDirectly(path, status, bytes, error);
  // A write-protected file stays protected, although its folder would allow replacing it.
  if (::access(path.c_str(), W_OK) != 0) return Fail(error, SystemReason(errno));
  // Through a symlink the file it points to is replaced, and the link stays.
  std::error_code resolve_error;
  const auto target = std::filesystem::canonical(path, resolve_error);
  return ReplaceRegularFile(resolve_error ? path : target.string(), bytes, &status, error);
}

TReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, std::size_t max_bytes) {
  bytes.clear();
  const auto fail = [&](const std::string& reason) {
    bytes.clear();
    error = reason;
    return TReadResult::Failed;
  };
  // Checked before opening (opening a FIFO or a tape has effects) and again on the open file.
  const auto refusal = [&](const struct stat& status) -> std::string {
    if (S_ISDIR(status.st_mode)) return "is a directory";
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    if (static_cast<unsigned long long>(status.st_size) > max_bytes) return "larger than " + SizeText(max_bytes);
    return {};
  };
  struct stat status {};
  const auto missing_or_fail = [&] {
    if (errno != ENOENT) return fail(SystemReason(errno));
    error = std::strerror(errno);
    return TReadResult::Missing;
  };
  if (::stat(path.c_str(), &status) != 0) return missing_or_fail();
  if (auto reason = refusal(status); !reason.empty()) return fail(reason);
  TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return missing_or_fail();
  if (::fstat(fd.get(), &status) != 0) return fail(SystemReason(errno));
  if (auto reason = refusal(status); !reason.empty()) return fail(reason);
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(SystemReason(errno));
    }
    // A file that grows while read (or reports no size, as under /proc) stops at the bound.
    if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) return fail("larger than " + SizeText(max_bytes));
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return TReadResult::Read;
}

}  // namespace bextor
