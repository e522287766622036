#pragma once
// INI files: the application settings file, beacon settings files and any other text file of
// sections ("[name]") holding "key=value" lines.
//
// The whole file is held in memory as its lines, so everything the program does not touch
// (unknown sections and keys, comments, blank lines, odd lines) is written back in its place
// and in its own spelling. Section and key names match without regard to (ASCII) letter case;
// section names may contain backslashes ("Application\Window(0)") and brackets. Values are
// returned as written, without surrounding blanks; a read returns at most 2047 characters.
// Where a key occurs more than once in a section (or a section more than once), the first
// occurrence counts, for reading and for writing.
//
// Writes change the memory copy only; Save() writes the whole file at once, through a
// temporary file renamed over the old one, so a failed save leaves the old file as it was.
// A file that could not be read (damaged, unreadable, larger than 16 MiB) is never
// overwritten: Save() refuses, so the unread content is not lost.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TKvIniFile {
 public:
  // Longest value a read returns, in characters (UTF-8 sequences are never split).
  static constexpr std::size_t kMaxValueLength = 2047;

  // Opens the file at `path` and reads it (see Load). Check Loaded() or LastError().
  explicit TKvIniFile(std::string path);

  const std::string& FileName() const { return fFileName; }

  // Reads the file again, dropping unsaved changes. A missing file is not an error: the
  // memory copy is empty and the first Save() creates the file. Returns false (with
  // LastError()) when the file exists but cannot be read or is too large; the memory copy is
  // then empty and Save() refuses to overwrite the file.
  bool Load();
  bool Reload() { return Load(); }
  // True when the last Load() succeeded (a missing file counts as success).
  bool Loaded() const { return fLoaded; }

  // Writes the memory copy to the file when it changed since the last Load()/Save().
  // Returns false with LastError() when the file could not be written; the old file is
  // then unchanged and the changes stay in memory for another attempt.
  bool Save();
  bool UpdateFile() { return Save(); }
  // Unsaved changes exist.
  bool Modified() const { return fModified; }
  // The reason of the last failed operation; empty after a successful Load or Save.
  const std::string& LastError() const { return fLastError; }

  // Reading. A missing section or key, or a value that does not convert, gives `def`.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  // Decimal, or hexadecimal after "0x"/"0X" (at least one digit, up to 32 bits).
  std::int32_t ReadInteger(const std::string& section, const std::string& key,
                           std::int32_t def) const;
  // A real with "." or "," as decimal separator; infinities and NaN give `def`.
  double ReadFloat(const std::string& section, const std::string& key, double def) const;
  // An integer (as ReadInteger); non-zero is true.
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;

  // Writing. Returns false (and changes nothing) for an empty section or key name, a key
  // containing "=", or a name beginning with "[" , ";" or "#" or holding a line break. Line
  // breaks and NUL characters in a value are replaced by spaces so a value always stays on
  // its own line.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
  // General format, up to 15 significant digits, with DecimalSeparator().
  bool WriteFloat(const std::string& section, const std::string& key, double value);
  // Written as "1" or "0".
  bool WriteBool(const std::string& section, const std::string& key, bool value);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Removes every occurrence of the section with its lines. Returns whether one existed.
  bool EraseSection(const std::string& section);
  // Removes every line of the key in the section. Returns whether one existed.
  bool DeleteKey(const std::string& section, const std::string& key);
  // The keys of the section in file order, each once, spelled as in the file.
  std::vector<std::string> ReadSection(const std::string& section) const;
  // The section names in file order, each once, spelled as in the file.
  std::vector<std::string> ReadSections() const;

  // The file's text as Save() would write it.
  std::string Text() const;

  // The decimal separator written by WriteFloat: the one set by SetDecimalSeparator, else
  // the C library's current locale ("." in the "C" locale, "," where the user's regional
  // settings use a comma). Reading accepts either.
  static char DecimalSeparator();
  // Sets the separator ('.' or ','); 0 returns to the C library's locale.
  static void SetDecimalSeparator(char separator);

 private:
  enum class TLineKind { Other, Section, Key };
  struct TLine {
    std::string raw;  // the line as read, without its line break
    TLineKind kind;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed (cut at a NUL)
  };

  void Parse(const std::string& text);
  static TLine ParseLine(std::string raw);
  // Index of the first line of `key` in any occurrence of `section` (file order), or -1.
  std::ptrdiff_t FindKey(const std::string& section, const std::string& key) const;
  // Calls `fn(index)` for every line belonging to a section named `section` (its header
  // included); stops early when `fn` returns false.
  template <typename Fn>
  void ForEachSectionLine(const std::string& section, Fn fn) const;
  bool CheckName(const std::string& name, bool isKey, const char* what);

  std::string fFileName;
  std::vector<TLine> fLines;
  std::string fLineBreak = "\n";
  bool fBom = false;
  bool fLoaded = false;
  bool fModified = false;
  std::string fLastError;
};
