// Navigation end to end: orvane-beacon-sim on a pseudo-terminal sends its vessel's GGA and HDT
// over UDP; the program, started with /NAVIN= and /NAVOUT=, pings the remote beacons and a
// listener on the output ports receives PSIMSSB and each beacon's GGA, whose positions agree
// with the fixes, while the Fix page shows the geographic positions.

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUdpSocket>
#include <map>
#include <memory>

#include "UiTestUtil.h"
#include "core/OvApp.h"
#include "core/OvNavigator.h"
#include "framework/KvApp.h"
#include "nav/OvGeoRef.h"
#include "nav/OvNmea.h"
#include "nav/OvNmeaNav.h"
#include "support/TestMainWindow.h"
#include "ui/OvAppPageAcoustic.h"
#include "ui/OvAppPageJournal.h"
#include "ui/OvAppPageUsblFix.h"
#include "ui/OvDropDownCombo.h"
#include "ui/OvFixNavBar.h"
#include "ui/OvJournalModel.h"
#include "ui/OvMainFrm.h"
#include "ui/OvNavDialog.h"

namespace {

constexpr int kWaitMs = 10000;

int FreePort() {
  QUdpSocket probe;
  probe.bind(QHostAddress::LocalHost, 0);
  return probe.localPort();
}

// The datagrams arriving on one loopback port.
struct TListener {
  explicit TListener(int port) { Socket.bind(QHostAddress::LocalHost, static_cast<quint16>(port)); }
  void Poll() {
    while (Socket.hasPendingDatagrams()) {
      Lines.push_back(Socket.receiveDatagram().data().toStdString());
    }
  }
  QUdpSocket Socket;
  std::vector<std::string> Lines;
};

using OvNavSim = OvMainWindowTest;

TEST_F(OvNavSim, VirtualBeaconWithItsVesselFeedsTheOutputAndTheFixPage) {
  const QString program = QStringLiteral(OV_BINARY_DIR "/apps/orvane-beacon-sim/orvane-beacon-sim");
  if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "orvane-beacon-sim is not built";
  const int in = FreePort(), out = FreePort();
  TListener psimssb(out), gga2(out + 2), gga3(out + 3);
  QProcess sim;
  sim.start(program, {"--traffic", "0", "--ids", "2,3", "--nmea",
                      QStringLiteral("udp:127.0.0.1:%1").arg(in)});
  ASSERT_TRUE(sim.waitForStarted(5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim.canReadLine(); }, kWaitMs));
  const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

  CreateWindow("orvanetools /NAVIN=udp:" + std::to_string(in) +
                   " /NAVOUT=udp:127.0.0.1:" + std::to_string(out),
               QSize(1200, 900));
  OpenPort(device);
  ASSERT_TRUE(OvWaitFor([] { return OvApp && OvApp->BeaconValid(); }));
  TOvMainFrm* window = fWindow.get();
  TOvNavigator* nav = OvApp->Navigator();
  ASSERT_TRUE(QTest::qWaitFor([&] { return nav->Reference().Known; }, kWaitMs));

