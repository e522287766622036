#pragma once
// The settings page's editable rows as one table: for each control its kind, object name,
// record field (by settings-file key), caption, decimals, prefix and suffix. The page makes
// each control and its binding from its entry, so a control cannot be made without its binding
// or bound to a field by a misspelt name; the ranges come from the record's field table.

#include <vector>

enum class EOvSettingsCtl {
  Real,         // real edit
  Integer,      // integer edit
  Check,        // check box of a Boolean
  StatusField,  // check box of one bit (Decimals) of the status field set
  Inverted,     // the mounting offset's "Inverted" box
  Spin,         // spin box
  List          // drop-down list of codes
};

struct TOvSettingsCtlDef {
  EOvSettingsCtl Kind;
  const char* Name;     // object name
  const char* Key;      // the record field's settings-file key
  const char* Caption;  // names the value in messages
  const char* Text;     // a check box's text
  int Decimals;         // real edits; the bit of a status field box
  const char* Prefix;
  const char* Suffix;
  const char* Hint;  // tool tip of the control itself
};

struct TOvSettingsRowDef {
  const char* Caption;
  std::vector<TOvSettingsCtlDef> Controls;
  const char* Info;      // tool tip of an information icon after the controls
  const char* InfoName;  // that icon's object name
  const char* Note;      // a plain text after the controls
};

// Calibration buttons that end a group.
enum class EOvSettingsGroupButtons { None, Magnetometer, Accelerometer };

struct TOvSettingsGroupDef {
  const char* Caption;
  std::vector<TOvSettingsRowDef> Rows;
  EOvSettingsGroupButtons Buttons;
};

// The groups of each tab below its fixed parts, top to bottom.
const std::vector<TOvSettingsGroupDef>& OvSettingsBeaconGroups();
const std::vector<TOvSettingsGroupDef>& OvSettingsCommsGroups();
const std::vector<TOvSettingsGroupDef>& OvSettingsXcvrGroups();
const std::vector<TOvSettingsGroupDef>& OvSettingsAhrsGroups();
