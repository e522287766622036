// USBL diagnostics: the XCVR_USBL signal report and the XCVR_ANALYSE reply.

#include <gtest/gtest.h>

#include "messages/OvCmdMsgAcoTestWire.h"
#include "messages/OvCmdMsgAcoUsbl.h"

namespace {

// An XCVR_USBL report with n samples, c channels and b baselines.
TAcoWire UsblWire(size_t n, size_t c, size_t b) {
  // Layout: five fixed fields, the sample count, the samples, then counted channel and baseline
  // arrays and three angle fields. Sample i is 0.5*i, channel i is raw 455+i and baseline i is
  // -10*i, so each element can be checked from its index.
  TAcoWire wire(EOvCmdId::XCVR_USBL);
  wire.F32("UsblPeakAmplitude", 812.5f).F32("UsblDetectionThreshold", 100.25f);
  wire.U16("UsblFirstCrossingPoint", 140).F32("UsblFirstCrossingMag", 101.5f);
  wire.U16("UsblFirstArrivalPeak", 152).U16("UsblMagnitudeCnt", static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i)
    wire.F32("UsblMagnitude(" + std::to_string(i) + ")", 0.5f * static_cast<float>(i));
  wire.U8("Channels", static_cast<uint8_t>(c));
  for (size_t i = 0; i < c; ++i)
    wire.I16("ChannelMagnitude(" + std::to_string(i) + ")", static_cast<int16_t>(455 + i));
  wire.U8("Baselines", static_cast<uint8_t>(b));
  for (size_t i = 0; i < b; ++i)
    wire.F32("BaselinePhaseAngle(" + std::to_string(i) + ")", -10.0f * static_cast<float>(i));
  wire.I16("AngleAzimuth", -900).I16("AngleElevation", 123).F32("AngleFitError", 0.75f);
  return wire;
}

struct TUsblCase {
  size_t Samples, Channels, Baselines;
};

// Shapes cover empty arrays, single elements, 300 samples (more than a byte holds, carried by the
// 16-bit UsblMagnitudeCnt) and channels with no baselines.
const TUsblCase kUsblCases[] = {{0, 4, 6}, {0, 0, 0}, {1, 1, 1}, {300, 4, 6}, {3, 2, 0}};

TEST(XcvrUsbl, EveryShapeAgainstItsFieldTable) {
  for (const TUsblCase& c : kUsblCases) {
    SCOPED_TRACE(::testing::Message() << c.Samples << "/" << c.Channels << "/" << c.Baselines);
    // The 28 fixed bytes are 18 before the samples (four F32 and three U16), two count bytes and
    // eight angle bytes. For {0, 4, 6} the message is 1 + 28 + 8 + 24 = 61 bytes.
    const TAcoWire wire = UsblWire(c.Samples, c.Channels, c.Baselines);
    // 28 + 4N + 2C + 4B bytes after the identifier.
    EXPECT_EQ(wire.Message().size(), 1 + 28 + 4 * c.Samples + 2 * c.Channels + 4 * c.Baselines);
    AcoCheckLengths(&OvRxClass<TOvCmdMsgRxXcvrUsbl>, wire);

    TOvCmdMsgRxDecode result;
    auto msg = AcoDecode<TOvCmdMsgRxXcvrUsbl>(wire.Line(), result);
    ASSERT_EQ(result, cdec_OK);
    const TOvCmdXcvrUsblCorrelation& corr = msg->Correlation();
    ASSERT_EQ(corr.Magnitude.size(), c.Samples);
    // Multiples of 0.5 below 150 are exact in float, so exact equality holds.
    for (size_t i = 0; i < c.Samples; ++i) EXPECT_EQ(corr.Magnitude[i], 0.5f * i);
    // Channel Rssi is the raw value divided by ten, so channel 1's raw 456 reads 45.6.
    ASSERT_EQ(corr.Channel.size(), c.Channels);
    for (size_t i = 0; i < c.Channels; ++i)
      EXPECT_FLOAT_EQ(corr.Channel[i].Rssi, static_cast<float>((455 + i) / 10.0));
    ASSERT_EQ(msg->Baseline().size(), c.Baselines);
    for (size_t i = 0; i < c.Baselines; ++i) EXPECT_EQ(msg->Baseline()[i].PhaseAngle, -10.0f * i);
  }
}

TEST(XcvrUsbl, ValuesAndTheirLines) {
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxXcvrUsbl>(UsblWire(0, 4, 6).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  const TOvCmdXcvrUsblCorrelation& corr = msg->Correlation();
  EXPECT_EQ(corr.PeakAmplitude, 812.5f);
  EXPECT_EQ(corr.DetectionThreshold, 100.25f);
  EXPECT_EQ(corr.FirstCrossingPoint, 140);
  EXPECT_EQ(corr.FirstCrossingMag, 101.5f);
  EXPECT_EQ(corr.FirstArrivalPeak, 152);
  EXPECT_TRUE(corr.Magnitude.empty());
  EXPECT_FLOAT_EQ(corr.Channel[0].Rssi, 45.5f);  // raw 455
  // Angles are scaled by a tenth as well: raw -900 gives -90 and raw 123 gives 12.3.
  EXPECT_FLOAT_EQ(msg->Angle().Azimuth, -90.0f);
  EXPECT_FLOAT_EQ(msg->Angle().Elevation, 12.3f);
  EXPECT_EQ(msg->AngleFitError(), 0.75f);
  const auto& f = msg->GetFields();
  // Index 7 comes right after CmdId and the six fixed fields because there are no sample lines.
  // The last three lines are the angles, so size-3 is the azimuth.
  EXPECT_EQ(f[7], "Channels = 0x04 (4)");
  EXPECT_EQ(f[8], "ChannelMagnitude(0) = 45.5");
  EXPECT_EQ(f[f.size() - 3], "AngleAzimuth = -90");
}

TEST(XcvrUsbl, ShortTraceStillSizesTheArray) {
  // Five samples announced, two present, nothing after them.
  TAcoWire wire(EOvCmdId::XCVR_USBL);
  // These labels never reach the decoder, which names its own lines. Only the bytes count, and the
  // sixth field announces 5 samples.
  wire.F32("a", 1).F32("b", 1).U16("c", 1).F32("d", 1).U16("e", 1).U16("n", 5);
  wire.F32("m0", 7).F32("m1", 8);
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxXcvrUsbl>(wire.Line(), result);
  EXPECT_EQ(result, cdec_BAD_LEN_UNDER);
  // The array takes the announced size of five, and the three samples that could not be read stay
  // 0.
  EXPECT_EQ(msg->Correlation().Magnitude, (std::vector<float>{7, 8, 0, 0, 0}));
  // The missing counts read 0 and leave their arrays empty.
  EXPECT_TRUE(msg->Correlation().Channel.empty());
  EXPECT_TRUE(msg->Baseline().empty());
  const std::string err = std::string(" = ") + OV_FIELD_ERROR_TEXT;
  const auto& f = msg->GetFields();
  // 17 lines: CmdId, six fixed fields, five samples, Channels, Baselines and three angles. From
  // sample 2 on every line is an error, so index 9 is sample 2, 12 and 13 are the counts and 16 is
  // the last angle.
  ASSERT_EQ(f.size(), 1 + 6 + 5 + 2 + 3u);
  EXPECT_EQ(f[9], "UsblMagnitude(2)" + err);
  EXPECT_EQ(f[12], "Channels" + err);
  EXPECT_EQ(f[13], "Baselines" + err);
  EXPECT_EQ(f[16], "AngleFitError" + err);
}

TEST(XcvrUsbl, TraceOf300SamplesAddsOneLinePerSample) {
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxXcvrUsbl>(UsblWire(300, 4, 6).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  // 1 + 6 + 300 + 1 + 4 + 1 + 6 + 3 = 322 lines. Sample 299 sits at 1 + 6 + 299 = 306 and reads
  // 0.5 * 299 = 149.5.
  EXPECT_EQ(msg->GetFields().size(), 1 + 6 + 300 + 1 + 4 + 1 + 6 + 3u);
  EXPECT_EQ(msg->GetFields()[306], "UsblMagnitude(299) = 149.5");
}

TAcoWire AnalyseWire(uint8_t status) {
  TAcoWire wire(EOvCmdId::XCVR_ANALYSE);
  wire.U8("Status", status).I16("AdcMean", -12).U16("AdcPkPk", 3000);
  // Thirteen bytes after the identifier: U8, I16, U16, U32, I16, I16.
  return wire.U32("AdcRms", 1234).I16("RxLevelPkPk", -205).I16("RxLevelRms", -311);
}

TEST(XcvrAnalyse, FieldTableAndValues) {
  const TAcoWire wire = AnalyseWire(0);
  EXPECT_EQ(wire.Message().size(), 1 + 13u);
  AcoCheckLengths(&OvRxClass<TOvCmdMsgRxXcvrAnalyse>, wire);
  TOvCmdMsgRxDecode result;
  auto msg = AcoDecode<TOvCmdMsgRxXcvrAnalyse>(wire.Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(msg->fStatus, EOvCmdStatus::OK);
  EXPECT_EQ(msg->AdcMean(), -12);
  EXPECT_EQ(msg->AdcPkPk(), 3000);
  // AdcRms and both levels are tenths of the wire value: 1234 gives 123.4, -205 gives -20.5 and
  // -311 gives -31.1.
  EXPECT_FLOAT_EQ(msg->AdcRms(), 123.4f);
  EXPECT_FLOAT_EQ(msg->RxLevelPkPk(), -20.5f);
  EXPECT_FLOAT_EQ(msg->RxLevelRms(), -31.1f);
  // Index 4 follows CmdId, Status, AdcMean and AdcPkPk.
  EXPECT_EQ(msg->GetFields()[4], "AdcRms = 123.4");
}

TEST(XcvrAnalyse, FailedAnalysisStillCarriesItsFields) {
  TOvCmdMsgRxDecode result;
  // Status 0x01 maps to FAIL, yet the same 13 bytes decode fully, since the layout does not depend
  // on the status.
  auto msg = AcoDecode<TOvCmdMsgRxXcvrAnalyse>(AnalyseWire(0x01).Line(), result);
  ASSERT_EQ(result, cdec_OK);
  EXPECT_EQ(msg->fStatus, EOvCmdStatus::FAIL);
  EXPECT_EQ(msg->AdcPkPk(), 3000);
}

}  // namespace