  TOvAppPageUsblFix* page = window->fFormFix;
  std::map<int, TOvCmdXcvrFix> fixes;
  // Where the transceiver was when each fix was located (the vessel moves on).
  std::map<int, TOvGeoPoint> transceiver;
  QObject::connect(nav, &TOvNavigator::FixLocated, [&](const TOvNavTrackPoint& p) {
    transceiver[p.Beacon] = nav->Reference().Transceiver;
  });
  for (int id : {2, 3}) {
    const size_t before = nav->Tracks().Track(id).size();
    window->fFormAcoustic->CmdMsgTxPingSend(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->Tracks().Track(id).size() > before; }, kWaitMs));
    fixes[id] = page->BeaconFix(id);
  }
  auto poll = [&] {
    psimssb.Poll();
    gga2.Poll();
    gga3.Poll();
    return psimssb.Lines.size() >= 2 && !gga2.Lines.empty() && !gga3.Lines.empty();
  };
  ASSERT_TRUE(QTest::qWaitFor(poll, kWaitMs));

  // The Fix page on screen, its table brought up to date.
  QTabWidget* tabs = window->uTabPages;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == QStringLiteral("Fix")) tabs->setCurrentIndex(i);
  ASSERT_TRUE(page->isVisible());
  ASSERT_TRUE(OvWaitFrameDrawn(page->Frame()));
  for (const auto& [id, fix] : fixes) {
    SCOPED_TRACE(id);
    const TOvNavTrackPoint& point = nav->Tracks().Track(id).back();
    ASSERT_GT(std::hypot(fix.Position.X, fix.Position.Y), 1.0);  // a real offset to check
    ASSERT_TRUE(point.GeoValid);
    // The table shows the geographic position of the fix.
    EXPECT_EQ(page->uFixGrid->item(id - 1, TOvAppPageUsblFix::colLatitude)->text(),
              TOvFixNavBar::LatitudeText(point.Latitude));
    // PSIMSSB: the fix's own offsets.
    const std::string want = (id == 2 ? ",B02," : ",B03,");
    const auto rel = std::find_if(psimssb.Lines.begin(), psimssb.Lines.end(),
                                  [&](auto& l) { return l.find(want) != std::string::npos; });
    ASSERT_NE(rel, psimssb.Lines.end());
    TOvNmeaSentence s;
    std::string error;
    ASSERT_TRUE(TOvNmea::Parse(*rel, s, error)) << error << *rel;
    ASSERT_EQ(s.Fields.size(), 14u);
    EXPECT_NEAR(std::stod(s.Fields[7]), fix.Position.X, 0.005 + 1e-9);
    EXPECT_NEAR(std::stod(s.Fields[8]), fix.Position.Y, 0.005 + 1e-9);
    EXPECT_NEAR(std::stod(s.Fields[9]), fix.Position.Z, 0.005 + 1e-9);
    // GGA on the output port plus the beacon number: back to the fix to 0.1 m.
    const std::string& line = (id == 2 ? gga2 : gga3).Lines.back();
    TOvNmeaNav gga;
    ASSERT_TRUE(TOvNmeaNavDecoder::DecodeLine(line, gga, error)) << error << line;
    double e = 0, n = 0, d = 0;
    TOvGeoRef::ToLocal(transceiver[id],
                       {gga.Position.Latitude, gga.Position.Longitude,
                        gga.Position.Altitude + gga.Position.GeoidSep},
                       e, n, d);
    EXPECT_NEAR(e, fix.Position.X, 0.1);
    EXPECT_NEAR(n, fix.Position.Y, 0.1);
    EXPECT_NEAR(d, fix.Position.Z, 0.1);
    EXPECT_NEAR(gga.Position.Latitude, point.Latitude, 1e-7);
    EXPECT_NEAR(gga.Position.Longitude, point.Longitude, 1e-7);
  }
  EXPECT_TRUE(page->uFixNavBar->uFixNavLbl->text().startsWith("Transceiver 59."));
  // The journal page shows the input and output opening, then the reference being known.
  std::vector<std::string> captions;
  TOvJournalModel* journal = window->fFormJournal->Journal();
  for (int i = 0; i < journal->rowCount(); ++i) captions.push_back(journal->Entry(i).EntryCaption);
  const std::string opened = "Navigation input \"udp:" + std::to_string(in) + "\" opened.";
  EXPECT_NE(std::find(captions.begin(), captions.end(), opened), captions.end());
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Navigation reference known."),
            captions.end());

  // The File menu opens the Navigation dialog with this run's input and output.
  window->actFileNavigation->trigger();
  auto* dialog = window->findChild<TOvNavDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->uNavInputEdt->text(), QStringLiteral("udp:%1").arg(in));
  EXPECT_EQ(dialog->uNavOutputEdt->text(), QStringLiteral("udp:127.0.0.1:%1").arg(out));
  dialog->reject();

  fWindow.reset();
  TKvApp::ResetCmdLine();
  sim.terminate();
  ASSERT_TRUE(sim.waitForFinished(5000));
  EXPECT_EQ(sim.exitCode(), 0);
}

}  // namespace
