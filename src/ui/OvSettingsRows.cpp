/*
 * Declares the rows of the four settings tabs as constant tables. Small helpers build one control
 * entry for each kind and leave the members that kind does not use empty or zero. Each getter
 * builds its table once in a function-local static and returns a reference that stays valid for
 * the rest of the program. Every control carries its object name, the settings-file key of its
 * record field and a caption. Rows group controls under one label, optionally with an information
 * icon or a note, and groups gather rows under a caption.
 */
#include "ui/OvSettingsRows.h"

namespace {

using K = EOvSettingsCtl;
using B = EOvSettingsGroupButtons;

// Edits have no check-box text, so Text stays empty. Decimals sets how many decimal places the
// edit shows, for example 3 for the pressure offset and 6 for the soft-iron terms.
TOvSettingsCtlDef Real(const char* name, const char* key, const char* caption, int decimals,
                       const char* prefix, const char* suffix) {
  return {K::Real, name, key, caption, "", decimals, prefix, suffix, nullptr};
}

// Integer edits show no decimals, so Decimals is 0.
TOvSettingsCtlDef Integer(const char* name, const char* key, const char* caption,
                          const char* prefix, const char* suffix) {
  return {K::Integer, name, key, caption, "", 0, prefix, suffix, nullptr};
}

// The box text defaults to "Enabled". The Activity Output row passes its own text so that its
// three boxes in one row can be told apart.
TOvSettingsCtlDef Check(const char* name, const char* key, const char* caption,
                        const char* text = "Enabled") {
  return {K::Check, name, key, caption, text, 0, "", "", nullptr};
}

// Every status box binds the same key, "StatusFields". Its bit number rides in Decimals, and its
// text serves as both caption and box text; for example "Attitude" is bit 1.
TOvSettingsCtlDef StatusField(const char* name, const char* text, int bit) {
  return {K::StatusField, name, "StatusFields", text, text, bit, "", "", nullptr};
}

// A list entry carries only its name, key and caption; nothing here fills in its items.
TOvSettingsCtlDef List(const char* name, const char* key, const char* caption) {
  return {K::List, name, key, caption, "", 0, "", "", nullptr};
}

// Info, InfoName and Note default to null, so most rows pass only a caption and controls. The rows
// here that have an information icon give both its tool tip and its object name.
TOvSettingsRowDef Row(const char* caption, std::vector<TOvSettingsCtlDef> controls,
                      const char* info = nullptr, const char* infoName = nullptr,
                      const char* note = nullptr) {
  return {caption, std::move(controls), info, infoName, note};
}

}  // namespace

// The Beacon tab has environment values, the status output mode with six check boxes for bits 0 to
// 5 of one field, and the mounting orientation.
const std::vector<TOvSettingsGroupDef>& OvSettingsBeaconGroups() {
  // Built on the first call, and the language initialises a function-local static only once, even
  // when first calls happen concurrently. The Inverted entry is written out in full because no
  // helper builds that kind; its key names the roll field, and "Inverted" is its box text.
  static const std::vector<TOvSettingsGroupDef> groups = {
      {"Environment",
       {Row("Pressure Offset",
            {Real("uEnvPressureOffsetEdt", "EnvPressureOffset", "Pressure Offset", 3, "", " Bar")}),
        Row("Auto-Zero Pressure Offset",
            {Check("uEnvPressureOffsetAutoChk", "EnvPressureOffsetAuto",
                   "Auto-Zero Pressure Offset")}),
        Row("Salinity", {Real("uEnvSalinityEdt", "EnvSalinity", "Salinity", 1, "", " ppt")}),
        Row("Velocity Of Sound",
            {Real("uEnvVosEdt", "EnvVos", "Velocity Of Sound", 1, "", " m/s")}),
        Row("Auto-Calculate VOS", {Check("uEnvVosAutoChk", "EnvVosAuto", "Auto-Calculate VOS")})},
       B::None},
      {"Status Output",
       {Row("Mode", {List("uStatusModeCbo", "StatusMode", "Mode")}),
        Row("Fields", {StatusField("uStatusFieldEnvChk", "Environment", 0),
                       StatusField("uStatusFieldAttChk", "Attitude", 1),
                       StatusField("uStatusFieldMagCalChk", "Magnetic Cal", 2),
                       StatusField("uStatusFieldAccCalChk", "Accelerometer Limits", 3),
                       StatusField("uStatusFieldRawChk", "AHRS Raw Data", 4),
                       StatusField("uStatusFieldCompChk", "AHRS Compensated Data", 5)})},
       B::None},
      {"Attitude Correction",
       {Row("Orientation", {{K::Inverted, "uAhrsInvertedChk", "AhrsOffsetRoll", "Orientation",
                             "Inverted", 0, "", "", nullptr}})},
       B::None},
  };
  return groups;
}

