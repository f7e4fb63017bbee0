#pragma once
// Helpers shared by the core tests.

#include "common/Clock.h"
#include "common/MessageSink.h"
#include "common/NumberFormat.h"

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace bextor::test {

// Records the messages the core shows, instead of printing them.
class TRecordingSink : public TMessageSink {
public:
  TRecordingSink() { SetMessageSink(this); }
  ~TRecordingSink() override { SetMessageSink(nullptr); }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  std::vector<std::string> Messages;
};

// Sets the program's decimal separator for the lifetime of the object.
class TDecimalSeparatorScope {
public:
  explicit TDecimalSeparatorScope(char separator) : previous_(DecimalSeparator()) {
    SetDecimalSeparator(separator);
  }
  ~TDecimalSeparatorScope() { SetDecimalSeparator(previous_); }

private:
  char previous_;
};

// Fixes "now" for the lifetime of the object.
class TFixedNowScope {
public:
  explicit TFixedNowScope(TDateTime now) { SetFixedNow(now); }
  ~TFixedNowScope() { SetFixedNow(std::nullopt); }
};

// A fresh temporary folder, removed afterwards; Path() ends with "/".
class TTempFolder {
public:
  std::string Path() const { return dir_.path().toStdString() + "/"; }
  std::string File(const std::string& name) const { return Path() + name; }
  // Names of the files, folders and special files (FIFOs, links) in it, sorted.
  std::vector<std::string> Entries() const;

private:
  QTemporaryDir dir_;
};

// Limits the size of files this process writes, so that a write fails part-way (this works
// for root too, where file modes do not stop a write).
class TFileSizeLimit {
public:
  explicit TFileSizeLimit(unsigned long bytes);
  ~TFileSizeLimit();

private:
  unsigned long previous_;
};

// Something at a path that exists but cannot be read as a file.
struct TUnreadableKind {
  std::string Name;
  std::string Reason;  // what the reader says after "path: "
  void (*Make)(const std::string& path);
};
// Each made fresh by the test, and working as root: a folder, a FIFO, a file above the size
// bound of data files; a file without read permission only where the test is not root.
std::vector<TUnreadableKind> UnreadableKinds();
// Inode, type, size and modification time of what is at `path`: the same before and after
// means it was neither replaced nor written.
std::string FileIdentity(const std::string& path);

// The message of the EFileError that `action` raises; "no error" when it raises none.
std::string FileErrorOf(const std::function<void()>& action);

// Path of a file in tests/data.
std::string TestData(const std::string& name);
// Path of a file in data/, the files delivered with the program.
std::string DeliveredData(const std::string& name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace bextor::test
