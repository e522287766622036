// The command line meets the stored settings: a port or baud rate given there is for this run
// only, a switch that does not convert changes nothing, and port names keep their case.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <string>

#include "AppTestFixture.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "framework/KvAppLog.h"

namespace {

// Adds INI access and log searching to AppTest; each test writes app.ini before CreateApp, so the
// application starts from those stored values.
class AppCmdLineTest : public AppTest {
 protected:
  void WriteIni(const std::string& text) {
    QFile file(FilePath("app.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.c_str());
  }
  std::string ReadIni() {
    QFile file(FilePath("app.ini"));
    // An absent or unreadable file gives an empty string, so the find checks then fail with that
    // empty text printed.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }
  // Creates the application, saves its settings as the window does at close, and ends it.
  void RunAndSave(const std::string& cmdLine) {
    CreateApp(cmdLine);
    ASSERT_TRUE(fApp->Settings()->Save());
    DestroyApp();
  }
  bool LogHas(const QString& text) const {
    // Any line of the application log may match; neither the order nor the position of lines is
    // checked.
    for (const QString& line : AppLog->Lines()) {
      if (line.contains(text)) return true;
    }
    return false;
  }
};

TEST_F(AppCmdLineTest, PortAndBaudFromTheCommandLineAreForThisRunOnly) {
  WriteIni("[Communications]\nPort=/dev/ttyUSB0\nBaudRate=9600\n");
  // The switches override the INI's /dev/ttyUSB0 and 9600 in memory only, and the device path
  // keeps its lower case.
  CreateApp("orvanetools /PORT=/dev/pts/77 /BAUD=19200");
  EXPECT_EQ(fApp->Settings()->SerialPort().PortName(), "/dev/pts/77");
  EXPECT_EQ(fApp->Settings()->SerialPort().BaudRate(), br19200);
  fApp->CommsConnect();  // the run's port is the one tried
  // The first event recorded is the open attempt, and it names the run's port rather than the
  // stored one.
  EXPECT_EQ(fRecorder.Events.front().Text, "J:INFO|Opening serial port \"/dev/pts/77\"...");
  ASSERT_TRUE(fApp->Settings()->Save());
  DestroyApp();
  // Saving after a command-line run must write the stored values back, not /dev/pts/77 or 19200.
  EXPECT_NE(ReadIni().find("Port=/dev/ttyUSB0\n"), std::string::npos) << ReadIni();
  EXPECT_NE(ReadIni().find("BaudRate=9600\n"), std::string::npos) << ReadIni();

  // A plain start opens the stored port again.
  CreateApp("orvanetools");
  EXPECT_EQ(fApp->Settings()->SerialPort().PortName(), "/dev/ttyUSB0");
  EXPECT_EQ(fApp->Settings()->SerialPort().BaudRate(), br9600);
  DestroyApp();

  // A choice the operator makes during such a run is stored as usual.
  CreateApp("orvanetools /PORT=/dev/pts/77 /BAUD=19200");
  // An explicit choice replaces the command-line override, so Save writes SIM and 57600 even
  // though the run began with /PORT and /BAUD.
  fApp->Settings()->ChoosePort("SIM");
  fApp->Settings()->ChooseBaud(br57600);
  ASSERT_TRUE(fApp->Settings()->Save());
  DestroyApp();
  EXPECT_NE(ReadIni().find("Port=SIM\n"), std::string::npos) << ReadIni();
  EXPECT_NE(ReadIni().find("BaudRate=57600\n"), std::string::npos) << ReadIni();
}

TEST_F(AppCmdLineTest, ASwitchThatDoesNotConvertChangesNothing) {
  // Every switch here fails: a non-number, a zero baud rate, a non-integer and negative log
  // values, an empty port, and an unknown name.
  const char* const cases[] = {"/BAUD=abc",      "/BAUD=0", "/LOGENTRIES=e-5", "/LOGAUTOSAVE=-3",
                               "/LOGENTRIES=-5", "/PORT=",  "/NOSUCH=1"};
  // The stored values differ from the defaults, so each case shows that a rejected switch neither
  // overrides the INI nor resets it.
  WriteIni("[Communications]\nPort=SIM\nBaudRate=4800\n");
  for (const char* param : cases) {
    ::testing::internal::CaptureStderr();
    CreateApp(std::string("orvanetools ") + param);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    // The rejected switch appears on stderr in double quotes, exactly as typed.
    EXPECT_NE(stderrText.find(std::string("\"") + param + "\""), std::string::npos) << stderrText;
    EXPECT_EQ(fApp->Settings()->SerialPort().BaudRate(), br4800) << param;
    EXPECT_EQ(fApp->Settings()->SerialPort().PortName(), "SIM") << param;
    // Entries 2000, auto-save on and interval 15 are the log's values when neither the INI nor a
    // valid switch sets them.
    EXPECT_EQ(AppLog->Entries(), 2000) << param;
    EXPECT_TRUE(AppLog->AutoSave()) << param;
    EXPECT_EQ(AppLog->AutoSaveInterval(), 15) << param;
    // The log must hold a WARNING line and a line naming the switch; they need not be the same
    // line.
    EXPECT_TRUE(LogHas(QStringLiteral(",WARNING,")) && LogHas(QString::fromLatin1(param))) << param;
    ASSERT_TRUE(fApp->Settings()->Save());
    DestroyApp();
    // The log file goes, so the next case starts from a fresh log.
    QFile::remove(FilePath("app.log"));
    // The INI still holds 4800 after the save, so the failed /BAUD never reached the stored
    // settings.
    EXPECT_NE(ReadIni().find("BaudRate=4800\n"), std::string::npos) << param;
  }
}

TEST_F(AppCmdLineTest, PortNamesKeepTheirCase) {
  WriteIni("[Communications]\nPort=/dev/ttyUSB0\n");
  CreateApp("orvanetools");
  EXPECT_EQ(fApp->Settings()->SerialPort().PortName(), "/dev/ttyUSB0");
  fApp->CommsConnect();
  // The path reaches the open attempt with its case intact; on a case-sensitive file system an
  // upper-cased path would name another file.
  EXPECT_EQ(fRecorder.Events.front().Text, "J:INFO|Opening serial port \"/dev/ttyUSB0\"...");
  ASSERT_TRUE(fApp->Settings()->Save());
  DestroyApp();
  EXPECT_NE(ReadIni().find("Port=/dev/ttyUSB0\n"), std::string::npos) << ReadIni();
}

TEST_F(AppCmdLineTest, AReplayIsNeverTakenFromTheIniFile) {
  WriteIni("[Communications]\nPort=replay:/tmp/old.orvcap\n");
  CreateApp("orvanetools");
  // A replay: port name in the INI is dropped on load, which leaves an empty port.
  EXPECT_EQ(fApp->Settings()->SerialPort().PortName(), "");
}

}  // namespace