// The Comms tab has the main and aux port baud rates, each a list of codes.
const std::vector<TOvSettingsGroupDef>& OvSettingsCommsGroups() {
  // Built once on the first call; later calls return this same vector.
  static const std::vector<TOvSettingsGroupDef> groups = {
      {"Serial Ports",
       {Row("Main Port Baud Rate",
            {List("uComMainBaudCbo", "ComUartMainBaud", "Main Port Baud Rate")}),
        Row("Aux Port Baud Rate",
            {List("uComAuxBaudCbo", "ComUartAuxBaud", "Aux Port Baud Rate")})},
       B::None},
  };
  return groups;
}

// The Transceiver tab has the beacon configuration, the USBL attitude source and the position
// filter settings.
const std::vector<TOvSettingsGroupDef>& OvSettingsXcvrGroups() {
  // Beacon ID is the only spin entry and the only control with a Hint, which is its own tool tip;
  // its row also has an information icon. Each of the three fixed-attitude edits has its own
  // caption, so a message names the axis. The "Use AHRS Attitude" row ends with a plain note.
  static const std::vector<TOvSettingsGroupDef> groups = {
      {"Configuration",
       {Row("Beacon ID",
            {{K::Spin, "uXcvrBeaconIdSpn", "XcvrBeaconId", "Beacon ID", "", 0, "", "",
              "Sets the unique Beacon ID code to the current setup. No other beacon should use "
              "this code."}},
            "Each Beacon must have a unique ID value assigned, allowing messages to be sent to "
            "specific beacons, and senders identified.",
            "uXcvrBeaconIdInfo"),
        Row("Timeout Range",
            {Integer("uXcvrRangeTmoEdt", "XcvrRangeTmo", "Timeout Range", "", " m")},
            "Messages received from beacons that lie beyond this range will be ignored.",
            "uXcvrRangeTmoInfo"),
        Row("Response Time",
            {Integer("uXcvrResponseTimeEdt", "XcvrResponseTime", "Response Time", "", " ms")},
            "The response time specified how long the beacon waits between receiving a request "
            "message and transmitting a response message. To ensure accurate ranging, each "
            "beacon MUST be configured to use the same time for this value.",
            "uXcvrResponseTimeInfo"),
        Row("Activity Output",
            {Check("uXcvrDiagMsgsChk", "XcvrDiagMsgs", "Tx/Rx Messages", "Tx/Rx Messages"),
             Check("uXcvrFixMsgsChk", "XcvrUsblFixMsgs", "Fix Messages", "Fix Messages"),
             Check("uXcvrUsblMsgsChk", "XcvrUsblSignalMsgs", "USBL Messages", "USBL Messages")})},
       B::None},
      {"USBL Attitude Source",
       {Row("Use AHRS Attitude",
            {Check("uXcvrUsblUseAhrsChk", "XcvrUsblUseAhrs", "Use AHRS Attitude")}, nullptr,
            nullptr, "(If disabled, fixed attitude below will be used...)"),
        Row("Fixed Attitude",
            {Real("uXcvrAttitudeYawEdt", "XcvrAttitudeYaw", "Fixed Attitude Yaw", 1, "", " ° Yaw"),
             Real("uXcvrAttitudePitchEdt", "XcvrAttitudePitch", "Fixed Attitude Pitch", 1, "",
                  " ° Pitch"),
             Real("uXcvrAttitudeRollEdt", "XcvrAttitudeRoll", "Fixed Attitude Roll", 1, "",
                  " ° Roll")})},
       B::None},
      {"Position Filter",
       {Row("Use Position Filter",
            {Check("uXcvrPosFltEnableChk", "XcvrPosFltEnable", "Use Position Filter")}),
        Row("Velocity Limit",
            {Integer("uXcvrPosFltVelocityEdt", "XcvrPosFltVelocityLim", "Velocity Limit", "",
                     " m/s")},
            "The Position Filter velocity limit determine how far a beacon is allowed to have "
            "moved based on the time between successive interrogations.",
            "uXcvrPosFltVelocityInfo"),
        Row("Angular Spreading",
            {Integer("uXcvrPosFltAngularEdt", "XcvrPosFltAngularLim", "Angular Spreading", "",
                     " °")},
            "The Position Filter angular limit allow decreasing azimuth accuracy with increased "
            "range to be accounted for, movements within this angular limit (regardless of "
            "velocity) will be allowed.",
            "uXcvrPosFltAngularInfo"),
        Row("Timeout", {Integer("uXcvrPosFltTimeoutEdt", "XcvrPosFltTimeout", "Timeout", "", " s")},
            "The Position Filter timeout determine the inactive period of beacon communication "
            "after which the position filter resets, allowing the next position regardless of "
            "locaiton.",
            "uXcvrPosFltTimeoutInfo")},
       B::None},
  };
  return groups;
}

