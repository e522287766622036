#pragma once
// A source of NMEA 0183 sentences: gpsd, UDP datagrams or a serial port. Every source
// assembles the received characters into lines and reports each complete one; a line longer
// than any sentence is dropped whole (counted as a bad line), so the buffer stays bounded.

#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "nav/OvNavEndpoint.h"

class TOvNavSource : public QObject {
  Q_OBJECT
 public:
  static constexpr size_t kMaxLine = 256;

  // A source for an endpoint (gpsd, udp or serial); nullptr for None.
  static std::unique_ptr<TOvNavSource> Create(const TOvNavEndpoint& endpoint);

  ~TOvNavSource() override = default;
  // Starts receiving; false with the reason when the endpoint cannot be opened.
  virtual bool Open(QString& error) = 0;
  virtual void Close() = 0;
  // Lines dropped for their length since the source was made.
  int OverlongLines() const { return fOverlong; }

 signals:
  void LineReceived(const std::string& line);
  // A line that was not handed on, and why.
  void LineDropped(const QString& reason);
  // The source stopped working while open (the port went away, gpsd closed the connection).
  void Failed(const QString& reason);

 protected:
  // Assembles characters into lines; CR or LF ends a line. `endOfPacket` ends one as well (a
  // datagram holds whole sentences).
  void Feed(const char* data, size_t size, bool endOfPacket = false);
  // Whether a complete line is handed on (a source may skip its own protocol's lines).
  virtual bool Wanted(const std::string& line) const {
    (void)line;
    return true;
  }

 private:
  void EndLine();

  std::string fLine;
  bool fOverflow = false;
  int fOverlong = 0;
};
