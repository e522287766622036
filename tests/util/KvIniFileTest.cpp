/*
 * Tests TKvIniFile, an INI reader and editor that keeps the file's own text and changes only the
 * lines it writes. The file is loaded when the object is constructed. Reads match section and key
 * names without regard to case, and writes change memory and set Modified. Save goes through
 * KvWriteFileAtomic, so the write-fault hook drives its failure tests. The tests cover odd lines,
 * byte-for-byte preservation, line-break styles, number forms, name checks and value flattening,
 * and they require that a failed load or save never replaces the file on disk.
 */
#include "util/KvIniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestTempDir.h"
#include "util/KvFileIo.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Binary mode, so fixtures with CR, NUL or arbitrary bytes reach the file unchanged.
void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// An INI file in a fresh folder, created from the given bytes.
struct TIniFixture {
  TTestTempDir dir;
  // Declared after dir, because members are initialized in declaration order and this one uses
  // dir.
  std::string path = dir.Path("test.ini");
  explicit TIniFixture(const std::string& bytes) { Spit(path, bytes); }
};

// A missing file counts as loaded and empty: reads give their defaults, and the file only appears
// once Save has a change to write.
TEST(KvIniFile, MissingFileReadsDefaultsAndIsCreatedByFirstSave) {
  TTestTempDir dir;
  TKvIniFile ini(dir.Path("new.ini"));
  EXPECT_TRUE(ini.Loaded());
  EXPECT_EQ(ini.ReadString("Application", "UserName", "Unknown"), "Unknown");
  EXPECT_EQ(ini.ReadInteger("Application", "Windows", 0), 0);
  EXPECT_FALSE(ini.SectionExists("Application"));
  EXPECT_TRUE(ini.Save());  // nothing changed: no empty file is created
  EXPECT_TRUE(dir.List().empty());
  ASSERT_TRUE(ini.WriteInteger("Application", "Windows", 1));
  EXPECT_TRUE(ini.Modified());
  ASSERT_TRUE(ini.Save()) << ini.LastError();
  EXPECT_FALSE(ini.Modified());
  // The new file uses LF breaks.
  EXPECT_EQ(Slurp(dir.Path("new.ini")), "[Application]\nWindows=1\n");
}

// Sample holding every line kind: a comment and an orphan key before any section, spaces around a
// value, a key repeated in another case, a value with more equals signs, a hash comment, a bracket
// inside a header, a section repeated in lower case, lines without a key, and a last line with no
// break.
const char kSample[] =
    "; settings of the tool\r\n"
    "orphan=outside any section\r\n"
    "\r\n"
    "[Application]\r\n"
    "UserName = Jane Doe \r\n"
    "Windows=2\r\n"
    "windows=99\r\n"
    "Formula=a=b=c\r\n"
    "# hash comment=ignored\r\n"
    "[Application\\Window(0)]\r\n"
    "Id=MAIN\r\n"
    "[ Odd]Name] \r\n"
    "k=v\r\n"
    "[application]\r\n"
    "Second=from the repeated section\r\n"
    "UserName=shadowed\r\n"
    "garbage line without equals\r\n"
    "=no key\r\n"
    "Last=no line break";