// The AHRS tab has the magnetometer, gyroscope and accelerometer calibrations.
const std::vector<TOvSettingsGroupDef>& OvSettingsAhrsGroups() {
  // The magnetometer and accelerometer groups are closed by their calibration buttons
  // (B::Magnetometer, B::Accelerometer); the gyroscope group has none. Sensor offsets and
  // accelerometer limits are integer edits, while the magnetometer terms are real edits with 3 or
  // 6 decimals.
  static const std::vector<TOvSettingsGroupDef> groups = {
      {"Magnetometer Calibration (Heading)",
       {Row("Magnetic Calibration",
            {Check("uAhrsMagValidChk", "AhrsCalMagValid", "Magnetic Calibration", "Valid")}),
        Row("Hard Iron Correction",
            {Real("uAhrsMagHardXEdt", "AhrsCalMagHardX", "Hard Iron Correction X", 3, "X ", ""),
             Real("uAhrsMagHardYEdt", "AhrsCalMagHardY", "Hard Iron Correction Y", 3, "Y ", ""),
             Real("uAhrsMagHardZEdt", "AhrsCalMagHardZ", "Hard Iron Correction Z", 3, "Z ", "")}),
        Row("Soft Iron Correction",
            {Real("uAhrsMagSoftXEdt", "AhrsCalMagSoftX", "Soft Iron Correction X", 6, "X ", ""),
             Real("uAhrsMagSoftYEdt", "AhrsCalMagSoftY", "Soft Iron Correction Y", 6, "Y ", ""),
             Real("uAhrsMagSoftZEdt", "AhrsCalMagSoftZ", "Soft Iron Correction Z", 6, "Z ", "")}),
        Row("Calibration Field Scalar",
            {Real("uAhrsMagFieldEdt", "AhrsCalMagField", "Calibration Field Scalar", 3, "", "")}),
        Row("Calibration Fit Error", {Real("uAhrsMagFitErrorEdt", "AhrsCalMagFitError",
                                           "Calibration Fit Error", 1, "", " %")}),
        Row("Dynamic Calibration",
            {Check("uAhrsMagAutoChk", "AhrsCalMagAuto", "Dynamic Calibration")})},
       B::Magnetometer},
      {"Rotational Rate-Gyroscope Calibration",
       {Row("Sensor Offset",
            {Integer("uAhrsGyroXEdt", "AhrsCalGyroOffsetX", "Sensor Offset X", "X ", ""),
             Integer("uAhrsGyroYEdt", "AhrsCalGyroOffsetY", "Sensor Offset Y", "Y ", ""),
             Integer("uAhrsGyroZEdt", "AhrsCalGyroOffsetZ", "Sensor Offset Z", "Z ", "")})},
       B::None},
      {"Accelerometer Calibration (Pitch and Roll)",
       {Row("Sensor Minimum (for -1G)",
            {Integer("uAhrsAccMinXEdt", "AhrsCalAccMinX", "Sensor Minimum X", "", ""),
             Integer("uAhrsAccMinYEdt", "AhrsCalAccMinY", "Sensor Minimum Y", "", ""),
             Integer("uAhrsAccMinZEdt", "AhrsCalAccMinZ", "Sensor Minimum Z", "", "")}),
        Row("Sensor Maximum (for +1G)",
            {Integer("uAhrsAccMaxXEdt", "AhrsCalAccMaxX", "Sensor Maximum X", "", ""),
             Integer("uAhrsAccMaxYEdt", "AhrsCalAccMaxY", "Sensor Maximum Y", "", ""),
             Integer("uAhrsAccMaxZEdt", "AhrsCalAccMaxZ", "Sensor Maximum Z", "", "")})},
       B::Accelerometer},
  };
  return groups;
}
