#pragma once
// What the harnesses share: messages go nowhere, and every file they read or write lies in
// one temporary folder of this process (created once, removed at exit), so that fuzzing
// never touches the user's settings, drivers or projects.

#include "common/MessageSink.h"
#include "settings/Settings.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bextor::fuzz {

class TSilentSink : public TMessageSink {
public:
  void ShowMessage(const std::string&) override {}
};

inline void SilenceMessages() {
  static TSilentSink sink;
  SetMessageSink(&sink);
}

// The folder, ending with "/". In memory where the system offers it: every input writes
// files, and the writer syncs each one.
inline const std::string& TempFolder() {
  static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                        ? QStringLiteral("/dev/shm/bextor-fuzz-XXXXXX")
                                        : QDir::tempPath() + QStringLiteral("/bextor-fuzz-XXXXXX"));
  static const std::string path = folder.path().toStdString() + "/";
  if (!folder.isValid()) std::abort();
  return path;
}

// Settings whose user folders lie in the temporary folder, without delivered data.
inline TSettings& FuzzSettings() {
  static TSettings settings(TempFolder(), TempFolder() + "no-shared-data");
  return settings;
}

// Replaces the file with the input's bytes.
inline void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!file.flush()) std::abort();
}

}  // namespace bextor::fuzz