// Reads from a file with every kind of line: names match without regard to case, the first
// occurrence of a key wins, and comments, orphans and garbage never read as keys.
TEST(KvIniFile, ReadsSample) {
  // The expected values show trimming (Jane Doe), first occurrence winning (2 over 99), and keys
  // from the repeated section and the unterminated last line being visible.
  const struct {
    const char* section;
    const char* key;
    const char* expect;  // nullptr: not present
  } cases[] = {
      {"Application", "UserName", "Jane Doe"},
      {"APPLICATION", "username", "Jane Doe"},
      {"Application", "Windows", "2"},
      {"Application", "Formula", "a=b=c"},
      {"Application", "# hash comment", nullptr},
      {"Application\\Window(0)", "Id", "MAIN"},
      {"application\\window(0)", "ID", "MAIN"},
      {"Odd]Name", "k", "v"},
      {"Application", "Second", "from the repeated section"},
      {"Application", "Last", "no line break"},
      {"Application", "garbage line without equals", nullptr},
      {"", "orphan", nullptr},
      {"Application", "orphan", nullptr},
      {"Window(0)", "Id", nullptr},
  };
  TIniFixture f(kSample);
  TKvIniFile ini(f.path);
  ASSERT_TRUE(ini.Loaded()) << ini.LastError();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.ValueExists(c.section, c.key), c.expect != nullptr);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.expect ? c.expect : "<def>");
  }
  // Each section is listed once, in order of first appearance and with its first spelling, so the
  // repeated [application] adds nothing. The header [ Odd]Name] yields Odd]Name, the name running
  // to the last bracket with spaces trimmed.
  EXPECT_EQ(ini.ReadSections(),
            (std::vector<std::string>{"Application", "Application\\Window(0)", "Odd]Name"}));
  // Keys of both Application occurrences merge in file order, with case duplicates and later
  // repeats dropped, so windows and the second UserName are absent.
  EXPECT_EQ(ini.ReadSection("application"),
            (std::vector<std::string>{"UserName", "Windows", "Formula", "Second", "Last"}));
  EXPECT_TRUE(ini.ReadSection("none").empty());
}

// Changing one key leaves every other byte of the file as it was, line breaks included.
TEST(KvIniFile, SaveKeepsEverythingItDidNotWrite) {
  TIniFixture f(kSample);
  TKvIniFile ini(f.path);
  // Upper-case names still find Windows=2, and its value is replaced in place.
  ASSERT_TRUE(ini.WriteInteger("APPLICATION", "WINDOWS", 1));
  ASSERT_TRUE(ini.Save()) << ini.LastError();
  std::string expect = kSample;
  // 9 is the length of Windows=2, so exactly that text is swapped.
  expect.replace(expect.find("Windows=2"), 9, "Windows=1");
  expect += "\r\n";  // the last line gets its line break
  EXPECT_EQ(Slurp(f.path), expect);
}

TEST(KvIniFile, WritingSameValueDoesNotModify) {
  // Writing the stored value again, reached through other name cases, leaves Modified false, so
  // Save has nothing to write.
  TIniFixture f("[A]\nx=1\n");
  TKvIniFile ini(f.path);
  ASSERT_TRUE(ini.WriteInteger("a", "X", 1));
  EXPECT_FALSE(ini.Modified());
}

TEST(KvIniFile, NewKeysAndSectionsGoInPlace) {
  // A new key goes after the last key of its section, before the comment and blank line that
  // precede the next section. An empty section takes it right after its header, and a new section
  // is appended after a blank line.
  TIniFixture f("[A]\nx=1\n; about B\n\n[B]\n[C]\ny=2\n");
  TKvIniFile ini(f.path);
  ASSERT_TRUE(ini.WriteString("a", "New", "n"));
  ASSERT_TRUE(ini.WriteString("B", "b", "1"));
  ASSERT_TRUE(ini.WriteString("D", "d", "4"));
  EXPECT_EQ(ini.Text(), "[A]\nx=1\nNew=n\n; about B\n\n[B]\nb=1\n[C]\ny=2\n\n[D]\nd=4\n");
}

// LF and CR LF are kept, a lone CR becomes LF, a missing final break is added in the file's style,
// and a leading byte order mark survives.
TEST(KvIniFile, LineBreakStylesAndBom) {
  const struct {
    const char* in;
    const char* out;  // text written back after changing x to 2
  } cases[] = {
      {"[A]\nx=1\n", "[A]\nx=2\n"},
      {"[A]\r\nx=1\r\n", "[A]\r\nx=2\r\n"},
      {"[A]\rx=1", "[A]\nx=2\n"},
      {"[A]\r\nx=1", "[A]\r\nx=2\r\n"},
      {"\xEF\xBB\xBF[A]\nx=1\n", "\xEF\xBB\xBF[A]\nx=2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    TIniFixture f(c.in);
    TKvIniFile ini(f.path);
    EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1);
    ASSERT_TRUE(ini.WriteInteger("A", "x", 2));
    EXPECT_EQ(ini.Text(), c.out);
  }
}

