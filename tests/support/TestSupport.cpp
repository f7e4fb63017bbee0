/*
 * Implements the shared test helpers. Scoped guards change process state in their constructor and
 * put it back in their destructor. Factories build paths that exist but cannot be read, and
 * FileIdentity snapshots file metadata. Small helpers build test and data paths and read or write
 * whole files in binary mode. TFileSizeLimit remembers the soft limit it replaced, so nested
 * limits restore correctly only when destroyed in reverse order of creation.
 */
#include "TestSupport.h"

#include "common/AtomicFile.h"
#include "common/Errors.h"

#include <QDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include <fstream>
#include <iterator>

namespace bextor::test {

std::vector<std::string> TTempFolder::Entries() const {
  std::vector<std::string> names;
  const auto filter = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
  // QDir::Name sorts the list, and Hidden and System make dotfiles, FIFOs and broken links appear
  // alongside ordinary entries.
  for (const QString& name : QDir(dir_.path()).entryList(filter, QDir::Name)) names.push_back(name.toStdString());
  return names;
}

TFileSizeLimit::TFileSizeLimit(unsigned long bytes) {
  // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of terminating the
  // process, so the test can observe the failure.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  previous_ = limit.rlim_cur;
  // Only the soft limit is lowered and the hard limit is untouched, which lets the destructor
  // raise the soft limit back.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previous_;
  setrlimit(RLIMIT_FSIZE, &limit);
}

std::vector<TUnreadableKind> UnreadableKinds() {
  std::vector<TUnreadableKind> kinds = {
      {"folder", "is a directory", [](const std::string& path) { QDir().mkpath(QString::fromStdString(path)); }},
      {"FIFO", "not a regular file", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
      {"oversized file", "larger than 16 MiB",
       [](const std::string& path) {
         WriteFile(path, "");
         // One byte past kMaxDataFileSize, so the size check trips exactly at its boundary.
         std::filesystem::resize_file(path, kMaxDataFileSize + 1);  // sparse: no disk used
       }},
  };
  if (::geteuid() != 0)  // root reads any file whatever its mode
    kinds.push_back({"file without read permission", "Permission denied", [](const std::string& path) {
                       WriteFile(path, "x");
                       ::chmod(path.c_str(), 0200);
                     }});
  return kinds;
}

std::string FileIdentity(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return "missing";
  // The nanosecond part of st_mtim makes a rewrite within the same second still change the result,
  // and a replacement by rename changes st_ino.
  return std::to_string(status.st_ino) + " " + std::to_string(status.st_mode) + " " + std::to_string(status.st_size) +
         " " + std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
}

std::string FileErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EFileError& error) {
    // Only EFileError is caught; any other exception propagates and fails the test.
    return error.what();
  }
  return "no error";
}

std::string TestData(const std::string& name) { return std::string(BEXTOR_TEST_DATA_DIR) + "/" + name; }

// data/ is the sibling of tests/ in the source tree.
std::string DeliveredData(const std::string& name) {
  // lexically_normal folds the ".." parts without touching the filesystem, e.g.
  // X/tests/data/../../data/f becomes X/data/f.
  return (std::filesystem::path(BEXTOR_TEST_DATA_DIR) / "../../data" / name).lexically_normal().string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace bextor::test
