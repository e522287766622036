#include "OvSettingsTestApp.h"

#include "core/OvComPortRegistry.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "messages/OvCmdSettingsMsg.h"
#include "util/KvHex.h"

TOvComPortFake* TOvPageAppTest::sPort = nullptr;

namespace {
const char* const kBackend = "pagefake:";
}

void TOvPageAppTest::SetUp() {
  ASSERT_TRUE(fDir.isValid());
  sPort = nullptr;
  TOvComPortRegistry::RegisterPrefix(kBackend, [] {
    auto port = std::make_unique<TOvComPortFake>();
    sPort = port.get();
    return std::unique_ptr<TOvComPort>(std::move(port));
  });
  fApp = std::make_unique<TOvApp>(TOvAppFiles{fDir.filePath("app.ini"), fDir.filePath("app.log")});
  fApp->Settings()->SerialPort().SetPortName(std::string(kBackend) + "beacon");
  fApp->CommsConnect();
  ASSERT_TRUE(fApp->ComPort()->Connected());
  ASSERT_NE(sPort, nullptr);
  sPort->ClearWrites();
}

void TOvPageAppTest::TearDown() {
  fApp.reset();
  TOvComPortRegistry::Unregister(kBackend);
  sPort = nullptr;
}

TOvComPortFake& TOvPageAppTest::Port() {
  return *sPort;
}

void TOvPageAppTest::Receive(const TOvTestBytes& bytes) {
  Port().Feed(OvTestLine(bytes) + "\r\n");
}

std::vector<uint8_t> TOvPageAppTest::SettingsSetBytes(const TOvCmdSettings& settings) {
  TOvCmdMsgTxSettingsSet msg;
  msg.SetSettings(settings);
  msg.EncodeStr(false);
  return msg.Bytes();
}

void TOvPageAppTest::ReceiveSettings(const TOvCmdSettings& settings) {
  std::vector<uint8_t> bytes = SettingsSetBytes(settings);
  bytes[0] = static_cast<uint8_t>(EOvCmdId::SETTINGS_GET);
  Receive(TOvTestBytes().Raw(bytes));
}

void TOvPageAppTest::ReceiveInfo(const TOvCmdInfo& info) {
  TOvTestBytes b(static_cast<uint8_t>(EOvCmdId::SYS_INFO));
  b.U32(info.Uptime).U8(info.Section);
  b.U16(info.Hardware.PartNumber).U8(info.Hardware.PartRevision).U32(info.Hardware.SerialNumber);
  b.U16(info.Hardware.FlagsSys).U16(info.Hardware.FlagsUser);
  for (const TOvCmdInfoFirmware* fw : {&info.Boot, &info.App}) {
    b.U8(fw->Valid ? 1 : 0).U16(fw->PartNumber).U8(fw->Version.Major).U8(fw->Version.Minor);
    b.U16(fw->Version.Build).U32(fw->Checksum);
  }
  Receive(b);
}

std::vector<std::vector<uint8_t>> TOvPageAppTest::Written() const {
  std::vector<std::vector<uint8_t>> out;
  for (const std::string& line : sPort->Writes()) {
    // "#" + hex digits + CRC (4 digits) + CR LF.
    std::vector<uint8_t> bytes;
    const size_t end = line.find_first_of("\r\n");
    const std::string hex = line.substr(1, end - 1);
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
      uint8_t hi = 0, lo = 0;
      HexDigitValue(hex[i], hi);
      HexDigitValue(hex[i + 1], lo);
      bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    if (bytes.size() >= 2) bytes.resize(bytes.size() - 2);
    out.push_back(bytes);
  }
  return out;
}

std::vector<int> TOvPageAppTest::WrittenIds() const {
  std::vector<int> ids;
  for (const std::vector<uint8_t>& bytes : Written()) ids.push_back(bytes.empty() ? -1 : bytes[0]);
  return ids;
}
