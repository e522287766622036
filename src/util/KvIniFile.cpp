/*
 * Keeps an INI file as a vector of parsed lines, so an edit rewrites only the lines it touches.
 * Load reads the file through KvReadFile, and Parse splits it into lines that ParseLine sorts into
 * section headers, keys or other text; Parse also records a BOM and the line-break style. Reads
 * and writes find their lines through ForEachSectionLine, which walks every occurrence of a
 * section, and FindKey, which takes the first matching key. Each change sets fModified. Save joins
 * the raw lines with Text and writes them through KvWriteFileAtomic, but only after a successful
 * Load and only when something changed.
 */
#include "util/KvIniFile.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <utility>

#include "util/KvFileIo.h"

namespace {

// Spaces and control characters count as blank, but bytes of 0x80 and above do not, so UTF-8 text
// at either end survives Trim.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string Trim(const std::string& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters fold: "Window" matches "WINDOW", but non-ASCII letters must match byte for
// byte.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Cuts `s` after `maxChars` UTF-8 characters (continuation bytes do not count).
std::string CutCharacters(const std::string& s, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only lead bytes are counted. With maxChars 2, "aéb" (4 bytes) keeps "aé" (3 bytes), cut just
    // before the third lead byte.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == maxChars) {
      return s.substr(0, i);
    }
  }
  return s;
}

// The case-insensitive check keeps the first spelling seen.
void AppendUnique(std::vector<std::string>& list, const std::string& name) {
  for (const std::string& n : list) {
    if (SameName(n, name)) return;
  }
  list.push_back(name);
}

bool HasLineBreakOrNul(const std::string& s) {
  // The explicit length 3 puts the NUL into the set; a plain literal would end before it.
  return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

}  // namespace

TKvIniFile::TKvIniFile(std::string path) : fFileName(std::move(path)) {
  Load();
}

bool TKvIniFile::Load() {
  // State is reset before reading, so a failed reload leaves an empty copy with LF breaks and no
  // BOM, not the old lines.
  fLines.clear();
  fLineBreak = "\n";
  fBom = false;
  fModified = false;
  std::string text;
  switch (KvReadFile(fFileName, kKvMaxTextFileSize, text, fLastError)) {
    case TKvReadFileResult::Missing:
      fLoaded = true;
      return true;
    case TKvReadFileResult::Failed:
      fLoaded = false;
      return false;
    case TKvReadFileResult::Ok:
      break;
  }
  Parse(text);
  fLoaded = true;
  return true;
}

void TKvIniFile::Parse(const std::string& text) {
  std::size_t pos = 0;
  // The UTF-8 BOM is skipped for parsing and written back by Text.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    fBom = true;
    pos = 3;
  }
  // Only the first line sets the style: if it ends in CR LF, Save writes CR LF after every line.
  const std::size_t firstLf = text.find('\n');
  if (firstLf != std::string::npos && firstLf > 0 && text[firstLf - 1] == '\r') {
    fLineBreak = "\r\n";
  }
  // Lines end at LF, CR LF or a lone CR; a last line without a line break counts too.
  while (pos < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) {
      fLines.push_back(ParseLine(text.substr(pos)));
      break;
    }
    fLines.push_back(ParseLine(text.substr(pos, end - pos)));
    // CR LF is consumed as one break, so "a\r\n\nb" gives "a", "" and "b"; a break at the very end
    // adds no empty line.
    pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
}

TKvIniFile::TLine TKvIniFile::ParseLine(std::string raw) {
  // The raw text is always kept, and kind, name and value are derived from it, so Text reproduces
  // lines it does not understand.
  TLine line{std::move(raw), TLineKind::Other, {}, {}};
  const std::string trimmed = Trim(line.raw);
  if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') return line;
  if (trimmed[0] == '[') {
    // The last ] closes the header, so "[a]b]" names section "a]b"; "[abc" without ] stays Other.
    const std::size_t close = trimmed.rfind(']');
    if (close != std::string::npos && close > 0) {
      line.kind = TLineKind::Section;
      line.name = Trim(trimmed.substr(1, close - 1));
    }
    return line;
  }
  // The first = splits the line, so "a=b=c" is key "a" with value "b=c"; a line with nothing
  // before = stays Other.
  const std::size_t eq = line.raw.find('=');
  if (eq == std::string::npos) return line;
  line.name = Trim(line.raw.substr(0, eq));
  if (line.name.empty()) return line;
  line.kind = TLineKind::Key;
  std::string value = line.raw.substr(eq + 1);
  // The value stops at an embedded NUL, while raw keeps the whole line.
  const std::size_t nul = value.find('\0');
  if (nul != std::string::npos) value.resize(nul);
  line.value = Trim(value);
  return line;
}

