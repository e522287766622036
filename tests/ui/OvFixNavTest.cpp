// Navigation on the Fix page: the reference line above the plot, the position under the mouse,
// the table's latitude and longitude, the Navigation dialog and the track exports.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QTableWidget>
#include <QTest>
#include <QUdpSocket>

#include "OvUsblTestSupport.h"
#include "UiTestUtil.h"
#include "core/OvNavigator.h"
#include "core/OvSettings.h"
#include "nav/OvGeoRef.h"
#include "nav/OvNmeaFormat.h"
#include "ui/OvAppPageUsblFix.h"
#include "ui/OvFixNavBar.h"
#include "ui/OvNavDialog.h"
#include "ui/OvPlanPlot.h"
#include "util/KvIniFile.h"

namespace {

class OvFixNavTest : public OvUsblAppTest {
 protected:
  void SetUp() override {
    OvUsblAppTest::SetUp();
    fPage.reset(OvCreatePage<TOvAppPageUsblFix>());
    fPage->resize(1100, 800);
    fPage->show();
    fNav = fApp->Navigator();
    ASSERT_NE(fNav, nullptr);
  }
  void TearDown() override {
    fPage->FormDestroy();
    fPage.reset();
    OvUsblAppTest::TearDown();
  }

  // Navigation input on a free UDP port, fed a vessel at 59.9°N 10.7°E heading 30° until the
  // reference is known.
  void StartReference() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    const int port = probe.localPort();
    probe.close();
    fNav->Configure("udp:" + std::to_string(port), "", {}, false);
    ASSERT_TRUE(fNav->InputOpen());
    TOvNavGnss g;
    g.Latitude = 59.9;
    g.Longitude = 10.7;
    g.Quality = 1;
    g.Satellites = 9;
    const std::string lines = TOvNmeaFormat::Gga(g) + TOvNmeaFormat::Hdt(30);
    QUdpSocket sender;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          sender.writeDatagram(lines.data(), static_cast<qint64>(lines.size()),
                               QHostAddress::LocalHost, static_cast<quint16>(port));
          return fNav->Reference().Known;
        },
        5000));
  }
  // A line from the beacon, and the page once its next frame has been drawn.
  void Receive(const std::string& line) {
    OvUsblAppTest::Receive(line);
    EXPECT_TRUE(OvWaitFrameDrawn(fPage->Frame()));
  }
  QString Label() const { return fPage->uFixNavBar->uFixNavLbl->text(); }
  QString Cell(int id, int column) const { return fPage->uFixGrid->item(id - 1, column)->text(); }

  std::unique_ptr<TOvAppPageUsblFix> fPage;
  TOvNavigator* fNav = nullptr;
};

TOvCmdXcvrFix Fix(int src, TOvCmdXcvrFixFlags flags, double e, double n, double d) {
  TOvCmdXcvrFix fix;
  fix.SrcId = static_cast<uint8_t>(src);
  fix.DestId = 1;
  fix.Flags = flags;
  fix.Position = {e, n, d};
  return fix;
}

TEST_F(OvFixNavTest, ReferenceLineCursorAndTableColumns) {
  EXPECT_EQ(Label(), "Navigation: no input");
  StartReference();
  EXPECT_EQ(Label(), QString::fromUtf8("Transceiver 59.900000° N 10.700000° E   Heading 30.0°"));
  // The mouse over the plot: the latitude and longitude of the metres under it.
  TOvPlanPlot* plot = fPage->uFixPlot;
  const QPoint pixel = plot->ToPixel(QPointF(50, -25)).toPoint();
  QTest::mouseMove(plot, pixel);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Label().contains("Cursor"); }, 5000))
      << Label().toStdString();
  const QPointF value = plot->ToValue(pixel);
  const TOvGeoPoint cursor =
      TOvGeoRef::Offset(fNav->Reference().Transceiver, value.x(), value.y(), 0);
  EXPECT_TRUE(Label().endsWith("Cursor " + TOvFixNavBar::LatitudeText(cursor.Latitude) + " " +
                               TOvFixNavBar::LongitudeText(cursor.Longitude)))
      << Label().toStdString();
  EXPECT_LT(cursor.Latitude, 59.9);
  EXPECT_GT(cursor.Longitude, 10.7);
  SaveScreenshot(fPage.get(), "fix_page_navigation");

  // A located fix shows the geographic columns; one without a usable position says N/A.
  QTableWidget* grid = fPage->uFixGrid;
  EXPECT_TRUE(grid->isColumnHidden(TOvAppPageUsblFix::colLatitude));
  Receive(OvUsblFixLine(Fix(5, {FIX_POSITION_VALID}, 0, 111.7, 10)));
  EXPECT_FALSE(grid->isColumnHidden(TOvAppPageUsblFix::colLatitude));
  EXPECT_FALSE(grid->isColumnHidden(TOvAppPageUsblFix::colLongitude));
  const TOvNavTrackPoint& p = fNav->Tracks().Track(5).back();
  ASSERT_TRUE(p.GeoValid);
  EXPECT_NEAR(p.Latitude, 59.901, 0.0001);
  EXPECT_EQ(Cell(5, TOvAppPageUsblFix::colLatitude), TOvFixNavBar::LatitudeText(p.Latitude));
  EXPECT_EQ(Cell(5, TOvAppPageUsblFix::colLongitude), TOvFixNavBar::LongitudeText(p.Longitude));
  Receive(OvUsblFixLine(Fix(5, {FIX_POSITION_VALID, FIX_POSITION_FLTERR}, 1, 2, 3)));
  EXPECT_EQ(Cell(5, TOvAppPageUsblFix::colLatitude), "N/A");
  Receive(OvUsblFixLine(Fix(6, {FIX_RANGE_VALID}, 1, 2, 3)));
  EXPECT_EQ(Cell(6, TOvAppPageUsblFix::colLongitude), "N/A");
  EXPECT_EQ(fNav->Tracks().Count(), 1u);

  // Nothing arrives for over two seconds: the line says the reference is lost.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Label() == "Reference lost"; }, 10000));
}

