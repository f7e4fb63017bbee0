// The INI files delivered with the program (sample drivers, example projects, version.ini)
// keep the layout the program writes, so that they read and update like the user's own.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bextor {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasBlankAtAnEnd(std::string_view text) { return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back())); }

bool IsHeader(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// The lines of a text cut at each CR LF; what follows the last CR LF is not a line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (auto end = text.find(kLineEnd); end != std::string_view::npos; end = text.find(kLineEnd)) {
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + kLineEnd.size());
  }
  return lines;
}

// What breaks the layout the program writes in a line, given its neighbours; "" for none.
std::string LineBreak(std::string_view line, bool first, bool after_empty, bool last, bool before_header) {
  if (line.find_first_of("\r\n") != std::string_view::npos) return "a CR or LF that is not part of a CR LF";
  if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return "a control character";
  if (line.empty()) {
    if (last) return "an empty line after the last section";
    if (first || after_empty || !before_header) return "an empty line that does not separate two sections";
    return {};
  }
  if (IsHeader(line)) {
    const std::string_view name = line.substr(1, line.size() - 2);
    if (name.empty() || HasBlankAtAnEnd(name)) return "a section name that is empty or has blanks around it";
    if (!first && !after_empty) return "no empty line before the section";
    return {};
  }
  if (first) return "text before the first section";
  if (line.front() == ';' || line.front() == '#') return "a comment line";
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return "a line that is neither a section nor key=value";
  const std::string_view key = line.substr(0, equals);
  if (key.empty()) return "an entry without a key";
  if (HasBlankAtAnEnd(key) || HasBlankAtAnEnd(line.substr(equals + 1))) return "blanks around a key or a value";
  return {};
}

// The first place where `text` departs from the INI layout the program writes, as
// "line N: what"; empty when it follows it. The layout: every line ends in CR LF; the file
// starts with a "[Section]" header; entries are key=value without blanks around "=" (nor at
// the line's ends); one empty line between sections, none after the last; no section twice
// and no key twice in a section (letter case aside); nothing the program never writes
// (comments, lines without "=", control characters, a byte-order mark).
std::string FirstLayoutBreak(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) return "a byte-order mark";
  if (!text.ends_with(kLineEnd)) return "the last line does not end in CR LF";
  const auto lines = Lines(text);
  std::set<std::string> sections;
  std::set<std::string> keys;  // of the current section
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const bool last = i + 1 == lines.size();
    std::string problem =
        LineBreak(line, i == 0, i > 0 && lines[i - 1].empty(), last, !last && IsHeader(lines[i + 1]));
    if (problem.empty() && IsHeader(line)) {
      if (!sections.insert(Lower(line)).second) problem = "the section appears twice";
      keys.clear();
    } else if (problem.empty() && !line.empty()) {
      if (!keys.insert(Lower(line.substr(0, line.find('=')))).second) problem = "the key appears twice in its section";
    }
    if (!problem.empty()) return "line " + std::to_string(i + 1) + ": " + problem;
  }
  return {};
}

TEST(IniLayoutCheck, FindsEveryDepartureFromTheWrittenLayout) {
  struct TCase {
    const char* text;
    const char* problem;
  };
  const TCase cases[] = {
      {"[A]\r\nx=1\r\n\r\n[B]\r\ny=\r\nz=a b\r\n", ""},
      {"[A]\r\nx=1\ny=2\r\n", "line 2: a CR or LF that is not part of a CR LF"},
      {"[A]\r\nx=1\r\r\n", "line 2: a CR or LF that is not part of a CR LF"},
      {"[A]\r\nx=1", "the last line does not end in CR LF"},
      {"[A]\r\nx=1\n", "the last line does not end in CR LF"},
      {"", "the last line does not end in CR LF"},
      {"\xEF\xBB\xBF[A]\r\n", "a byte-order mark"},
      {"x=1\r\n[A]\r\n", "line 1: text before the first section"},
      {"\r\n[A]\r\n", "line 1: an empty line that does not separate two sections"},
      {"[A]\r\nx=1\r\n\r\n\r\n[B]\r\n", "line 3: an empty line that does not separate two sections"},
      {"[A]\r\nx=1\r\n\r\n", "line 3: an empty line after the last section"},
      {"[A]\r\nx=1\r\n\r\ny=2\r\n", "line 3: an empty line that does not separate two sections"},
      {"[A]\r\nx=1\r\n[B]\r\n", "line 3: no empty line before the section"},
      {"[A]\r\nx = 1\r\n", "line 2: blanks around a key or a value"},
      {"[A]\r\nx =1\r\n", "line 2: blanks around a key or a value"},
      {"[A]\r\nx= 1\r\n", "line 2: blanks around a key or a value"},
      {"[A]\r\n x=1\r\n", "line 2: blanks around a key or a value"},
      {"[A]\r\nx=1\t\r\n", "line 2: a control character"},
      {"[A]\r\n=1\r\n", "line 2: an entry without a key"},
      {"[A]\r\n; note\r\n", "line 2: a comment line"},
      {"[A]\r\njust text\r\n", "line 2: a line that is neither a section nor key=value"},
      {"[ A]\r\n", "line 1: a section name that is empty or has blanks around it"},
      {"[A]\r\nx=1\r\nX=2\r\n", "line 3: the key appears twice in its section"},
      {"[A]\r\nx=1\r\n\r\n[a]\r\ny=1\r\n", "line 4: the section appears twice"},
      {"[A]\r\nx=1\r\n\r\n[B]\r\nx=1\r\n", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(FirstLayoutBreak(c.text), c.problem) << c.text;
}

// INI files by their extension, and any other file that starts with a section header, but
// for the desktop entry: the desktop's own format, whose lines end in LF.
bool IsIniFile(const std::filesystem::path& path) {
  static const std::set<std::string> kIniExtensions = {".bdr", ".bpr", ".ini"};
  const std::string extension = Lower(path.extension().string());
  return kIniExtensions.contains(extension) ||
         (extension != ".desktop" && test::ReadFile(path.string()).starts_with("["));
}

TEST(DeliveredFiles, EveryIniFileKeepsTheWrittenLayout) {
  const std::filesystem::path data_folder = test::DeliveredData("");
  std::map<std::string, int> found;  // per extension
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data_folder)) {
    if (!entry.is_regular_file() || !IsIniFile(entry.path())) continue;
    ++found[Lower(entry.path().extension().string())];
    EXPECT_EQ(FirstLayoutBreak(test::ReadFile(entry.path().string())), "") << entry.path();
  }
  // The walk reached the sample drivers, the example projects and version.ini.
  EXPECT_GE(found[".bdr"], 1);
  EXPECT_GE(found[".bpr"], 1);
  EXPECT_GE(found[".ini"], 1);
}

}  // namespace
}  // namespace bextor
