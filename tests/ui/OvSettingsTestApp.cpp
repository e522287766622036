/*
 * Implements the page fixture on top of the application harness and its fake port. SetUp connects
 * the harness, and the helpers feed beacon replies in through Receive and decode what the program
 * wrote from the port's recorded lines. ReceiveSettings reuses the SETTINGS_SET encoding and
 * ReceiveInfo lays out the SYS_INFO fields one by one.
 */
#include "OvSettingsTestApp.h"

#include "core/OvSettings.h"
#include "messages/OvCmdSettingsMsg.h"

void TOvPageAppTest::SetUp() {
  fHarness = std::make_unique<TOvTestApp>();
  fApp = &fHarness->App();
  // An ASSERT in SetUp ends the test here if the fake connection fails.
  ASSERT_TRUE(fHarness->ConnectFake());
}

void TOvPageAppTest::TearDown() {
  // fApp points into the harness, so it is cleared before the harness is destroyed.
  fApp = nullptr;
  fHarness.reset();
}

TOvComPortFake& TOvPageAppTest::Port() {
  return fHarness->Port();
}

QString TOvPageAppTest::FilePath(const char* name) const {
  return QString::fromStdString(fHarness->Dir().Path(name));
}

void TOvPageAppTest::Receive(const TOvTestBytes& bytes) {
  fHarness->Receive(bytes);
}

std::vector<uint8_t> TOvPageAppTest::SettingsSetBytes(const TOvCmdSettings& settings) {
  TOvCmdMsgTxSettingsSet msg;
  msg.SetSettings(settings);
  msg.EncodeStr(false);
  return msg.Bytes();
}

void TOvPageAppTest::ReceiveSettings(const TOvCmdSettings& settings) {
  std::vector<uint8_t> bytes = SettingsSetBytes(settings);
  // The first encoded byte is the command identifier; overwriting it turns the request into a
  // SETTINGS_GET reply with the same body.
  bytes[0] = static_cast<uint8_t>(EOvCmdId::SETTINGS_GET);
  Receive(TOvTestBytes().Raw(bytes));
}

void TOvPageAppTest::ReceiveInfo(const TOvCmdInfo& info) {
  TOvTestBytes b(static_cast<uint8_t>(EOvCmdId::SYS_INFO));
  b.U32(info.Uptime).U8(info.Section);
  b.U16(info.Hardware.PartNumber).U8(info.Hardware.PartRevision).U32(info.Hardware.SerialNumber);
  b.U16(info.Hardware.FlagsSys).U16(info.Hardware.FlagsUser);
  // The boot record goes out before the app record, each with the same field order.
  for (const TOvCmdInfoFirmware* fw : {&info.Boot, &info.App}) {
    b.U8(fw->Valid ? 1 : 0).U16(fw->PartNumber).U8(fw->Version.Major).U8(fw->Version.Minor);
    b.U16(fw->Version.Build).U32(fw->Checksum);
  }
  Receive(b);
}

std::vector<std::vector<uint8_t>> TOvPageAppTest::Written() const {
  std::vector<std::vector<uint8_t>> out;
  for (const std::string& line : fHarness->Port().Writes()) out.push_back(OvTestLineBytes(line));
  return out;
}

std::vector<int> TOvPageAppTest::WrittenIds() const {
  std::vector<int> ids;
  // An empty line gives -1, so there is still one id per write and the ids line up with Written.
  for (const std::vector<uint8_t>& bytes : Written()) ids.push_back(bytes.empty() ? -1 : bytes[0]);
  return ids;
}
