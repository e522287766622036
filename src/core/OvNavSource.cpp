/*
 * Create picks the concrete source for the endpoint's kind. Subclasses push raw bytes into Feed,
 * which builds the current line in fLine and calls EndLine at each CR or LF. EndLine hands on a
 * line only when Wanted accepts it, reports an overlong one, then clears the state for the next
 * line.
 */
#include "core/OvNavSource.h"

#include "core/OvNavSourceGpsd.h"
#include "core/OvNavSourceSerial.h"
#include "core/OvNavSourceUdp.h"

std::unique_ptr<TOvNavSource> TOvNavSource::Create(const TOvNavEndpoint& endpoint) {
  switch (endpoint.Kind) {
    case EOvNavEndpointKind::Gpsd:
      return std::make_unique<TOvNavSourceGpsd>(endpoint.Host, endpoint.Port);
    case EOvNavEndpointKind::Udp:
      return std::make_unique<TOvNavSourceUdp>(endpoint.Port);
    case EOvNavEndpointKind::Serial:
      return std::make_unique<TOvNavSourceSerial>(endpoint.Device, endpoint.Baud);
    case EOvNavEndpointKind::None:
      break;
  }
  return nullptr;
}

void TOvNavSource::Feed(const char* data, size_t size, bool endOfPacket) {
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\r' || c == '\n') {
      // A CR LF pair ends a line twice; the second end finds an empty line and emits nothing.
      EndLine();
    } else if (fLine.size() < kMaxLine) {
      fLine += c;
    } else {
      // Characters past 256 are discarded, but the line stays marked, so its tail is never handed
      // on as a line of its own.
      fOverflow = true;
    }
  }
  // UDP passes true, so a datagram without a trailing line break still ends its line.
  if (endOfPacket) EndLine();
}

void TOvNavSource::EndLine() {
  if (fOverflow) {
    ++fOverlong;
    emit LineDropped(QStringLiteral("a line longer than %1 characters").arg(kMaxLine));
  } else if (!fLine.empty() && Wanted(fLine)) {
    emit LineReceived(fLine);
  }
  fLine.clear();
  fOverflow = false;
}