std::string TKvIniFile::Text() const {
  std::string text;
  // Every line gets a break, the last included, so a saved file always ends with one.
  if (fBom) text = "\xEF\xBB\xBF";
  for (const TLine& line : fLines) {
    text += line.raw;
    text += fLineBreak;
  }
  return text;
}

bool TKvIniFile::Save() {
  if (!fLoaded) {
    fLastError = "The file \"" + fFileName + "\" could not be read, so it is not overwritten";
    return false;
  }
  if (!fModified) {
    fLastError.clear();
    return true;
  }
  // On failure fModified stays true so a later Save tries again; KvWriteFileAtomic has already
  // filled fLastError.
  if (!KvWriteFileAtomic(fFileName, Text(), fLastError)) return false;
  fModified = false;
  return true;
}

template <typename Fn>
void TKvIniFile::ForEachSectionLine(const std::string& section, Fn fn) const {
  // Each header sets inside again, so every occurrence of the section is visited and any other
  // header ends the run; lines before the first header belong to no section.
  const std::string name = Trim(section);
  bool inside = false;
  for (std::size_t i = 0; i < fLines.size(); ++i) {
    if (fLines[i].kind == TLineKind::Section) inside = SameName(fLines[i].name, name);
    if (inside && !fn(i)) return;
  }
}

std::ptrdiff_t TKvIniFile::FindKey(const std::string& section, const std::string& key) const {
  const std::string name = Trim(key);
  std::ptrdiff_t found = -1;
  ForEachSectionLine(section, [&](std::size_t i) {
    if (fLines[i].kind == TLineKind::Key && SameName(fLines[i].name, name)) {
      found = static_cast<std::ptrdiff_t>(i);
      return false;
    }
    return true;
  });
  return found;
}

std::string TKvIniFile::ReadString(const std::string& section, const std::string& key,
                                   const std::string& def) const {
  const std::ptrdiff_t i = FindKey(section, key);
  // The default is cut to kMaxValueLength as well.
  return CutCharacters(i < 0 ? def : fLines[static_cast<std::size_t>(i)].value, kMaxValueLength);
}

std::int32_t TKvIniFile::ReadInteger(const std::string& section, const std::string& key,
                                     std::int32_t def) const {
  const std::string text = Trim(ReadString(section, key, std::string()));
  const char* first = text.data();
  const char* last = first + text.size();
  // Hex needs a digit after 0x and reads as unsigned 32-bit, so "0xFFFFFFFF" gives -1; "-0x1"
  // falls through to decimal and gives def.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::uint32_t value = 0;
    const auto r = std::from_chars(first + 2, last, value, 16);
    return (r.ec == std::errc() && r.ptr == last) ? static_cast<std::int32_t>(value) : def;
  }
  // from_chars does not take a leading +, so it is skipped here; "+" alone leaves nothing and
  // gives def.
  if (first != last && *first == '+') ++first;
  std::int32_t value = 0;
  const auto r = std::from_chars(first, last, value, 10);
  // Out-of-range text such as 3000000000, or trailing text such as "12 ms", gives def.
  return (r.ec == std::errc() && r.ptr == last && first != last) ? value : def;
}

double TKvIniFile::ReadFloat(const std::string& section, const std::string& key, double def) const {
  std::string text = Trim(ReadString(section, key, std::string()));
  // Only the first comma becomes a point: "1,5" reads 1.5 and "1,234,5" gives def.
  const std::size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  double value = 0;
  const auto r = std::from_chars(first, last, value, std::chars_format::general);
  // from_chars also parses inf and nan; isfinite turns those into def.
  if (r.ec != std::errc() || r.ptr != last || first == last || !std::isfinite(value)) return def;
  return value;
}

bool TKvIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  // Text that is not an integer gives def, so "true" does not count as true.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TKvIniFile::CheckName(const std::string& name, bool isKey, const char* what) {
  const std::string trimmed = Trim(name);
  bool ok = !trimmed.empty() && !HasLineBreakOrNul(name);
  if (ok && isKey) {
    // Such a key would be read back by ParseLine as a header, a comment or a different key.
    ok = name.find('=') == std::string::npos && trimmed[0] != '[' && trimmed[0] != ';' &&
         trimmed[0] != '#';
  }
  if (!ok) fLastError = std::string("Invalid ") + what + " name \"" + name + "\"";
  return ok;
}

