/*
 * Holds an INI file as a list of sections, each a list of lines that keep their raw text, so that
 * Text reproduces unread content unchanged. Parse fills these lists through AddSection and
 * AddLine, which also maintain the lower-cased name indexes that every lookup goes through.
 * RemoveKey rebuilds a section's index after it drops lines. Writes change Value and clear Raw, so
 * that only the entries touched are rendered anew as key=value. UpdateFile renders the content
 * with Text and replaces the file atomically.
 */
#include "IniFile.h"

#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/NumberFormat.h"


#include <algorithm>
#include <limits>

namespace bextor {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The form under which section and key names are indexed: ASCII letters in lower case,
// every other byte as it is.
std::string IndexName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// Blank space around names and values: spaces, tabs and stray carriage returns (a value
// cannot hold one, the writer turns it into a space).
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r";
  const auto first = text.find_first_not_of(kBlank);
  // Text that is all blank gives an empty view, which callers treat as a blank line or an empty
  // name.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

}  // namespace

TIniFile::TIniFile(std::string path, std::size_t max_bytes) : path_(std::move(path)) {
  std::string bytes, error;
  // A missing file leaves the container empty while path_ is kept, so a later UpdateFile creates
  // the file.
  switch (ReadWholeFile(path_, bytes, error, max_bytes)) {
    case TReadResult::Missing: return;
    case TReadResult::Failed: throw EFileError(path_ + ": " + error);
    case TReadResult::Read: Parse(bytes); return;
  }
}

TIniFile TIniFile::NewFile(std::string path) {
  TIniFile ini;
  ini.path_ = std::move(path);
  return ini;
}

TIniFile TIniFile::FromText(std::string_view content) {
  TIniFile ini;
  ini.Parse(content);
  return ini;
}

void TIniFile::Parse(std::string_view content) {
  TSection* current = nullptr;
  while (!content.empty()) {
    const auto end = content.find('\n');
    std::string_view line = content.substr(0, end);
    // When there is no final newline, the last line takes the rest of the text and the loop ends.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A byte-order mark (normally only at the start of the file) is not part of a line.
    while (line.substr(0, 3) == kByteOrderMark) line.remove_prefix(3);

    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) continue;  // the blank lines between sections are written anew
    // The trimmed line needs a bracket at each end to be a header; "[]" gives a section with an
    // empty name, and that section is indexed like any other.
    if (trimmed.front() == '[' && trimmed.back() == ']' && trimmed.size() >= 2) {
      const std::string_view name = Trim(trimmed.substr(1, trimmed.size() - 2));
      current = FindSection(name);  // a repeated section continues the first one
      if (!current) current = &AddSection(name, true);
      continue;
    }
    // Lines before any header go to a section without a header; that section is not indexed, so
    // FindSection never returns it and writes cannot reach it.
    if (!current) current = &AddSection({}, false);
    const auto equals = trimmed.find('=');
    // A line starting with ';' or '#' stays a comment even when it holds '=', and "=value" has an
    // empty key; both kinds are kept only as raw text.
    const bool comment = trimmed.front() == ';' || trimmed.front() == '#';
    const std::string_view key = equals == std::string_view::npos ? std::string_view() : Trim(trimmed.substr(0, equals));
    if (comment || key.empty()) {
      AddLine(*current, {{}, {}, std::string(line)});
    } else {
      // Only the first '=' splits the line, so "a=b=c" gives the key a and the value "b=c".
      AddLine(*current, {std::string(key), std::string(Trim(trimmed.substr(equals + 1))), std::string(line)});
    }
  }
}

TIniFile::TSection& TIniFile::AddSection(std::string_view name, bool has_header) {
  // Only sections with a header are indexed; the index stores a position rather than a pointer, so
  // it stays valid when sections_ grows.
  if (has_header) section_of_name_.emplace(IndexName(name), sections_.size());
  return sections_.emplace_back(TSection{std::string(name), has_header, {}, {}});
}

void TIniFile::AddLine(TSection& section, TLine line) {
  // try_emplace keeps the first position, so the first of duplicate keys wins every lookup, and
  // later duplicates remain only as lines.
  if (!line.Key.empty()) section.FirstEntry.try_emplace(IndexName(line.Key), section.Lines.size());
  section.Lines.push_back(std::move(line));
}