// Decimal and 0x hexadecimal are accepted, with a sign and surrounding spaces. Hex takes up to 32
// bits and wraps, so 0xFFFFFFFF reads as -1, while decimal must fit int32_t. Partial numbers,
// empty text and a space after the sign give the default.
TEST(KvIniFile, ReadInteger) {
  const struct {
    const char* text;
    std::int32_t expect;  // default is -99
  } cases[] = {
      {"12", 12},
      {"-7", -7},
      {"+7", 7},
      {"  42 ", 42},
      {"0x1F", 31},
      {"0X1f", 31},
      {"0x0F", 15},
      {"0xFFFFFFFF", -1},
      {"0x100000000", -99},
      {"0x", -99},
      {"0xG", -99},
      {"12abc", -99},
      {"", -99},
      {"1.5", -99},
      {"2147483647", 2147483647},
      {"2147483648", -99},
      {"-2147483648", -2147483647 - 1},
      {"yes", -99},
      {"+", -99},
      {"- 1", -99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TIniFixture f(std::string("[S]\nk=") + c.text + "\n");
    TKvIniFile ini(f.path);
    EXPECT_EQ(ini.ReadInteger("S", "k", -99), c.expect);
  }
}

// Any number that reads as nonzero, hex included, gives true and 0 gives false; text that is not a
// number gives the default.
TEST(KvIniFile, ReadBool) {
  const struct {
    const char* text;
    bool def;
    bool expect;
  } cases[] = {
      {"1", false, true},    {"0", true, false},     {"2", false, true},   {"-1", false, true},
      {"0x10", false, true}, {"true", false, false}, {"true", true, true}, {"", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TIniFixture f(std::string("[S]\nk=") + c.text + "\n");
    TKvIniFile ini(f.path);
    EXPECT_EQ(ini.ReadBool("S", "k", c.def), c.expect);
  }
}

// Both point and comma are accepted as the decimal separator and exponents are allowed; nan, inf,
// a second separator, thousands grouping or trailing text give the default.
TEST(KvIniFile, ReadFloat) {
  const struct {
    const char* text;
    double expect;  // default is -1
  } cases[] = {
      {"1475", 1475}, {"35.3", 35.3},  {"35,3", 35.3},  {"-0.5", -0.5},
      {"+2", 2},      {"1e3", 1000},   {"1E-3", 0.001}, {" 7.25 ", 7.25},
      {"abc", -1},    {"", -1},        {"nan", -1},     {"inf", -1},
      {"1.2.3", -1},  {"1,000.5", -1}, {"3x", -1},      {"0.949999988079071", 0.949999988079071},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TIniFixture f(std::string("[S]\nk=") + c.text + "\n");
    TKvIniFile ini(f.path);
    EXPECT_EQ(ini.ReadFloat("S", "k", -1), c.expect);
  }
}

// Floats are written with 15 significant digits, so 0.95f becomes 0.949999988079071 and 1e20
// becomes 1e+20; booleans are written as 1 and 0.
TEST(KvIniFile, WriteValueForms) {
  const struct {
    double value;
    const char* text;
  } floats[] = {
      {1475, "1475"},     {35.3, "35.3"},
      {1.0, "1"},         {static_cast<double>(0.95f), "0.949999988079071"},
      {-0.001, "-0.001"}, {1e20, "1e+20"},
  };
  TTestTempDir dir;
  TKvIniFile ini(dir.Path("v.ini"));
  for (const auto& c : floats) {
    ASSERT_TRUE(ini.WriteFloat("S", "f", c.value));
    EXPECT_EQ(ini.ReadString("S", "f", ""), c.text);
    // Compared with std::stod of the written text, which checks the round trip of that text rather
    // than the original double.
    EXPECT_EQ(ini.ReadFloat("S", "f", 0), std::stod(c.text));
  }
  ASSERT_TRUE(ini.WriteBool("S", "b", true));
  EXPECT_EQ(ini.ReadString("S", "b", ""), "1");
  ASSERT_TRUE(ini.WriteBool("S", "b", false));
  EXPECT_EQ(ini.ReadString("S", "b", ""), "0");
  // The minimum int32 is spelled -2147483647 - 1 because the literal 2147483648 does not fit int;
  // its text must show the full magnitude.
  ASSERT_TRUE(ini.WriteInteger("S", "i", -2147483647 - 1));
  EXPECT_EQ(ini.ReadString("S", "i", ""), "-2147483648");
}

// The user's regional settings decide the decimal separator written; reading takes either.
TEST(KvIniFile, WriteFloatUsesDecimalSeparator) {
  TTestTempDir dir;
  TKvIniFile ini(dir.Path("v.ini"));
  EXPECT_EQ(TKvIniFile::DecimalSeparator(), '.');  // the "C" locale of the tests
  // The separator is static and so shared by every TKvIniFile; passing 0 drops the override, after
  // which the write below uses a point again.
  TKvIniFile::SetDecimalSeparator(',');
  ASSERT_TRUE(ini.WriteFloat("S", "f", 35.3));
  ASSERT_TRUE(ini.WriteFloat("S", "g", 1475));
  TKvIniFile::SetDecimalSeparator(0);
  EXPECT_EQ(ini.ReadString("S", "f", ""), "35,3");
  // Whole numbers have no separator, so this text is the same under either setting.
  EXPECT_EQ(ini.ReadString("S", "g", ""), "1475");
  EXPECT_EQ(ini.ReadFloat("S", "f", 0), 35.3);
  ASSERT_TRUE(ini.WriteFloat("S", "f", 35.3));
  EXPECT_EQ(ini.ReadString("S", "f", ""), "35.3");
}

// The 2047 limit counts characters, not bytes: a two-byte UTF-8 accent comes back as 4094 bytes,
// and a value of exactly 2047 is returned whole.
TEST(KvIniFile, ReadReturnsAtMost2047Characters) {
  TTestTempDir dir;
  TKvIniFile ini(dir.Path("long.ini"));
  ASSERT_TRUE(ini.WriteString("S", "ascii", std::string(5000, 'a')));
  EXPECT_EQ(ini.ReadString("S", "ascii", ""), std::string(2047, 'a'));
  std::string accents;
  for (int i = 0; i < 3000; ++i) accents += "\xC3\xA9";  // é
  ASSERT_TRUE(ini.WriteString("S", "utf8", accents));
  EXPECT_EQ(ini.ReadString("S", "utf8", ""), accents.substr(0, 2 * 2047));
  ASSERT_TRUE(ini.WriteString("S", "exact", std::string(2047, 'b')));
  EXPECT_EQ(ini.ReadString("S", "exact", "").size(), 2047u);
  // The file keeps the whole value.
  ASSERT_TRUE(ini.Save());
  EXPECT_NE(Slurp(ini.FileName()).find(std::string(5000, 'a')), std::string::npos);
}

TEST(KvIniFile, WriteRefusesNamesThatWouldBreakTheFile) {
  const struct {
    const char* section;
    // A std::string, so one row can hold an embedded NUL.
    std::string key;
  } bad[] = {
      {"", "k"},
      {"  ", "k"},
      {"S", ""},
      {"S", " "},
      {"S", "a=b"},
      {"S", "[x]"},
      {"S", ";c"},
      {"S", "#c"},
      {"S\n[T]", "k"},
      {"S", "k\r\nz"},
      {"S", std::string("k\0x", 3)},
  };
  TTestTempDir dir;
  TKvIniFile ini(dir.Path("names.ini"));
  for (const auto& c : bad) {
    SCOPED_TRACE(c.key);
    // Every name that is empty, only spaces, or holds an equals sign, brackets, a leading comment
    // mark, a line break or a NUL is refused with an Invalid message.
    EXPECT_FALSE(ini.WriteString(c.section, c.key, "v"));
    EXPECT_NE(ini.LastError().find("Invalid"), std::string::npos);
  }
  EXPECT_FALSE(ini.Modified());
  // Refused writes leave no trace, not even an empty section header.
  EXPECT_EQ(ini.Text(), "");
}

// A value can never add lines (and so keys or sections) to the file.
TEST(KvIniFile, ValueLineBreaksAreFlattened) {
  TTestTempDir dir;
  TKvIniFile ini(dir.Path("inject.ini"));
  // 15 bytes, so the NUL before b belongs to the value.
  ASSERT_TRUE(ini.WriteString("S", "k", std::string("a\r\n[Evil]\nx=1\0b", 15)));
  ASSERT_TRUE(ini.Save());
  TKvIniFile back(ini.FileName());
  EXPECT_EQ(back.ReadSections(), std::vector<std::string>{"S"});
  // Each CR, LF and NUL becomes one space, so CR LF gives two, and no [Evil] section appears on
  // reload.
  EXPECT_EQ(back.ReadString("S", "k", ""), "a  [Evil] x=1 b");
}

TEST(KvIniFile, EraseSectionAndDeleteKey) {
  TIniFixture f("[A]\nx=1\nX=2\ny=3\n[B]\nz=4\n[a]\nx=5\n");
  TKvIniFile ini(f.path);
  // DeleteKey removes the key in every case spelling and from both occurrences of the section,
  // returning whether anything was removed; an emptied header such as [a] stays.
  EXPECT_TRUE(ini.DeleteKey("a", "x"));  // every occurrence goes
  EXPECT_FALSE(ini.ValueExists("A", "x"));
  EXPECT_FALSE(ini.DeleteKey("A", "x"));
  EXPECT_FALSE(ini.DeleteKey("None", "x"));
  EXPECT_EQ(ini.Text(), "[A]\ny=3\n[B]\nz=4\n[a]\n");
  // EraseSection removes every occurrence of the section together with its keys.
  EXPECT_TRUE(ini.EraseSection("A"));  // both occurrences
  EXPECT_FALSE(ini.SectionExists("a"));
  EXPECT_FALSE(ini.EraseSection("A"));
  EXPECT_EQ(ini.Text(), "[B]\nz=4\n");
}

TEST(KvIniFile, ReloadDropsUnsavedChanges) {
  TIniFixture f("[A]\nx=1\n");
  TKvIniFile ini(f.path);
  ASSERT_TRUE(ini.WriteInteger("A", "x", 5));
  Spit(f.path, "[A]\nx=7\n");
  // Rereads the file from disk and discards the unsaved value 5.
  EXPECT_TRUE(ini.Reload());
  EXPECT_FALSE(ini.Modified());
  EXPECT_EQ(ini.ReadInteger("A", "x", 0), 7);
}

// A failed save returns false with a reason, leaves the old file byte for byte, and keeps the
// changes in memory so a later save can still write them.
TEST(KvIniFile, FailedSaveKeepsOldFile) {
  const std::string old = "; keep me\r\n[Application]\r\nWindows=3\r\n";
  for (TKvWriteStage stage : {TKvWriteStage::CreateTemp, TKvWriteStage::Write, TKvWriteStage::Sync,
                              TKvWriteStage::Rename}) {
    SCOPED_TRACE(static_cast<int>(stage));
    TIniFixture f(old);
    TKvIniFile ini(f.path);
    ASSERT_TRUE(ini.WriteInteger("Application", "Windows", 1));
    // Every stage fails with ENOSPC, so the same message text is checked for each.
    KvSetWriteFaultHook([stage](TKvWriteStage s) { return s == stage ? ENOSPC : 0; });
    EXPECT_FALSE(ini.Save());
    KvSetWriteFaultHook({});
    EXPECT_NE(ini.LastError().find("No space left on device"), std::string::npos);
    EXPECT_EQ(Slurp(f.path), old);
    EXPECT_EQ(f.dir.List(), std::vector<std::string>{"test.ini"});
    EXPECT_TRUE(ini.Modified());
    // With the hook cleared, the same object saves the change it kept, and a fresh object then
    // reads 1 from disk.
    ASSERT_TRUE(ini.Save()) << ini.LastError();
    EXPECT_EQ(TKvIniFile(f.path).ReadInteger("Application", "Windows", 0), 1);
  }
}

TEST(KvIniFile, SaveIntoMissingFolderFails) {
  TTestTempDir dir;
  // Loading from a missing folder still succeeds as an empty file; only Save fails, with the path
  // in its message.
  TKvIniFile ini(dir.Path("gone/settings.ini"));
  EXPECT_TRUE(ini.Loaded());
  ASSERT_TRUE(ini.WriteString("A", "x", "1"));
  EXPECT_FALSE(ini.Save());
  EXPECT_NE(ini.LastError().find("gone/settings.ini"), std::string::npos) << ini.LastError();
}

// A file that could not be read is refused, and never overwritten with the little the
// program wrote afterwards.
TEST(KvIniFile, UnreadableOrHugeFileIsNotOverwritten) {
  TTestTempDir dir;
  const std::string huge = dir.Path("huge.ini");
  Spit(huge, "[A]\nx=1\n");
  // 300 MiB, above the reader's size limit, so the load fails on the size alone.
  ASSERT_EQ(::truncate(huge.c_str(), 300ll * 1024 * 1024), 0);  // sparse
  // A folder named like an INI file is the second unreadable path.
  ASSERT_EQ(::mkdir(dir.Path("folder.ini").c_str(), 0755), 0);
  for (const std::string& path : {huge, dir.Path("folder.ini")}) {
    SCOPED_TRACE(path);
    TKvIniFile ini(path);
    EXPECT_FALSE(ini.Loaded());
    EXPECT_FALSE(ini.LastError().empty());
    EXPECT_EQ(ini.ReadInteger("A", "x", -1), -1);
    // Writes still succeed in memory after a failed load; only Save refuses them.
    ASSERT_TRUE(ini.WriteInteger("A", "x", 2));
    EXPECT_FALSE(ini.Save());
    EXPECT_NE(ini.LastError().find("not overwritten"), std::string::npos) << ini.LastError();
  }
  struct stat st {};
  ASSERT_EQ(::stat(huge.c_str(), &st), 0);
  // Both refused saves left the huge file at its full size.
  EXPECT_EQ(st.st_size, 300ll * 1024 * 1024);
}

// Damaged content never crashes the reader; what can be read is read, and an unchanged file
// is not rewritten.
TEST(KvIniFile, BinaryGarbage) {
  std::string bytes = "[A]\nx=1\0tail\n";
  // Appends NULs, high bytes and a bracketed NUL followed by an equals sign, shapes that the
  // header and key parsing must survive.
  bytes.insert(bytes.end(), {'\0', '\xFF', '\xFE', '[', '\0', ']', '=', '\n', '\x01'});
  // 4096 bytes of varied filler from a fixed arithmetic sequence.
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 131 + 7) & 0xFF);
  // A 100000-byte value, which reads back capped at 2047.
  bytes += "\n[B]\ny=" + std::string(100000, 'z') + "\n";
  TIniFixture f(bytes);
  TKvIniFile ini(f.path);
  ASSERT_TRUE(ini.Loaded());
  EXPECT_EQ(ini.ReadString("A", "x", ""), "1");  // the value ends at the NUL
  EXPECT_EQ(ini.ReadString("B", "y", "").size(), 2047u);
  EXPECT_TRUE(ini.Save());
  EXPECT_EQ(Slurp(f.path), bytes);
}

}  // namespace
