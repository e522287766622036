#pragma once

// Received USBL diagnostics: the signal report of one reception and the receiver analysis
// reply.

#include <cstdint>
#include <vector>

#include "messages/OvCmdMsgRxStatus.h"
#include "messages/OvCmdUsbl.h"
#include "protocol/OvCmdMsg.h"
#include "util/KvGeometry.h"

// XCVR_USBL: the correlation trace, the channels, the baselines and the resolved direction.
// Each array element is one field line, named "Pattern(index)".
class TOvCmdMsgRxXcvrUsbl : public TOvCmdMsgRx {
 public:
  const TOvCmdXcvrUsblCorrelation& Correlation() const { return fCorrelation; }
  const std::vector<TOvCmdXcvrUsblBaseline>& Baseline() const { return fBaseline; }
  const TSphericalAngle<float>& Angle() const { return fAngle; }
  float AngleFitError() const { return fAngleFitError; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  TOvCmdXcvrUsblCorrelation fCorrelation;
  std::vector<TOvCmdXcvrUsblBaseline> fBaseline;
  TSphericalAngle<float> fAngle{};
  float fAngleFitError = 0.0f;
};

// XCVR_ANALYSE reply: a non-zero status means no analysis was made.
class TOvCmdMsgRxXcvrAnalyse : public TOvCmdMsgRx_Status {
 public:
  int16_t AdcMean() const { return fAdcMean; }
  uint16_t AdcPkPk() const { return fAdcPkPk; }
  float AdcRms() const { return fAdcRms; }
  float RxLevelPkPk() const { return fRxLevelPkPk; }  // dB
  float RxLevelRms() const { return fRxLevelRms; }    // dB

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  int16_t fAdcMean = 0;
  uint16_t fAdcPkPk = 0;
  float fAdcRms = 0.0f;
  float fRxLevelPkPk = 0.0f;
  float fRxLevelRms = 0.0f;
};
