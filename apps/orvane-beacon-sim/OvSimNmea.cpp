/*
 * Simulates a vessel moving along a straight line and sends its position and heading as NMEA
 * sentences over UDP. Sentences depends only on its arguments, so it can be called without a
 * socket. Open resolves the destination and creates the socket, and it must succeed before Run.
 * Run then builds and sends one datagram every kIntervalMs until the stop flag is set, using the
 * socket and resolved address that Open stored.
 */
#include "OvSimNmea.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "nav/OvNmeaFormat.h"

std::string TOvSimNmea::Sentences(const TOvSimVessel& vessel, double seconds, int64_t utcMs) {
  // Dead reckoning from the start point. At the default 0.5 m/s, after 10 s the vessel is 5 m
  // along its heading, which splits into about 3.54 m on each of the sine and cosine components
  // for heading 45.
  const double distance = vessel.Speed * seconds;
  const double h = vessel.Heading * M_PI / 180.0;
  const TOvGeoPoint p =
      TOvGeoRef::Offset(vessel.Start, distance * std::sin(h), distance * std::cos(h), 0);
  TOvNavGnss gnss;
  constexpr int64_t kDayMs = 86400000;
  // The double modulo keeps the time of day in 0..86400 s even for a negative stamp. For example,
  // -1000 ms gives ((-1000 % 86400000) + 86400000) % 86400000 = 86399000, which is 86399.0 s;
  // 90000000 ms gives 3600.0 s.
  gnss.TimeOfDay = static_cast<double>(((utcMs % kDayMs) + kDayMs) % kDayMs) / 1000.0;
  gnss.Latitude = p.Latitude;
  gnss.Longitude = p.Longitude;
  gnss.Altitude = p.Height;
  gnss.GeoidSep = 0;
  gnss.Quality = 1;
  gnss.Satellites = 10;
  gnss.Hdop = 0.9;
  // Both sentences are concatenated so they travel in one datagram.
  return TOvNmeaFormat::Gga(gnss) + TOvNmeaFormat::Hdt(vessel.Heading);
}

TOvSimNmea::TOvSimNmea(const TOvNavEndpoint& output, const TOvSimVessel& vessel)
    : fOutput(output), fVessel(vessel) {}

TOvSimNmea::~TOvSimNmea() {
  if (fSocket >= 0) close(fSocket);
}

bool TOvSimNmea::Open(std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(fOutput.Port);
  const int rc = getaddrinfo(fOutput.Host.c_str(), port.c_str(), &hints, &found);
  if (rc != 0 || found == nullptr) {
    error = "cannot find the host " + fOutput.Host + ": " + gai_strerror(rc);
    return false;
  }
  // The address bytes are copied before freeaddrinfo releases the list. Only the first result is
  // kept.
  fAddress.assign(reinterpret_cast<const char*>(found->ai_addr), found->ai_addrlen);
  freeaddrinfo(found);
  // The socket is never bound or connected; each send names fAddress explicitly.
  fSocket = socket(AF_INET, SOCK_DGRAM, 0);
  if (fSocket < 0) {
    error = std::string("cannot create a UDP socket: ") + std::strerror(errno);
    return false;
  }
  return true;
}

void TOvSimNmea::Run(const std::atomic<bool>& stop) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto next = start;
  while (!stop.load()) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const int64_t utcMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const std::string text = Sentences(fVessel, seconds, utcMs);
    // Nobody listening is no error: the datagram is simply lost.
    sendto(fSocket, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(fAddress.data()),
           static_cast<socklen_t>(fAddress.size()));
    // The next send time advances from the fixed start rather than from now, so sending time does
    // not make the period drift. After an overrun, the following sends go out at once until the
    // schedule is caught up.
    next += std::chrono::milliseconds(kIntervalMs);
    while (!stop.load() && Clock::now() < next) {
      // Sleeping in short slices lets a stop request end the wait within about 20 ms instead of a
      // whole interval.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}
