/*
 * Converts a message's field lines and directly added values into one record, printed either as a
 * "name=value" line or as a JSON object. OvCtlFieldValue classifies a field's text by trying a
 * fixed series of patterns. TOvCtlRecord keeps its values in the order they were added, and Json
 * and Text walk that list. Number and Bool values carry the exact text JSON needs, so Json writes
 * them unquoted.
 */
#include "OvCtlRecord.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace {

// "0x0E10 (3600)" or "0x…(-5)": the decimal in brackets.
const std::regex kHexDecimal(R"(^0x[0-9A-Fa-f]+ \((-?[0-9]+)\)$)");
// "'hello' (0x68, 0x65, …)": the characters in quotes.
const std::regex kBytes(R"(^'(.*)' \(0x[0-9A-Fa-f]{2}(, 0x[0-9A-Fa-f]{2})*\)$)");
// "OK (0x00)", "BEACON_3 (0x3)": the code's name.
const std::regex kCodeName(R"(^([A-Za-z0-9_]+) \(0x[0-9A-Fa-f]+\)$)");
// A real as the messages write it, with a point or the locale's comma.
const std::regex kNumber(R"(^-?[0-9]+([.,][0-9]+)?([eE][-+]?[0-9]+)?$)");
// "PacketData[5]": the name without the count.
const std::regex kCountedName(R"(^(.*)\[[0-9]+\]$)");

std::string NumberText(double value) {
  // JSON has no literal for NaN or infinity. Otherwise %.15g keeps 15 significant digits, so 0.1
  // gives "0.1" and 1e21 gives "1e+21".
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

bool NeedsQuotes(const std::string& text) {
  // An empty text is quoted so that it stays visible as "" in a line.
  if (text.empty()) return true;
  for (unsigned char c : text)
    if (c <= ' ' || c == '"' || c == '\\' || c > 126) return true;
  return false;
}

// The text in double quotes, with quotes and backslashes escaped and control characters as
// \u00XX (JSON, which so escapes every byte above 126 too, for valid output whatever the
// input) or \xNN (a people's line).
std::string Escaped(const std::string& text, bool json) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < ' ' || c == 127 || (json && c > 126)) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, json ? "\\u%04X" : "\\x%02X", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Quoted(const std::string& text) {
  return NeedsQuotes(text) ? Escaped(text, false) : text;
}

}  // namespace

std::string OvCtlJsonString(const std::string& text) {
  return Escaped(text, true);
}

TOvCtlRecord::TValue OvCtlFieldValue(const std::string& name, const std::string& text) {
  TOvCtlRecord::TValue v;
  v.Name = name;
  std::smatch m;
  // "0x0E10 (3600)" becomes the number 3600.
  if (std::regex_match(text, m, kHexDecimal)) {
    v.Kind = TOvCtlRecord::TKind::Number;
    v.Text = m[1];
  } else if (text == "TRUE" || text == "FALSE") {
    v.Kind = TOvCtlRecord::TKind::Bool;
    v.Text = text == "TRUE" ? "true" : "false";
  } else if (std::regex_match(text, m, kBytes)) {
    // The characters of a text; the byte codes ("00-1A-2B") of anything else, such as an
    // address, whose dots would hide its bytes.
    const std::string codes = text.substr(m.position(1) + m.length(1) + 2);
    std::string hex;
    bool printable = true;
    for (size_t at = codes.find("0x"); at != std::string::npos; at = codes.find("0x", at + 2)) {
      const std::string code = codes.substr(at + 2, 2);
      const unsigned long b = std::strtoul(code.c_str(), nullptr, 16);
      // Any byte outside 32..126, such as 0x0A, makes the whole value print as its byte codes;
      // "hi\n" gives "68-69-0A" as each code is written.
      printable = printable && b >= 32 && b <= 126;
      hex += (hex.empty() ? "" : "-") + code;
    }
    v.Text = printable ? std::string(m[1]) : hex;
  } else if (std::regex_match(text, m, kCodeName)) {
    // Kind stays Text, so "OK (0x00)" gives the text "OK".
    v.Text = m[1];
  } else if (std::regex_match(text, kNumber)) {
    v.Kind = TOvCtlRecord::TKind::Number;
    v.Text = text;
    for (char& c : v.Text)
      if (c == ',') c = '.';
    // JSON has no leading zeros ("007"), so such a number goes through a double.
    const size_t digits = v.Text[0] == '-' ? 1 : 0;
    // For example, "-007" becomes -7 and then "-7". "0.5" is left as it is, because the character
    // after the 0 is not a digit.
    if (v.Text.size() > digits + 1 && v.Text[digits] == '0' &&
        std::isdigit(static_cast<unsigned char>(v.Text[digits + 1])))
      v.Text = NumberText(std::strtod(v.Text.c_str(), nullptr));
  } else {
    v.Text = text;
  }
  return v;
}

