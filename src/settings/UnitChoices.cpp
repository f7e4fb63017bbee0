#include "UnitChoices.h"

#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "settings/NumberText.h"
#include "settings/Units.h"

#include <cstdint>
#include <optional>

namespace bextor {
namespace {

void PutInt32(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

std::int32_t GetInt32(const char* in) {
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(in[i]);
  return static_cast<std::int32_t>(bits);
}

std::string_view RecordName(const char* record) {
  return {record + 1, static_cast<unsigned char>(record[0])};
}

std::string_view StoredName(std::string_view name) {
  return name.substr(0, kUnitChoiceNameLength);
}

// The complete records of the file, empty when it is missing; a partial record at the end is
// dropped, so a record appended later stays aligned. nullopt, with the reason in `error`,
// when the file exists but cannot be read.
std::optional<std::string> ReadRecords(const std::string& path, std::string& error) {
  std::string bytes;
  switch (ReadWholeFile(path, bytes, error)) {
    case TReadResult::Missing: return std::string();
    case TReadResult::Failed: return std::nullopt;
    case TReadResult::Read: break;
  }
  bytes.resize(bytes.size() - bytes.size() % kUnitChoiceRecordSize);
  return bytes;
}

// The same, raising EFileError ("path: reason") for a file that cannot be read: it is never
// taken for an empty one and rewritten, which would lose every choice in it.
std::string ReadableRecords(const std::string& path) {
  std::string error;
  auto records = ReadRecords(path, error);
  if (!records) throw EFileError(path + ": " + error);
  return std::move(*records);
}

void WriteRecords(const std::string& path, const std::string& records) {
  std::string error;
  if (!WriteFileAtomically(path, records, &error)) throw EFileError(path + ": " + error);
}

// Offset of the first record named `name`, or nullopt.
std::optional<std::size_t> FindRecord(const std::string& records, std::string_view name) {
  for (std::size_t at = 0; at + kUnitChoiceRecordSize <= records.size(); at += kUnitChoiceRecordSize)
    if (RecordName(records.data() + at) == StoredName(name)) return at;
  return std::nullopt;
}

int StoredIndex(const std::string& records, std::size_t at) { return GetInt32(records.data() + at + 260); }

}  // namespace

std::string EncodeUnitChoiceRecord(std::string_view name, int kind, int index) {
  const std::string_view stored = StoredName(name);
  std::string record;
  record.reserve(kUnitChoiceRecordSize);
  record += static_cast<char>(stored.size());
  record += stored;
  record.append(kUnitChoiceNameLength - stored.size(), '\0');
  PutInt32(record, kind);
  PutInt32(record, index);
  return record;
}

TUnitChoices::TUnitChoices(std::string file_path) : file_path_(std::move(file_path)) {}

int TUnitChoices::GetUnitIndex(std::string_view name) const {
  std::string error;
  const auto records = ReadRecords(file_path_, error);
  if (!records) return 0;  // shown in the base unit; the file is left alone
  if (const auto at = FindRecord(*records, name)) return StoredIndex(*records, *at);
  // The appended record holds only the default: if it cannot be written, nothing the user
  // chose is lost and the answer stands.
  WriteFileAtomically(file_path_, *records + EncodeUnitChoiceRecord(name, 0, 0));
  return 0;
}

void TUnitChoices::SetUnitIndex(std::string_view name, int index, int kind) const {
  std::string records = ReadableRecords(file_path_);
  const std::string record = EncodeUnitChoiceRecord(name, kind, index);
  if (const auto at = FindRecord(records, name)) {
    records.replace(*at, kUnitChoiceRecordSize, record);
  } else {
    records += record;
  }
  WriteRecords(file_path_, records);
}

std::optional<std::string> TUnitChoices::ReadError() const {
  std::string error;
  if (ReadRecords(file_path_, error)) return std::nullopt;
  return file_path_ + ": " + error;
}

std::string TUnitChoices::UnitNameOf(std::string_view name, int kind) const {
  return std::string(GetUnitInfo(kind, GetUnitIndex(name)).Name);
}

TUnitChoices::TCycled TUnitChoices::CycleUnit(std::string_view name, int kind,
                                              std::string_view shown_text) const {
  const std::string records = ReadableRecords(file_path_);
  const auto at = FindRecord(records, name);
  int index = at ? StoredIndex(records, *at) : 0;
  const double value = Str2Val(shown_text, kind, index);
  if (IsQuantityKind(kind)) index = index >= UnitCount(kind) - 1 || index < 0 ? 0 : index + 1;
  SetUnitIndex(name, index, kind);
  return {IsQuantityKind(kind) ? std::string(GetUnitInfo(kind, index).Name) : std::string(),
          Val2Str(kind, index, value)};
}

bool ResetUnitsToMetric(const std::string& settings_folder) {
  const std::string default_file = settings_folder + "unitindex_default_metric.dat";
  std::string defaults, error;
  switch (ReadWholeFile(default_file, defaults, error)) {
    case TReadResult::Missing: return false;
    case TReadResult::Failed: throw EFileError(default_file + ": " + error);
    case TReadResult::Read: break;
  }
  const std::string user_file = settings_folder + "unitindex.dat";
  ReadableRecords(user_file);  // something that is not a readable file is not replaced
  WriteRecords(user_file, defaults);
  return true;
}

}  // namespace bextor