bool TKvIniFile::WriteString(const std::string& section, const std::string& key,
                             const std::string& value) {
  if (!CheckName(section, false, "section") || !CheckName(key, true, "key")) return false;
  std::string clean = value;
  for (char& c : clean) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  const std::ptrdiff_t found = FindKey(section, key);
  if (found >= 0) {
    TLine& line = fLines[static_cast<std::size_t>(found)];
    // Uses the stored key spelling with no blanks around =, so "Key = v" is rewritten even for the
    // same value, while an identical line leaves Modified false.
    const std::string raw = line.name + "=" + clean;
    if (raw != line.raw) {
      line = ParseLine(raw);
      fModified = true;
    }
    return true;
  }
  // A new key goes after the last key of the section's first occurrence, or right after its
  // header; a new section goes at the end of the file, after a blank line.
  std::ptrdiff_t insertAt = -1;
  bool first = true;
  ForEachSectionLine(section, [&](std::size_t i) {
    if (fLines[i].kind == TLineKind::Section) {
      // A second header of the section stops the search, so a new key joins the first occurrence.
      if (!first) return false;
      first = false;
      // insertAt moves past the header and then past each key, so comments after the last key stay
      // below the new one.
      insertAt = static_cast<std::ptrdiff_t>(i) + 1;
    } else if (fLines[i].kind == TLineKind::Key) {
      insertAt = static_cast<std::ptrdiff_t>(i) + 1;
    }
    return true;
  });
  TLine line = ParseLine(Trim(key) + "=" + clean);
  if (insertAt >= 0) {
    fLines.insert(fLines.begin() + insertAt, std::move(line));
  } else {
    // A blank line comes before the new section unless the file is empty or already ends with a
    // blank line.
    if (!fLines.empty() && !Trim(fLines.back().raw).empty()) fLines.push_back(ParseLine(""));
    fLines.push_back(ParseLine("[" + Trim(section) + "]"));
    fLines.push_back(std::move(line));
  }
  fModified = true;
  return true;
}

bool TKvIniFile::WriteInteger(const std::string& section, const std::string& key,
                              std::int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool TKvIniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  char buf[64];
  // General form with 15 significant digits: 0.1 writes "0.1", 1e20 writes "1e+20".
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string text(buf, r.ptr);
  const std::size_t dot = text.find('.');
  if (dot != std::string::npos) text[dot] = DecimalSeparator();
  return WriteString(section, key, text);
}

bool TKvIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

bool TKvIniFile::SectionExists(const std::string& section) const {
  bool found = false;
  // The first visited line is the header itself, so any visit proves the section exists.
  ForEachSectionLine(section, [&](std::size_t) {
    found = true;
    return false;
  });
  return found;
}

bool TKvIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindKey(section, key) >= 0;
}

bool TKvIniFile::EraseSection(const std::string& section) {
  // Lines are marked first and copied afterwards, because erasing during the walk would shift the
  // indices; lines before the first header are never dropped.
  std::vector<bool> drop(fLines.size(), false);
  bool found = false;
  ForEachSectionLine(section, [&](std::size_t i) {
    drop[i] = found = true;
    return true;
  });
  if (!found) return false;
  std::vector<TLine> kept;
  kept.reserve(fLines.size());
  for (std::size_t i = 0; i < fLines.size(); ++i) {
    if (!drop[i]) kept.push_back(std::move(fLines[i]));
  }
  fLines = std::move(kept);
  fModified = true;
  return true;
}

bool TKvIniFile::DeleteKey(const std::string& section, const std::string& key) {
  bool found = false;
  // FindKey runs again after each erase until no duplicate is left in any occurrence of the
  // section.
  for (std::ptrdiff_t i = FindKey(section, key); i >= 0; i = FindKey(section, key)) {
    fLines.erase(fLines.begin() + i);
    found = true;
  }
  if (found) fModified = true;
  return found;
}

std::vector<std::string> TKvIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  ForEachSectionLine(section, [&](std::size_t i) {
    if (fLines[i].kind == TLineKind::Key) AppendUnique(keys, fLines[i].name);
    return true;
  });
  return keys;
}

std::vector<std::string> TKvIniFile::ReadSections() const {
  std::vector<std::string> sections;
  for (const TLine& line : fLines) {
    if (line.kind == TLineKind::Section) AppendUnique(sections, line.name);
  }
  return sections;
}

namespace {
// 0 means no separator is set, and DecimalSeparator asks the locale.
char gDecimalSeparator = 0;
}  // namespace

void TKvIniFile::SetDecimalSeparator(char separator) {
  // Anything other than . or , resets to the locale.
  gDecimalSeparator = (separator == '.' || separator == ',') ? separator : 0;
}

char TKvIniFile::DecimalSeparator() {
  if (gDecimalSeparator) return gDecimalSeparator;
  const std::lconv* conv = std::localeconv();
  // Only a comma is taken from the locale; any other separator, or missing locale data, falls back
  // to a point.
  const char c = (conv && conv->decimal_point) ? conv->decimal_point[0] : '.';
  return c == ',' ? ',' : '.';
}
