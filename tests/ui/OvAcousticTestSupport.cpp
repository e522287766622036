/*
 * Serializes a test fix into message bytes in the beacon's field order, adding the range and
 * position groups only when their flags ask for them.
 */
#include "OvAcousticTestSupport.h"

void TOvTestFix::AppendTo(TOvTestBytes& bytes) const {
  bytes.U8(Dest).U8(Src).U8(Flags).U8(MsgType);
  bytes.I16(0).I16(0).I16(0);         // attitude
  bytes.U16(0).U16(15000).I16(Rssi);  // local depth, sound velocity, signal strength
  if (Flags & 0x01) bytes.U32(1000).I32(13333).U16(RangeDist);
  if (Flags & 0x04) bytes.I16(Easting).I16(Northing).I16(Depth);
}
