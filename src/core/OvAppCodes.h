#pragma once
// The notification codes of the application: raised by the application object, handled by
// the main window and the pages. The pointer parameter 0 of a code that has one holds the
// address of a reference: for 258 and 259 a TKvIniFile* (the open INI file), for 263 and 264
// a TOvComPortSwitch* (the application object's port); for 513 and 514 the address of the
// application object's TOvCmdInfo and TOvCmdSettings themselves.

#include <cstdint>

enum : uint16_t {
  OV_NOTIFY_SETTINGS_DEFAULT = 0x0101,    // "Default application settings"
  OV_NOTIFY_SETTINGS_LOAD = 0x0102,       // "Load application settings" (ptr 0: the INI file)
  OV_NOTIFY_SETTINGS_SAVE = 0x0103,       // "Save application settings" (ptr 0: the INI file)
  OV_NOTIFY_SETTINGS_STORE = 0x0104,      // "Store application settings"
  OV_NOTIFY_SETTINGS_APPLY = 0x0105,      // "Apply application settings"
  OV_NOTIFY_CAPTION_UPDATE = 0x0106,      // "Update application caption" (never raised)
  OV_NOTIFY_COMMS_CONNECTED = 0x0107,     // "Connected to COM port" (ptr 0: the port)
  OV_NOTIFY_COMMS_DISCONNECTED = 0x0108,  // "Disconnected from COM port" (ptr 0: the port)
  OV_NOTIFY_BEACON_INFO = 0x0201,         // "Beacon Info read" (ptr 0: the information record)
  OV_NOTIFY_BEACON_SETTINGS = 0x0202,     // "Beacon Settings read" (ptr 0: the settings record)
};

// One code as the application object registers it.
struct TOvAppCodeDef {
  uint16_t Code;
  const char* Name;
  bool Log;  // raising it is logged
};

// The codes in the order they are registered.
inline constexpr TOvAppCodeDef kOvAppCodes[] = {
    {OV_NOTIFY_SETTINGS_DEFAULT, "Default application settings", true},
    {OV_NOTIFY_SETTINGS_LOAD, "Load application settings", true},
    {OV_NOTIFY_SETTINGS_SAVE, "Save application settings", true},
    {OV_NOTIFY_SETTINGS_STORE, "Store application settings", true},
    {OV_NOTIFY_SETTINGS_APPLY, "Apply application settings", true},
    {OV_NOTIFY_CAPTION_UPDATE, "Update application caption", false},
    {OV_NOTIFY_COMMS_CONNECTED, "Connected to COM port", false},
    {OV_NOTIFY_COMMS_DISCONNECTED, "Disconnected from COM port", false},
    {OV_NOTIFY_BEACON_INFO, "Beacon Info read", true},
    {OV_NOTIFY_BEACON_SETTINGS, "Beacon Settings read", true},
};
