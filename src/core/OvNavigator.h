#pragma once
// Navigation: the vessel's position and heading come in as NMEA sentences (gpsd, UDP or a
// serial port); every acoustic fix with a valid position goes out as a PSIMSSB sentence and,
// while the reference is known, as a GGA sentence of the beacon's geographic position on the
// output's port plus the beacon number. The fixes are also kept as tracks for export.
//
// A sentence that fails its checksum, holds no usable value or is older than two seconds is
// never used; refused sentences are journalled (the first at once, then at most one summary
// every ten seconds), and the journal says when the reference is lost and known again. The
// local beacon's AHRS yaw from its status reports stands in for a missing external heading
// when that choice is on.

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "journal/OvJournal.h"
#include "messages/OvCmdXcvrFix.h"
#include "nav/OvNavFix.h"
#include "nav/OvNavReference.h"
#include "nav/OvNavTracks.h"
#include "protocol/OvCmdProc.h"

class TOvNavSink;
class TOvNavSource;

class TOvNavigator : public QObject {
  Q_OBJECT
 public:
  using TJournal = std::function<void(TOvJournalType, const std::string&)>;
  using TClock = std::function<int64_t()>;
  static constexpr int kBadReportMs = 10000;
  static constexpr int kStateCheckMs = 250;

  // Registers the fix and status handlers with `proc` (when given); journal entries go to
  // `journal` (when given).
  TOvNavigator(TOvCmdProc* proc, TJournal journal);
  ~TOvNavigator() override;

  // Applies the settings: an input or output whose text changed is closed and opened again
  // (an empty text turns it off).
  void Configure(const std::string& input, const std::string& output, const TOvLeverArm& lever,
                 bool headingAhrs);
  // Configure has been called.
  bool Configured() const { return fConfigured; }
  const std::string& Input() const { return fInputText; }
  const std::string& Output() const { return fOutputText; }
  bool InputOpen() const { return fSource != nullptr; }
  bool OutputOpen() const { return fSink != nullptr; }
  // Why the input or the output is not open (empty when it is, or is off).
  const QString& InputError() const { return fInputError; }
  const QString& OutputError() const { return fOutputError; }

  // The reference now.
  TOvNavFixRef Reference() const { return fRef.Now(fMono()); }
  const TOvNavTracks& Tracks() const { return fTracks; }
  void ClearTracks() { fTracks.Clear(); }
  // Sentences sent and dropped by the output.
  int OutputSent() const;
  int OutputDropped() const;
  // Refused input lines since the navigator was made.
  int Refused() const { return fRefusedTotal; }

  // One received line, as the input hands it on.
  void HandleLine(const std::string& line);
  // One fix: located, sent and kept when it has a valid position (not one the beacon's
  // filter marked as an error).
  void HandleFix(const TOvCmdXcvrFix& fix);
  // The local beacon's yaw (degrees) from a status report.
  void HandleAhrsYaw(double yaw);

  // Clocks for tests: a monotonic one for freshness, and UTC milliseconds for the fixes.
  void SetClocks(TClock monotonicMs, TClock utcMs);

 signals:
  // The reference changed (a new position or heading, or it was lost or became known).
  void ReferenceChanged();
  // A fix was located (the point's GeoValid says whether it has a geographic position).
  void FixLocated(const TOvNavTrackPoint& point);

 private:
  void OpenInput();
  void OpenOutput();
  void Refuse(const std::string& line, const QString& reason);
  void CheckState();
  void Journal(TOvJournalType type, const std::string& text);
  void ProcXcvrFix(const TOvCmdProcExecuteParams& params);
  void ProcStatus(const TOvCmdProcExecuteParams& params);

  TOvCmdProc* fProc;
  TJournal fJournal;
  TClock fMono;
  TClock fUtc;
  TOvNavReference fRef;
  TOvNavTracks fTracks;
  std::string fInputText;
  std::string fOutputText;
  std::unique_ptr<TOvNavSource> fSource;
  std::unique_ptr<TOvNavSink> fSink;
  QString fInputError;
  QString fOutputError;
  bool fKnown = false;
  bool fConfigured = false;
  QTimer fStateTimer;
  int fRefusedTotal = 0;
  int fRefusedUnreported = 0;
  int64_t fRefusedReportedAt = 0;
  bool fRefusedReported = false;
};
