#pragma once
// Beacon settings files: the settings record kept on the PC as an INI file. The record's own
// operations TOvCmdSettings::ToIniFile and FromIniFile (OvCmdSettings.h) read and write it;
// this header names the file's conventions.
//
// One key per field (flag bits as separate Booleans), integers in decimal (read also as
// "0x…" hexadecimal), Booleans as 1 and 0, reals with up to 15 significant digits, the MAC
// address as six hexadecimal groups joined by "-" and IPv4 addresses in dotted form. The keys,
// their order and their defaults are those of the record's field table (OvCmdSettingsFields.h).
// Reading stores each integer in its field's width; a key that is absent, or whose text is not
// a finite number the field can hold, gives its default, so a file without the section gives
// the default record. Every value present that did not fit is reported to the caller.

// The section used when none is named.
extern const char* const OV_SETTINGS_FILE_SECTION;  // "BeaconSettings"
// The extension the settings page gives such files.
extern const char* const OV_SETTINGS_FILE_EXT;  // ".beacon"
