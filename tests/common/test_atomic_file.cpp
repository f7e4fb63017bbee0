#include "common/AtomicFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <string>

namespace bextor {
namespace {

using test::ReadFile;
using test::TTempFolder;
using test::WriteFile;

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status.st_mode;
}

TEST(WriteFileAtomically, ReplacesAFileWholeKeepingItsPermissionsAndLinks) {
  TTempFolder folder;
  const std::string path = folder.File("a.bpr");
  ASSERT_TRUE(WriteFileAtomically(path, "first"));
  EXPECT_EQ(ReadFile(path), "first");
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(path, "second, longer"));
  EXPECT_EQ(ReadFile(path), "second, longer");
  EXPECT_EQ(ModeOf(path) & 0777, 0640u);

  // Through a symlink the file it names is replaced; the link stays a link.
  ASSERT_EQ(symlink(path.c_str(), folder.File("link.bpr").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(folder.File("link.bpr"), "third"));
  EXPECT_TRUE(S_ISLNK(ModeOf(folder.File("link.bpr"))));
  EXPECT_EQ(ReadFile(path), "third");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"a.bpr", "link.bpr"}));
}

// Every size of write that fails part-way (small ones used to be lost in a buffered flush)
// leaves the old file byte for byte, no temporary file, and the system's reason.
TEST(WriteFileAtomically, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  const std::string old_content(1024, 'o');
  for (std::size_t size : {std::size_t{10} << 10, std::size_t{100} << 10}) {
    SCOPED_TRACE(size);
    TTempFolder folder;
    const std::string path = folder.File("old.csv");
    WriteFile(path, old_content);
    std::string error;
    {
      test::TFileSizeLimit limit(4096);
      EXPECT_FALSE(WriteFileAtomically(path, std::string(size, 'n'), &error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(ReadFile(path), old_content);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.csv"});
  }
}

TEST(WriteFileAtomically, WritesDevicesAndPipesDirectlyAndRefusesFolders) {
  std::string error;
  EXPECT_TRUE(WriteFileAtomically("/dev/null", "discarded", &error)) << error;
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
  EXPECT_FALSE(WriteFileAtomically("/dev/full", "no room", &error));
  EXPECT_EQ(error, "No space left on device");

  TTempFolder folder;
  const std::string fifo = folder.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto reader = std::async(std::launch::async, [&] { return ReadFile(fifo); });
  EXPECT_TRUE(WriteFileAtomically(fifo, "through the pipe", &error)) << error;
  EXPECT_EQ(reader.get(), "through the pipe");
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
  EXPECT_FALSE(WriteFileAtomically(fifo, "nobody listens", &error));
  EXPECT_EQ(error, "no program reads from this FIFO");

  EXPECT_FALSE(WriteFileAtomically(folder.Path(), "x", &error));
  EXPECT_EQ(error, "is a directory");
  EXPECT_FALSE(WriteFileAtomically(folder.File("no/such/folder.csv"), "x", &error));
  EXPECT_EQ(error, "No such file or directory");
}

// /dev/shm holds ordinary files: one is replaced whole like any other, never written over in
// place (which left the end of a longer old content behind).
TEST(WriteFileAtomically, ReplacesAnOrdinaryFileUnderDev) {
  if (!QDir(QStringLiteral("/dev/shm")).exists()) GTEST_SKIP() << "no /dev/shm here";
  const QTemporaryDir folder(QStringLiteral("/dev/shm/bextor-test-XXXXXX"));
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.path().toStdString() + "/settings.ini";
  WriteFile(path, "a longer old content");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "new", &error)) << error;
  EXPECT_EQ(ReadFile(path), "new");
  const std::string created = folder.path().toStdString() + "/new.csv";
  ASSERT_TRUE(WriteFileAtomically(created, "made", &error)) << error;
  EXPECT_EQ(ReadFile(created), "made");
}

// A replaced file keeps its owner (where the writer may set it) and its permissions, never
// its set-user bit; a write-protected file is not replaced; a name as long as the folder
// allows still gets its temporary file.
TEST(WriteFileAtomically, KeepsOwnerAndProtection) {
  TTempFolder folder;
  const std::string owned = folder.File("owned.bpr");
  WriteFile(owned, "old");
  chmod(owned.c_str(), 04640);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(owned.c_str(), 65534, 65534), 0);
  }
  struct stat before {};
  stat(owned.c_str(), &before);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(owned, "new", &error)) << error;
  struct stat after {};
  stat(owned.c_str(), &after);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode & 07777, 0640u);

  if (geteuid() != 0) {  // root may write any file
    const std::string protected_file = folder.File("protected.bpr");
    WriteFile(protected_file, "keep me");
    chmod(protected_file.c_str(), 0444);
    EXPECT_FALSE(WriteFileAtomically(protected_file, "lost", &error));
    EXPECT_EQ(error, "Permission denied");
    EXPECT_EQ(ReadFile(protected_file), "keep me");
  }

  const std::string long_name = folder.File(std::string(250, 'n') + ".csv");
  WriteFile(long_name, "old");
  EXPECT_TRUE(WriteFileAtomically(long_name, "new", &error)) << error;
  EXPECT_EQ(ReadFile(long_name), "new");
}

TEST(ReadWholeFile, ReadsOnlyRegularFilesOfSaneSize) {
  TTempFolder folder;
  WriteFile(folder.File("small.bdr"), "[Driver]\r\n");
  ASSERT_EQ(mkfifo(folder.File("fifo.bdr").c_str(), 0600), 0);  // no writer: opening would block
  ASSERT_EQ(symlink("/dev/zero", folder.File("zero.bdr").c_str()), 0);  // endless data
  const int sparse = open(folder.File("big.bdr").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_EQ(ftruncate(sparse, static_cast<off_t>(kMaxDataFileSize) + 1), 0);
  close(sparse);

  const struct {
    const char* name;
    TReadResult result;
    const char* error;
  } cases[] = {
      {"small.bdr", TReadResult::Read, ""},
      {"absent.bdr", TReadResult::Missing, "No such file or directory"},
      {"fifo.bdr", TReadResult::Failed, "not a regular file"},
      {"zero.bdr", TReadResult::Failed, "not a regular file"},
      {"big.bdr", TReadResult::Failed, "larger than 16 MiB"},
      {"", TReadResult::Failed, "is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "stale", error;
    EXPECT_EQ(ReadWholeFile(folder.File(c.name), bytes, error), c.result);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(bytes, c.result == TReadResult::Read ? "[Driver]\r\n" : "");
  }
  std::string bytes, error;
  EXPECT_EQ(ReadWholeFile(folder.File("small.bdr"), bytes, error, 4), TReadResult::Failed);
  EXPECT_EQ(error, "larger than 4 bytes");
}

}  // namespace
}  // namespace bextor
