#pragma once
// NMEA sentences through gpsd, the system's GNSS daemon. libgps makes the connection and asks
// gpsd to pass its devices' sentences on as NMEA; the socket is then read on the event loop
// (never blocking it) and gpsd's own JSON reports are skipped. A gpsd that cannot be reached
// fails at once when the system refuses the connection, or through Failed when it times out.

#include <QSocketNotifier>
#include <memory>
#include <string>

#include "core/OvNavSource.h"

struct gps_data_t;

class TOvNavSourceGpsd : public TOvNavSource {
  Q_OBJECT
 public:
  TOvNavSourceGpsd(const std::string& host, int port);
  ~TOvNavSourceGpsd() override;
  bool Open(QString& error) override;
  void Close() override;

 protected:
  // gpsd's own reports (JSON objects) are not sentences.
  bool Wanted(const std::string& line) const override { return line[0] != '{'; }

 private:
  void Connected();
  void ReadPending();
  void Stop(const QString& reason);

  std::string fHost;
  std::string fPort;
  std::unique_ptr<gps_data_t> fData;
  bool fOpen = false;
  std::unique_ptr<QSocketNotifier> fConnecting;
  std::unique_ptr<QSocketNotifier> fNotifier;
};
