/*
 * Keeps a navigation reference from NMEA input lines and turns each acoustic fix into outgoing
 * sentences and a stored track point. Input lines reach HandleLine, where they are decoded and
 * stored in fRef as a position or a heading, stamped with the monotonic time. Fixes and status
 * reports reach HandleFix and HandleAhrsYaw through the command-processor handlers registered in
 * the constructor. CheckState journals each change of fRef's Known flag, and a timer drives it
 * only while an input is open. No input or output exists until Configure is called.
 */
#include "core/OvNavigator.h"

#include <QDateTime>
#include <QElapsedTimer>

#include "core/OvNavSink.h"
#include "core/OvNavSource.h"
#include "messages/OvCmdMsgAco.h"
#include "messages/OvCmdStatus.h"
#include "nav/OvNavEndpoint.h"
#include "nav/OvNmeaNav.h"
#include "util/KvFormat.h"

namespace {

// Refused lines are quoted at most this long in the journal.
constexpr size_t kQuoteMax = 100;

// Keeps at most kQuoteMax bytes and turns each byte outside printable ASCII into '?'. A 150-byte
// line ending in a carriage return shows as its first 100 bytes plus "...".
std::string Quote(const std::string& line) {
  std::string text = line.substr(0, kQuoteMax);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  }
  return line.size() > kQuoteMax ? text + "..." : text;
}

}  // namespace

TOvNavigator::TOvNavigator(TOvCmdProc* proc, TJournal journal)
    : fProc(proc), fJournal(std::move(journal)) {
  // fMono counts milliseconds since construction. The lambda holds the shared timer, so the timer
  // lives as long as any copy of the clock.
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  fMono = [started] { return started->elapsed(); };
  fUtc = [] { return QDateTime::currentMSecsSinceEpoch(); };
  if (fProc) {
    // The destructor passes the same object and method pairs to UnregisterHandler.
    fProc->RegisterHandler(EOvCmdId::XCVR_FIX, {this, &TOvNavigator::ProcXcvrFix});
    fProc->RegisterHandler(EOvCmdId::STATUS_STATE, {this, &TOvNavigator::ProcStatus});
  }
  fStateTimer.setInterval(kStateCheckMs);
  connect(&fStateTimer, &QTimer::timeout, this, &TOvNavigator::CheckState);
}

TOvNavigator::~TOvNavigator() {
  if (fProc) {
    fProc->UnregisterHandler(EOvCmdId::XCVR_FIX, {this, &TOvNavigator::ProcXcvrFix});
    fProc->UnregisterHandler(EOvCmdId::STATUS_STATE, {this, &TOvNavigator::ProcStatus});
  }
}

void TOvNavigator::SetClocks(TClock monotonicMs, TClock utcMs) {
  fMono = std::move(monotonicMs);
  fUtc = std::move(utcMs);
}

void TOvNavigator::Journal(TOvJournalType type, const std::string& text) {
  if (fJournal) fJournal(type, text);
}

void TOvNavigator::Configure(const std::string& input, const std::string& output,
                             const TOvLeverArm& lever, bool headingAhrs) {
  fConfigured = true;
  fRef.SetLeverArm(lever);
  fRef.SetUseAhrs(headingAhrs);
  // An input or output that failed is tried again when the settings are applied again.
  if (input != fInputText || (!fSource && !fInputError.isEmpty())) {
    fInputText = input;
    OpenInput();
  }
  if (output != fOutputText || (!fSink && !fOutputError.isEmpty())) {
    fOutputText = output;
    OpenOutput();
  }
  // The heading choice can change whether the reference is known, so the state is checked here.
  // ReferenceChanged is emitted even when the texts were unchanged.
  CheckState();
  emit ReferenceChanged();
}

