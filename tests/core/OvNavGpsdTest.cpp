// The vessel's reference through a real gpsd: the daemon runs in the foreground on its own
// port with a pseudo-terminal as its GNSS device, and the test writes NMEA into the terminal.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CoreTestSupport.h"
#include "OvNavTestSupport.h"
#include "nav/OvNmea.h"

extern char** environ;

namespace {

const char* const kGpsd = "/usr/sbin/gpsd";

// gpsd in the foreground; stopped and reaped when the object goes.
class TGpsdProcess {
 public:
  bool Start(int port, const std::string& device) {
    const std::string portText = std::to_string(port);
    // -N foreground, -n read the device without waiting for a client, -b never write to it.
    const char* argv[] = {kGpsd, "-N", "-n", "-b", "-S", portText.c_str(), device.c_str(), nullptr};
    return posix_spawn(&fPid, kGpsd, nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
  }
  ~TGpsdProcess() {
    if (fPid <= 0) return;
    kill(fPid, SIGTERM);
    int status = 0;
    if (!OvWaitFor([&] { return waitpid(fPid, &status, WNOHANG) == fPid; }, 5000)) {
      kill(fPid, SIGKILL);
      waitpid(fPid, &status, 0);
    }
  }

 private:
  pid_t fPid = -1;
};

TEST(OvNavGpsd, PositionAndHeadingThroughGpsd) {
  if (access(kGpsd, X_OK) != 0) GTEST_SKIP() << "gpsd is not installed (" << kGpsd << ")";
  TOvTestPty pty;
  ASSERT_TRUE(pty.Valid());
  // gpsd listens on TCP; a free UDP port number is almost always free for TCP as well.
  const int port = OvFreeUdpPort();
  auto gpsd = std::make_unique<TGpsdProcess>();
  ASSERT_TRUE(gpsd->Start(port, pty.SlavePath()));

  TOvNavTestNavigator t;
  TOvNavigator& nav = *t.Nav;
  // gpsd needs a moment before it listens: try the connection again until it opens.
  const std::string input = "gpsd:127.0.0.1:" + std::to_string(port);
  ASSERT_TRUE(OvWaitFor(
      [&] {
        nav.Configure("", "", {0, 5, 0}, false);
        nav.Configure(input, "", {0, 5, 0}, false);
        return nav.InputOpen();
      },
      10000))
      << nav.InputError().toStdString();

  // gpsd passes on what its device sends; sentences with a bad checksum must not count.
  const std::string feed =
      TOvNmea::Finish("GPGGA,101500.00,6000.000000,N,00500.000000,E,4,14,0.6,3.00,M,41.00,M,,") +
      TOvNmea::Finish("GPHDT,90.00,T") +
      "$GPGGA,101500.00,1000.0,N,00500.0,E,1,14,0.6,3,M,41,M,,*00\r\n";
  ASSERT_TRUE(OvWaitFor(
      [&] {
        pty.Write(feed);
        return nav.Reference().Known;
      },
      15000))
      << "no reference from gpsd";
  const TOvNavFixRef ref = nav.Reference();
  EXPECT_EQ(ref.Gnss.Quality, 4);
  EXPECT_EQ(ref.Gnss.Satellites, 14);
  EXPECT_NEAR(ref.Gnss.Latitude, 60, 1e-9);
  EXPECT_NEAR(ref.Gnss.Longitude, 5, 1e-9);
  EXPECT_DOUBLE_EQ(ref.Heading, 90);
  // The transceiver is 5 m to starboard: with the bow east, 5 m south of the antenna.
  EXPECT_NEAR(ref.Transceiver.Latitude, 60 - 5 * 0.00089757 / 100, 1e-8);
  EXPECT_NEAR(ref.Transceiver.Longitude, 5, 1e-9);
  EXPECT_NEAR(ref.Transceiver.Height, 44, 0.01);
  // gpsd's own JSON reports are skipped, not refused as sentences.
  EXPECT_EQ(nav.Refused(), 0);

  // gpsd goes away: the input stops and the journal says so, once.
  gpsd.reset();
  ASSERT_TRUE(OvWaitFor([&] { return !nav.InputOpen(); }, 5000));
  EXPECT_EQ(
      std::count(t.Journal.begin(), t.Journal.end(),
                 "ERROR|Navigation input \"" + input + "\" stopped: gpsd closed the connection"),
      1);
}

}  // namespace