TOvCtlRecord& TOvCtlRecord::Add(const std::string& name, const std::string& text) {
  fValues.push_back({name, TKind::Text, text, {}});
  return *this;
}

TOvCtlRecord& TOvCtlRecord::AddNumber(const std::string& name, double value) {
  fValues.push_back({name, TKind::Number, NumberText(value), {}});
  return *this;
}

TOvCtlRecord& TOvCtlRecord::AddInt(const std::string& name, long long value) {
  fValues.push_back({name, TKind::Number, std::to_string(value), {}});
  return *this;
}

TOvCtlRecord& TOvCtlRecord::AddBool(const std::string& name, bool value) {
  fValues.push_back({name, TKind::Bool, value ? "true" : "false", {}});
  return *this;
}

TOvCtlRecord& TOvCtlRecord::AddList(const std::string& name,
                                    const std::vector<std::string>& items) {
  fValues.push_back({name, TKind::List, std::string(), items});
  return *this;
}

TOvCtlRecord& TOvCtlRecord::AddField(const std::string& line) {
  const size_t eq = line.find(" = ");
  // A line without " = " is kept whole under the name "Text".
  if (eq == std::string::npos) return Add("Text", line);
  std::string name = line.substr(0, eq);
  std::smatch m;
  // "PacketData[5]" becomes "PacketData"; names without a count are kept as they are.
  if (std::regex_match(name, m, kCountedName)) name = m[1];
  fValues.push_back(OvCtlFieldValue(name, line.substr(eq + 3)));
  return *this;
}

TOvCtlRecord& TOvCtlRecord::AddFields(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) AddField(line);
  return *this;
}

const TOvCtlRecord::TValue* TOvCtlRecord::Find(const std::string& name) const {
  // Names may repeat, and only the first value with that name is returned.
  for (const TValue& v : fValues)
    if (v.Name == name) return &v;
  return nullptr;
}

std::string TOvCtlRecord::Json() const {
  std::string out = "{";
  for (const TValue& v : fValues) {
    // `out` already holds "{", so a comma goes before every value except the first.
    if (out.size() > 1) out += ',';
    out += OvCtlJsonString(v.Name) + ':';
    switch (v.Kind) {
      case TKind::Text:
        out += OvCtlJsonString(v.Text);
        break;
      case TKind::Number:
      case TKind::Bool:
        out += v.Text;
        break;
      case TKind::List: {
        out += '[';
        for (size_t i = 0; i < v.Items.size(); ++i)
          out += (i ? "," : "") + OvCtlJsonString(v.Items[i]);
        out += ']';
        break;
      }
    }
  }
  return out + "}";
}

std::string TOvCtlRecord::Text() const {
  std::string out;
  for (const TValue& v : fValues) {
    if (!out.empty()) out += ' ';
    // The value is written without "CmdId=", so the message's name starts the line.
    if (v.Name == "CmdId") {
      out += Quoted(v.Text);
      continue;
    }
    out += v.Name + '=';
    if (v.Kind == TKind::List) {
      std::string joined;
      // A list's items are joined by commas, and the joined text is quoted as a whole when it
      // needs to be.
      for (size_t i = 0; i < v.Items.size(); ++i) joined += (i ? "," : "") + v.Items[i];
      out += Quoted(joined);
    } else if (v.Kind == TKind::Text) {
      out += Quoted(v.Text);
    } else {
      out += v.Text;
    }
  }
  return out;
}