void TOvNavigator::OpenInput() {
  // The old source is destroyed and the reference cleared first, so no position or heading from
  // the previous input survives a change of input.
  fSource.reset();
  fRef.Clear();
  fInputError.clear();
  TOvNavEndpoint endpoint;
  std::string error;
  // A text that does not parse leaves fInputError set. A text of kind None leaves both the source
  // and the error empty, which is the off state.
  if (!TOvNavEndpoint::ParseInput(fInputText, endpoint, error)) {
    fInputError = QString::fromStdString(error);
  } else if (endpoint.Kind != EOvNavEndpointKind::None) {
    std::unique_ptr<TOvNavSource> source = TOvNavSource::Create(endpoint);
    if (source->Open(fInputError)) {
      fSource = std::move(source);
      connect(fSource.get(), &TOvNavSource::LineReceived, this, &TOvNavigator::HandleLine);
      connect(fSource.get(), &TOvNavSource::LineDropped, this,
              [this](const QString& reason) { Refuse(std::string(), reason); });
      connect(fSource.get(), &TOvNavSource::Failed, this, [this](const QString& reason) {
        fInputError = reason;
        Journal(JRNL_ERROR, KvFormat("Navigation input \"%s\" stopped: %s", fInputText.c_str(),
                                     reason.toStdString().c_str()));
        // The source emitted Failed itself, so it is handed to the event loop for deletion rather
        // than destroyed inside its own signal. fSource is null afterwards, so a later Configure
        // retries it.
        fSource.release()->deleteLater();
        CheckState();
        emit ReferenceChanged();
      });
      Journal(JRNL_INFO, KvFormat("Navigation input \"%s\" opened.", fInputText.c_str()));
    }
  }
  if (!fInputError.isEmpty()) {
    Journal(JRNL_ERROR, KvFormat("Navigation input \"%s\" cannot be opened: %s", fInputText.c_str(),
                                 fInputError.toStdString().c_str()));
  }
  if (fSource) {
    fStateTimer.start();
  } else {
    fStateTimer.stop();
  }
}

// Follows OpenInput for the sink, but a failed sink does not touch the reference, so its Failed
// handler neither checks the state nor emits ReferenceChanged.
void TOvNavigator::OpenOutput() {
  fSink.reset();
  fOutputError.clear();
  TOvNavEndpoint endpoint;
  std::string error;
  if (!TOvNavEndpoint::ParseOutput(fOutputText, endpoint, error)) {
    fOutputError = QString::fromStdString(error);
  } else if (endpoint.Kind != EOvNavEndpointKind::None) {
    auto sink = std::make_unique<TOvNavSink>(endpoint);
    if (sink->Open(fOutputError)) {
      fSink = std::move(sink);
      connect(fSink.get(), &TOvNavSink::Failed, this, [this](const QString& reason) {
        fOutputError = reason;
        Journal(JRNL_ERROR, KvFormat("Navigation output \"%s\" stopped: %s", fOutputText.c_str(),
                                     reason.toStdString().c_str()));
        fSink.release()->deleteLater();
      });
      Journal(JRNL_INFO, KvFormat("Navigation output \"%s\" opened.", fOutputText.c_str()));
    }
  }
  if (!fOutputError.isEmpty()) {
    Journal(JRNL_ERROR, KvFormat("Navigation output \"%s\" cannot be opened: %s",
                                 fOutputText.c_str(), fOutputError.toStdString().c_str()));
  }
}

int TOvNavigator::OutputSent() const {
  return fSink ? fSink->Sent() : 0;
}

int TOvNavigator::OutputDropped() const {
  return fSink ? fSink->Dropped() : 0;
}

void TOvNavigator::HandleLine(const std::string& line) {
  TOvNmeaNav nav;
  std::string error;
  // A line the decoder rejects is refused and quoted. A decoded sentence of a kind other than
  // position or heading is dropped silently and not counted as refused.
  if (!TOvNmeaNavDecoder::DecodeLine(line, nav, error)) {
    Refuse(line, QString::fromStdString(error));
    return;
  }
  const int64_t now = fMono();
  if (nav.Kind == EOvNmeaNavKind::Position) {
    fRef.SetPosition(nav.Position, now);
  } else if (nav.Kind == EOvNmeaNavKind::Heading) {
    fRef.SetHeading(nav.Heading, now);
  } else {
    return;
  }
  CheckState();
  emit ReferenceChanged();
}

