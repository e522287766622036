/*
 * Decodes the USBL signal report and the receiver analysis reply. The report is a fixed header,
 * then three counted arrays each preceded by its count, then the resolved angle and fit error.
 * Every element read shares one error flag.
 */
#include "messages/OvCmdMsgAcoUsbl.h"

#include "messages/OvCmdMsgAcoFields.h"

TOvCmdMsgRxDecode TOvCmdMsgRxXcvrUsbl::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  TOvCmdXcvrUsblCorrelation& c = fCorrelation;
  c.PeakAmplitude = ReadSingle("UsblPeakAmplitude", 0, error);
  c.DetectionThreshold = ReadSingle("UsblDetectionThreshold", 0, error);
  c.FirstCrossingPoint = ReadUInt16("UsblFirstCrossingPoint", 0, error);
  c.FirstCrossingMag = ReadSingle("UsblFirstCrossingMag", 0, error);
  c.FirstArrivalPeak = ReadUInt16("UsblFirstArrivalPeak", 0, error);

  // The count is 16 bits, so up to 65535 samples; names are built only when the message records
  // fields.
  const uint16_t samples = ReadUInt16("UsblMagnitudeCnt", 0, error);
  OvReadCountedArray(c.Magnitude, samples, [&](size_t i, float& magnitude) {
    magnitude = ReadSingle(OvIndexedName(*this, "UsblMagnitude", i), 0, error);
  });

  const uint8_t channels = ReadUInt8("Channels", 0, error);
  OvReadCountedArray(c.Channel, channels, [&](size_t i, TOvCmdXcvrUsblCorrelationChannel& ch) {
    // A wire value of -453 gives an Rssi of -45.3.
    ch.Rssi = static_cast<float>(
        ReadInt16Scaled(OvIndexedName(*this, "ChannelMagnitude", i), 0, 10, error));
  });

  const uint8_t baselines = ReadUInt8("Baselines", 0, error);
  // Baselines go to their own vector, outside the correlation record.
  OvReadCountedArray(fBaseline, baselines, [&](size_t i, TOvCmdXcvrUsblBaseline& baseline) {
    baseline.PhaseAngle = ReadSingle(OvIndexedName(*this, "BaselinePhaseAngle", i), 0, error);
  });

  // An azimuth of 1800 on the wire reads as 180.0 degrees.
  OvReadScaledFields<float>(*this, "Angle",
                            {{"Azimuth", OvScaled::Int16, 10, &fAngle.Azimuth},
                             {"Elevation", OvScaled::Int16, 10, &fAngle.Elevation}},
                            error);
  fAngleFitError = ReadSingle("AngleFitError", 0, error);
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxXcvrAnalyse::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRx_Status::DecodeFields();
  bool error = false;
  fAdcMean = ReadInt16("AdcMean", 0, error);
  fAdcPkPk = ReadUInt16("AdcPkPk", 0, error);
  // AdcRms comes from a 32-bit unsigned value and the two levels from 16-bit signed ones, all
  // divided by 10.
  OvReadScaledFields<float>(*this, "",
                            {{"AdcRms", OvScaled::UInt32, 10, &fAdcRms},
                             {"RxLevelPkPk", OvScaled::Int16, 10, &fRxLevelPkPk},
                             {"RxLevelRms", OvScaled::Int16, 10, &fRxLevelRms}},
                            error);
  return OvCmdDecodeResult(inherited, error);
}
