#pragma once
// Acoustic geometry of the virtual beacon: travel times, which fix groups a received message
// type gets, the fix measured on a message from a remote beacon, and the USBL signal
// diagnostics (correlation trace, channel levels, baseline phases) behind a USBL fix.

#include <cstdint>
#include <vector>

#include "messages/OvCmdUsbl.h"
#include "messages/OvCmdXcvrFix.h"
#include "protocol/OvCmdDefs.h"
#include "sim/OvSimMsg.h"
#include "sim/OvSimRandom.h"
#include "util/KvGeometry.h"

// What the local beacon knows when it makes a fix.
struct TOvSimFixContext {
  uint8_t LocalId = 1;
  TAttitude<double> Attitude{};  // the beacon's attitude
  double Heading = 0;            // heading that turns bearings into the receiver's frame
  double Depth = 0;              // the beacon's depth
  double Vos = 1500;             // velocity of sound, m/s
  bool PosFilter = false;        // the position filter is on (it may flag an outlier)
};

// USBL receiver channels and baselines reported with every USBL fix.
constexpr int kOvSimUsblChannels = 4;
constexpr int kOvSimUsblBaselines = 6;

struct TOvSimUsblSignal {
  TOvCmdXcvrUsblCorrelation Correlation;
  std::vector<TOvCmdXcvrUsblBaseline> Baseline;
  TSphericalAngle<float> Angle{};
  float AngleFitError = 0;
};

// The velocity of sound used for travel times: the given one when plausible, else 1500 m/s.
double OvSimTravelVos(double vos);
// Straight-line distance between the local beacon (at the surface position 0, 0 and depth
// `localDepth`) and a remote beacon.
double OvSimRange(double localDepth, const TCartesian<double>& remote);
// The type a remote beacon answers a request type with; requests are 2, 4 and 6.
bool OvSimIsRequest(EOvCmdAcoMsgType type);
EOvCmdAcoMsgType OvSimResponseType(EOvCmdAcoMsgType request);
// Groups a fix on a received message of this type carries: range on every response, a USBL
// direction on the USBL and enhanced types, a position on the USBL and enhanced responses.
TOvCmdXcvrFixFlags OvSimFixFlags(EOvCmdAcoMsgType type);

// The fix the local beacon makes on a message of `type` from beacon `srcId` at `remote`.
TOvCmdXcvrFix OvSimMakeFix(const TOvSimFixContext& ctx, uint8_t srcId, uint8_t destId,
                           EOvCmdAcoMsgType type, const TCartesian<double>& remote,
                           TOvSimRandom& random);

// The signal diagnostics behind a USBL fix: a trace of `samples` magnitudes with a detection
// point and a peak, the fix's channel levels and six baseline phases that fit its direction.
TOvSimUsblSignal OvSimMakeUsblSignal(const TOvCmdXcvrFix& fix, int samples, TOvSimRandom& random);
// Appends the XCVR_USBL fields.
void OvSimPutUsblSignal(TOvSimMsg& msg, const TOvSimUsblSignal& signal);