void TOvNavigator::Refuse(const std::string& line, const QString& reason) {
  ++fRefusedTotal;
  const int64_t now = fMono();
  // With kBadReportMs at 10000, refusals at 0, 3000 and 7000 ms journal only the first and count
  // two as unreported. A refusal at 10000 or later is journalled with "(and 2 more since the last
  // report)". fRefusedReported lets the very first refusal through even while the clock reads
  // below 10000.
  if (fRefusedReported && now - fRefusedReportedAt < kBadReportMs) {
    ++fRefusedUnreported;
    return;
  }
  std::string text = "Navigation input: sentence refused (" + reason.toStdString() + ")";
  if (!line.empty()) text += ": " + Quote(line);
  if (fRefusedUnreported > 0) {
    text += KvFormat(" (and %d more since the last report)", fRefusedUnreported);
  }
  Journal(JRNL_ERROR, text);
  fRefusedReported = true;
  fRefusedReportedAt = now;
  fRefusedUnreported = 0;
}

void TOvNavigator::CheckState() {
  const bool known = fRef.Now(fMono()).Known;
  // Only transitions are journalled. fKnown starts false, so a reference that is unknown at start
  // gives no entry.
  if (known == fKnown) return;
  fKnown = known;
  Journal(known ? JRNL_INFO : JRNL_ERROR,
          known ? "Navigation reference known." : "Navigation reference lost.");
  emit ReferenceChanged();
}

void TOvNavigator::HandleAhrsYaw(double yaw) {
  // The yaw is stored whatever the heading choice, but the state is checked only while the AHRS
  // heading is in use.
  fRef.SetAhrsYaw(yaw, fMono());
  if (fRef.UseAhrs()) CheckState();
}

void TOvNavigator::HandleFix(const TOvCmdXcvrFix& fix) {
  // Fixes from beacon numbers outside 1..kOvBeaconCount, or without a usable position, are dropped
  // before anything is sent or kept.
  if (fix.SrcId < 1 || fix.SrcId > kOvBeaconCount) return;
  if (!fix.Flags.Contains(FIX_POSITION_VALID) || fix.Flags.Contains(FIX_POSITION_FLTERR)) return;
  TOvNavTrackPoint point;
  point.TimeMs = fUtc();
  point.Beacon = fix.SrcId;
  point.East = fix.Position.X;
  point.North = fix.Position.Y;
  point.Depth = fix.Position.Z;
  point.RangeValid = fix.Flags.Contains(FIX_RANGE_VALID);
  point.Range = fix.RangeDist;
  point.UsblValid = fix.Flags.Contains(FIX_USBL_VALID);
  point.Azimuth = fix.UsblAngle.Azimuth;
  point.Elevation = fix.UsblAngle.Elevation;
  point.Rssi = fix.Rssi;
  const TOvNavFixRef ref = fRef.Now(fMono());
  // A lost or regained reference is journalled before this fix is processed with it.
  if (ref.Known != fKnown) CheckState();
  const TOvNavFixOutput out = TOvNavFix::Process(point, ref);
  if (fSink) {
    // PSIMSSB goes out for every fix that gets this far. GGA is sent only when Process produced
    // one, and it goes out together with the beacon number.
    fSink->Send(out.Psimssb);
    if (!out.Gga.empty()) fSink->Send(out.Gga, point.Beacon);
  }
  fTracks.Add(out.Point);
  emit FixLocated(out.Point);
}

void TOvNavigator::ProcXcvrFix(const TOvCmdProcExecuteParams& params) {
  // Messages of another type, or ones that failed to decode, are ignored.
  const auto* msg = dynamic_cast<const TOvCmdMsgRxXcvrFix*>(params.MsgRx);
  if (msg != nullptr && msg->DecodeValid()) HandleFix(msg->Fix());
}

void TOvNavigator::ProcStatus(const TOvCmdProcExecuteParams& params) {
  const auto* msg = dynamic_cast<const TOvCmdMsgRxStatus*>(params.MsgRx);
  if (msg != nullptr && msg->DecodeValid() && msg->OutputFlags().Contains(STATUS_FIELD_ATTITUDE)) {
    HandleAhrsYaw(msg->Attitude().Yaw);
  }
}
