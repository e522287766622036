/*
 * Decodes navigation replies and position updates, each after the fix read by the acoustic fix
 * base. The query response reuses the request's decode, so its flags are known before the optional
 * groups are read. A group appears only when its flag is set.
 */
#include "messages/OvCmdMsgAcoNav.h"

#include "messages/OvCmdMsgAcoFields.h"

namespace {
constexpr double kMilliArcSecondsPerDegree = 3600000.0;
}  // namespace

TOvCmdMsgRxDecode TOvCmdMsgRxNavQueryReq::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx_AcoFix::DecodeFields();
  bool error = false;
  fQueryFlags = TOvCmdDefs::GetNavQueryFlags(ReadUInt8("QueryFlags", 0, error));
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxNavQueryResp::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRxNavQueryReq::DecodeFields();
  bool error = false;
  // Cleared first, so groups not asked for read 0 rather than values left by an earlier decode of
  // this object.
  fQueryDepth = 0.0f;
  fQuerySupply = 0.0f;
  fQueryTemperature = 0.0f;
  fQueryAttitude = TAttitude<float>();
  // With only depth and temperature asked, the message holds QueryDepth then QueryTemperature, and
  // a wire depth of 125 reads as 12.5.
  if (fQueryFlags.Contains(NAV_QUERY_DEPTH))
    OvReadScaledFields<float>(*this, "", {{"QueryDepth", OvScaled::Int32, 10, &fQueryDepth}},
                              error);
  if (fQueryFlags.Contains(NAV_QUERY_SUPPLY))
    OvReadScaledFields<float>(*this, "", {{"QuerySupply", OvScaled::UInt16, 10, &fQuerySupply}},
                              error);
  if (fQueryFlags.Contains(NAV_QUERY_TEMP))
    OvReadScaledFields<float>(
        *this, "", {{"QueryTemperature", OvScaled::Int16, 10, &fQueryTemperature}}, error);
  if (fQueryFlags.Contains(NAV_QUERY_ATTITUDE)) {
    // The prefix gives the names "QueryAttitudeYaw", "QueryAttitudePitch" and "QueryAttitudeRoll".
    OvReadScaledFields<float>(*this, "QueryAttitude",
                              {{"Yaw", OvScaled::Int16, 10, &fQueryAttitude.Yaw},
                               {"Pitch", OvScaled::Int16, 10, &fQueryAttitude.Pitch},
                               {"Roll", OvScaled::Int16, 10, &fQueryAttitude.Roll}},
                              error);
  }
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxNavRefPosUpdate::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx_AcoFix::DecodeFields();
  bool error = false;
  // Both are whole milliseconds of arc: 162000000 divided by 3600000 gives 45 degrees.
  const int32_t latitude = ReadInt32("PositionRefLatitude", 0, error);
  const int32_t longitude = ReadInt32("PositionRefLongitude", 0, error);
  // The latitude and longitude records clamp and wrap their values.
  fPosition =
      TKvPositionLL(latitude / kMilliArcSecondsPerDegree, longitude / kMilliArcSecondsPerDegree);
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxNavBeaconPosUpdate::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx_AcoFix::DecodeFields();
  bool error = false;
  fBeaconId = ReadBeaconId("BeaconId", error);
  double easting = 0.0, northing = 0.0, depth = 0.0;
  // A wire depth of 150 reads as 15.0 m and is stored as a height of -15.0.
  OvReadScaledFields<double>(*this, "PositionRelative",
                             {{"Easting", OvScaled::Int16, 10, &easting},
                              {"Northing", OvScaled::Int16, 10, &northing},
                              {"Depth", OvScaled::Int16, 10, &depth}},
                             error);
  fPosition = TKvPositionNEH(easting, northing, 0.0 - depth);  // 0.0 - keeps a zero depth +0
  return OvCmdDecodeResult(inherited, error);
}