TIniFile::TLine* TIniFile::FindLine(TSection& section, std::string_view key) {
  const auto found = section.FirstEntry.find(IndexName(key));
  return found == section.FirstEntry.end() ? nullptr : &section.Lines[found->second];
}

void TIniFile::RemoveKey(TSection& section, std::string_view key) {
  const std::string name = IndexName(key);
  if (!section.FirstEntry.contains(name)) return;
  // The section is rebuilt from its own lines through AddLine, because removing a line shifts
  // every later position stored in FirstEntry.
  std::vector<TLine> lines = std::move(section.Lines);
  section.Lines.clear();
  section.FirstEntry.clear();
  for (TLine& line : lines)
    if (line.Key.empty() || IndexName(line.Key) != name) AddLine(section, std::move(line));
}

TIniFile::TSection* TIniFile::FindSection(std::string_view section) {
  const auto found = section_of_name_.find(IndexName(section));
  return found == section_of_name_.end() ? nullptr : &sections_[found->second];
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view section) const {
  // The const overload reuses the non-const lookup; the cast only lets it compute the pointer, and
  // nothing is modified.
  return const_cast<TIniFile*>(this)->FindSection(section);
}

const TIniFile::TLine* TIniFile::FindEntry(std::string_view section, std::string_view key) const {
  TSection* s = const_cast<TIniFile*>(this)->FindSection(section);
  return s ? FindLine(*s, key) : nullptr;
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindEntry(section, key) != nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view default_value) const {
  const TLine* line = FindEntry(section, key);
  return line ? line->Value : std::string(default_value);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t default_value) const {
  const TLine* line = FindEntry(section, key);
  if (!line) return default_value;
  // The wider result of ParseInteger is range-checked, so a value such as 3000000000 falls back to
  // the default instead of wrapping.
  const auto value = ParseInteger(line->Value);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max())
    return default_value;
  return static_cast<std::int32_t>(*value);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool default_value) const {
  const TLine* line = FindEntry(section, key);
  if (!line || line->Value.empty()) return default_value;
  // Only the first character counts: "1", "10" and "1abc" read true, while "0" and "true" read
  // false.
  return line->Value.front() == '1';
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!value.empty()) return WriteValue(section, key, value);
  // A section left with no entries keeps its header and is still written.
  if (TSection* s = FindSection(section)) RemoveKey(*s, key);
}

void TIniFile::WriteValue(std::string_view section, std::string_view key, std::string_view value) {
  TSection* s = FindSection(section);
  std::string stored(value);
  // Line breaks are replaced before the lookup or the insert; for example, "a\r\nb" is stored as
  // "a  b" with two blanks.
  std::replace_if(stored.begin(), stored.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  // A new section goes to the end of the file and is indexed by AddSection.
  if (!s) s = &AddSection(section, true);
  if (TLine* line = FindLine(*s, key)) {
    line->Value = std::move(stored);
    // Only the first entry of a duplicate key changes; later duplicates keep their old raw lines.
    line->Raw.clear();  // written anew as key=value
    return;
  }
  AddLine(*s, {std::string(key), std::move(stored), {}});
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  // FormatGeneral yields no text for a value that is not finite, hence the "0".
  WriteString(section, key, FormatGeneral(value, DecimalSeparator()).value_or("0"));
}

std::string TIniFile::Text() const {
  std::string text;
  bool first = true;
  for (const auto& s : sections_) {
    // The section without a header is created only for lines before the first header, so it is
    // first when it exists; it is skipped when empty.
    if (!s.HasHeader && s.Lines.empty()) continue;
    // The separator goes before every section except the first, so no empty line follows the last
    // one.
    if (!first) text += "\r\n";
    first = false;
    if (s.HasHeader) text += "[" + s.Name + "]\r\n";
    // Unchanged lines are copied raw, keeping their comments, spacing and letter case; only
    // entries that were written become key=value.
    for (const auto& line : s.Lines) text += (line.Raw.empty() ? line.Key + "=" + line.Value : line.Raw) + "\r\n";
  }
  return text;
}

void TIniFile::UpdateFile() const {
  // A container made by FromText has no path, so it always ends here.
  if (path_.empty()) throw EFileError("This INI content has no file to be written to");
  std::string error;
  if (!WriteFileAtomically(path_, Text(), &error)) throw EFileError(path_ + ": " + error);
}

}  // namespace bextor
