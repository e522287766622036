#pragma once
// One result line of orvane-ctl: named values printed either as text for people
// ("name=value …") or as one JSON object (JSON Lines for scripts).
//
// A message's field lines ("Uptime = 0x00000E10 (3600)", "Status = OK (0x00)",
// "PacketData[5] = 'hello' (0x68, …)") become values by their names: numbers where the line
// holds one, Booleans for TRUE and FALSE, the name of a code, the characters of a byte field,
// and text for everything else.

#include <string>
#include <utility>
#include <vector>

class TOvCtlRecord {
 public:
  enum class TKind { Text, Number, Bool, List };
  struct TValue {
    std::string Name;
    TKind Kind = TKind::Text;
    std::string Text;                // the number as JSON writes it, "true"/"false", or the text
    std::vector<std::string> Items;  // a list of texts
  };

  TOvCtlRecord& Add(const std::string& name, const std::string& text);
  TOvCtlRecord& AddNumber(const std::string& name, double value);
  TOvCtlRecord& AddInt(const std::string& name, long long value);
  TOvCtlRecord& AddBool(const std::string& name, bool value);
  TOvCtlRecord& AddList(const std::string& name, const std::vector<std::string>& items);
  // One field line of a message, or every one of them.
  TOvCtlRecord& AddField(const std::string& line);
  TOvCtlRecord& AddFields(const std::vector<std::string>& lines);

  const std::vector<TValue>& Values() const { return fValues; }
  // The value of that name, or nullptr.
  const TValue* Find(const std::string& name) const;

  // {"name":value,…} on one line.
  std::string Json() const;
  // name=value pairs separated by blanks; a text holding blanks or quotes is quoted. A value
  // named CmdId is written alone, so a message's line starts with its name.
  std::string Text() const;

 private:
  std::vector<TValue> fValues;
};

// The value a field text stands for (see the header comment).
TOvCtlRecord::TValue OvCtlFieldValue(const std::string& name, const std::string& text);
// A JSON string literal of an 8-bit text (control characters and bytes above 126 are written
// as \u00XX, so any input gives valid JSON).
std::string OvCtlJsonString(const std::string& text);