TEST_F(OvFixNavTest, DialogRefusesMalformedEndpointsAndStoresAndAppliesGoodOnes) {
  fApp->Settings()->SetNavInputOverride("udp:1");  // as /NAVIN= would
  OvNavDialogRun(fPage.get());
  auto* dialog = fPage->findChild<TOvNavDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->uNavInputEdt->text(), "udp:1");
  dialog->uNavInputEdt->setText("udp:banana");
  dialog->accept();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->uNavErrorLbl->text(), "Input: expected udp:PORT.");
  EXPECT_EQ(fApp->Settings()->Navigation().Input, "");

  dialog->uNavInputEdt->setText(" gpsd:127.0.0.1:1 ");
  dialog->uNavOutputEdt->setText("udp:127.0.0.1:10110");
  dialog->uNavLeverForwardEdt->setValue(1.5);
  dialog->uNavLeverStarboardEdt->setValue(-2);
  dialog->uNavLeverDownEdt->setValue(4.25);
  dialog->uNavHeadingAhrsChk->setChecked(true);
  dialog->accept();
  ASSERT_TRUE(QTest::qWaitFor([&] { return fPage->findChild<TOvNavDialog*>() == nullptr; }, 5000));
  const TOvNavSettings& nav = fApp->Settings()->Navigation();
  EXPECT_EQ(nav.Input, "gpsd:127.0.0.1:1");
  EXPECT_EQ(nav.Output, "udp:127.0.0.1:10110");
  EXPECT_DOUBLE_EQ(nav.LeverArm.Starboard, -2);
  // The dialog's choice replaces the command line's, and is applied at once.
  EXPECT_EQ(fApp->Settings()->NavInputNow(), "gpsd:127.0.0.1:1");
  EXPECT_EQ(fNav->Input(), "gpsd:127.0.0.1:1");
  EXPECT_EQ(fNav->Output(), "udp:127.0.0.1:10110");
  EXPECT_TRUE(fNav->OutputOpen());
  // Nothing listens on gpsd's port 1: the line says why.
  EXPECT_TRUE(Label().startsWith("Navigation input: cannot reach gpsd")) << Label().toStdString();

  // Stored in the INI section "Navigation" and read back.
  ASSERT_TRUE(fApp->Settings()->Save());
  TKvIniFile ini(fApp->Settings()->IniFilename().toStdString());
  EXPECT_EQ(ini.ReadString("Navigation", "Output", ""), "udp:127.0.0.1:10110");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Navigation", "LeverDown", 0), 4.25);
  fApp->Settings()->SetNavigation(TOvNavSettings());
  ASSERT_TRUE(fApp->Settings()->Load());
  EXPECT_EQ(fApp->Settings()->Navigation().Input, "gpsd:127.0.0.1:1");
  EXPECT_DOUBLE_EQ(fApp->Settings()->Navigation().LeverArm.Forward, 1.5);
  EXPECT_TRUE(fApp->Settings()->Navigation().HeadingAhrs);
}

TEST_F(OvFixNavTest, ExportsWriteTheTracksOrSayWhyNot) {
  StartReference();
  Receive(OvUsblFixLine(Fix(3, {FIX_POSITION_VALID, FIX_RANGE_VALID}, 10, 20, 5)));
  TOvFixNavBar* bar = fPage->uFixNavBar;
  QString chosen;
  QStringList errors;
  bar->ChooseFile = [&](QWidget*, const QString&, const QString&, const QString&) {
    return chosen;
  };
  bar->ShowError = [&](QWidget*, const QString& text) { errors << text; };

  chosen = FilePath("tracks.gpx");
  bar->uFixExportGpxClick();
  QFile gpx(chosen);
  ASSERT_TRUE(gpx.open(QIODevice::ReadOnly));
  const QString gpxText = QString::fromUtf8(gpx.readAll());
  EXPECT_TRUE(gpxText.contains("<name>Beacon 3</name>"));
  EXPECT_EQ(gpxText.count("<trkpt "), 1);

  chosen = FilePath("tracks.csv");
  bar->uFixExportCsvClick();
  QFile csv(chosen);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QList<QByteArray> cells = csv.readAll().split(',');
  ASSERT_EQ(cells.size(), 11);
  EXPECT_EQ(cells[1], "3");
  EXPECT_EQ(cells[2], "10.00");
  EXPECT_EQ(cells[3], "20.00");
  EXPECT_TRUE(cells[5].startsWith("59.90")) << cells[5].toStdString();
  EXPECT_EQ(cells[8], "");  // no USBL direction in this fix
  EXPECT_TRUE(cells[10].endsWith("\r\n"));
  EXPECT_TRUE(errors.isEmpty());

  // A folder that does not exist: the operator is told, nothing is written.
  chosen = FilePath("missing/tracks.gpx");
  bar->uFixExportGpxClick();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith("The tracks could not be written to \"" + chosen + "\": "));
  // Cancelled: nothing at all.
  chosen.clear();
  bar->uFixExportCsvClick();
  EXPECT_EQ(errors.size(), 1);

  // A double click on the plot clears the kept tracks with the plotted ones.
  ASSERT_EQ(fNav->Tracks().Count(), 1u);
  QTest::mouseDClick(fPage->uFixPlot, Qt::LeftButton, {}, fPage->uFixPlot->rect().center());
  EXPECT_EQ(fNav->Tracks().Count(), 0u);
}

}  // namespace
