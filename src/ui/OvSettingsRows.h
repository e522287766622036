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
  const char* Name = nullptr;     // object name
  const char* Key = nullptr;      // the record field's settings-file key
  const char* Caption = nullptr;  // names the value in messages
  const char* Text = nullptr;     // a check box's text
  int Decimals;                   // real edits; the bit of a status field box
  const char* Prefix = nullptr;
  const char* Suffix = nullptr;
  const char* Hint = nullptr;  // tool tip of the control itself
};

struct TOvSettingsRowDef {
  const char* Caption = nullptr;
  std::vector<TOvSettingsCtlDef> Controls;
  const char* Info = nullptr;      // tool tip of an information icon after the controls
  const char* InfoName = nullptr;  // that icon's object name
  const char* Note = nullptr;      // a plain text after the controls
};

// Calibration buttons that end a group.
enum class EOvSettingsGroupButtons { None, Magnetometer, Accelerometer };

struct TOvSettingsGroupDef {
  const char* Caption = nullptr;
  std::vector<TOvSettingsRowDef> Rows;
  EOvSettingsGroupButtons Buttons;
};

// The groups of each tab below its fixed parts, top to bottom.
const std::vector<TOvSettingsGroupDef>& OvSettingsBeaconGroups();
const std::vector<TOvSettingsGroupDef>& OvSettingsCommsGroups();
const std::vector<TOvSettingsGroupDef>& OvSettingsXcvrGroups();
const std::vector<TOvSettingsGroupDef>& OvSettingsAhrsGroups();
