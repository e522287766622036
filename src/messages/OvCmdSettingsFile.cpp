#include "messages/OvCmdSettingsFile.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "messages/OvCmdSettings.h"
#include "messages/OvCmdSettingsFields.h"
#include "util/KvIniFile.h"

const char* const OV_SETTINGS_FILE_SECTION = "BeaconSettings";
const char* const OV_SETTINGS_FILE_EXT = ".beacon";

namespace {

std::string SectionOrDefault(const std::string& section) {
  return section.empty() ? std::string(OV_SETTINGS_FILE_SECTION) : section;
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void WriteKey(TKvIniFile& ini, const std::string& section, const TOvSettingsField& f,
              const TOvCmdSettings& s, bool& ok) {
  bool written = false;
  if (f.IsAddress())
    written = ini.WriteString(section, f.Key, f.Text(s));
  else if (f.IsBool())
    written = ini.WriteBool(section, f.Key, f.Get(s) != 0.0);
  else if (f.IsReal())  // singles are widened to double before they are written
    written = ini.WriteFloat(section, f.Key, f.Get(s));
  else
    written = ini.WriteInteger(section, f.Key, static_cast<int32_t>(f.Get(s)));
  ok = ok && written;
}

void SetDefault(const TOvSettingsField& f, TOvCmdSettings& s) {
  if (f.IsAddress())
    std::visit(
        [](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, TKvMacAddress> || std::is_same_v<T, TKvIp4Address>)
            *p = T();
        },
        f.Ref(s));
  else
    f.Set(s, f.FileDefault);
}

// Reads one key into the record. A value that is present but does not fit is reported: a text
// that is not a number (or not a finite one), a real outside what its wire field carries (both
// give the default), an integer outside its field's range (its low bits are kept, as the
// record's width holds them), an address that is not in its normal form.
void ReadKey(const TKvIniFile& ini, const std::string& section, const TOvSettingsField& f,
             TOvCmdSettings& s, std::vector<TOvCmdSettingsFileIssue>* issues) {
  if (!ini.ValueExists(section, f.Key)) {
    SetDefault(f, s);
    return;
  }
  const std::string text = ini.ReadString(section, f.Key, std::string());
  bool fits = true;
  if (f.IsAddress()) {
    std::visit(
        [&text](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, TKvMacAddress> || std::is_same_v<T, TKvIp4Address>)
            p->SetAddress(text);
        },
        f.Ref(s));
    fits = SameTextIgnoringCase(Trimmed(text), f.Text(s));
  } else if (f.IsReal()) {
    const double v = ini.ReadFloat(section, f.Key, std::nan(""));
    fits = !std::isnan(v) && v >= f.Min() && v <= f.Max();
    f.Set(s, fits ? v : f.FileDefault);
  } else {
    // Two different defaults tell a malformed text from a number.
    const int32_t v = ini.ReadInteger(section, f.Key, 0);
    if (v != ini.ReadInteger(section, f.Key, 1)) {
      fits = false;
      f.Set(s, f.FileDefault);
    } else {
      f.Set(s, v);
      fits = f.IsBool() || (v >= f.Min() && v <= f.Max());
    }
  }
  if (!fits && issues) issues->push_back({f.Key, text, f.Text(s)});
}

}  // namespace

bool TOvCmdSettings::ToIniFile(TKvIniFile& ini, const std::string& section) const {
  const std::string name = SectionOrDefault(section);
  bool ok = true;
  for (const TOvSettingsField& f : OvSettingsFields()) WriteKey(ini, name, f, *this, ok);
  return ok;
}

bool TOvCmdSettings::FromIniFile(const TKvIniFile& ini, const std::string& section,
                                 std::vector<TOvCmdSettingsFileIssue>* issues) {
  const std::string name = SectionOrDefault(section);
  if (issues) issues->clear();
  for (const TOvSettingsField& f : OvSettingsFields()) ReadKey(ini, name, f, *this, issues);
  return true;
}

bool TOvCmdSettings::ToIniFile(const std::string& fileName, const std::string& section,
                               std::string* errorText) const {
  TKvIniFile ini(fileName);
  // A file that exists but could not be read is never overwritten (its content would be lost).
  bool ok = ini.Loaded() && ToIniFile(ini, section) && ini.Save();
  if (!ok && errorText) {
    *errorText = "Unable to write to " + fileName;
    if (!ini.LastError().empty()) *errorText += " (" + ini.LastError() + ")";
  }
  return ok;
}

bool TOvCmdSettings::FromIniFile(const std::string& fileName, const std::string& section,
                                 std::vector<TOvCmdSettingsFileIssue>* issues) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return false;
  const TKvIniFile ini(fileName);
  if (!ini.Loaded()) return false;
  return FromIniFile(ini, section, issues);
}
