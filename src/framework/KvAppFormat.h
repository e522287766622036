#pragma once
// printf-style formatting with typed arguments, for log lines and other texts built from
// format strings such as "Notification \"%s\" (0x%0.4X) raised to %u handlers from \"%s\".".
//
// Arguments are converted to a small tagged value, so a QString can go to "%s" and any
// integer to "%d", "%u" or "%X" without the dangers of C variadic arguments: a missing
// argument prints as empty or 0, and an argument of the wrong kind is converted.

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

class TKvFormatArg {
 public:
  enum class TKind { String, Signed, Unsigned, Real };

  TKvFormatArg(const QString& s) : fKind(TKind::String), fString(s) {}
  TKvFormatArg(const char* s) : fKind(TKind::String), fString(QString::fromUtf8(s)) {}
  TKvFormatArg(const std::string& s) : fKind(TKind::String), fString(QString::fromStdString(s)) {}
  TKvFormatArg(double v) : fKind(TKind::Real), fReal(v) {}
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
  TKvFormatArg(T v) {
    if constexpr (std::is_enum_v<T>) {
      fKind = TKind::Signed;
      fSigned = static_cast<std::int64_t>(v);
    } else if constexpr (std::is_signed_v<T>) {
      fKind = TKind::Signed;
      fSigned = v;
    } else {
      fKind = TKind::Unsigned;
      fUnsigned = v;
    }
  }

  QString AsString() const;
  std::int64_t AsSigned() const;
  std::uint64_t AsUnsigned() const;
  double AsReal() const;

 private:
  TKind fKind;
  QString fString;
  std::int64_t fSigned = 0;
  std::uint64_t fUnsigned = 0;
  double fReal = 0;
};

// Formats `fmt` with conversions %s, %d, %i, %u, %x, %X, %f, %g, %e and %%, each with
// optional flags, width and precision ("%0.4X": at least four upper-case hex digits).
QString KvAppFormat(const QString& fmt, std::initializer_list<TKvFormatArg> args);
