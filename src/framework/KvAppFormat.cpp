/*
 * Implements KvAppFormat by scanning the format text left to right, copying literal runs and
 * rebuilding each "%" directive into a C spec that snprintf fills with one argument. The argument
 * is read through the TKvFormatArg accessor that matches the conversion letter. Arguments are used
 * in order, including those for "*" width and precision. Once they run out, a shared empty-string
 * argument stands in, so "%s" prints nothing and "%d" prints 0.
 */
#include "framework/KvAppFormat.h"

#include <cstdio>
#include <vector>

QString TKvFormatArg::AsString() const {
  switch (fKind) {
    case TKind::String:
      return fString;
    case TKind::Signed:
      return QString::number(fSigned);
    case TKind::Unsigned:
      return QString::number(fUnsigned);
    case TKind::Real:
      // Fifteen significant digits in 'g' form, so 0.1 prints as "0.1" and 1e20 as "1e+20".
      return QString::number(fReal, 'g', 15);
  }
  return QString();
}

std::int64_t TKvFormatArg::AsSigned() const {
  switch (fKind) {
    case TKind::String:
      // Blanks around the text are ignored; text that is no integer gives 0.
      return fString.trimmed().toLongLong();
    case TKind::Signed:
      return fSigned;
    case TKind::Unsigned:
      return static_cast<std::int64_t>(fUnsigned);
    case TKind::Real:
      // The fraction is cut toward zero: 2.9 gives 2, -2.9 gives -2.
      return static_cast<std::int64_t>(fReal);
  }
  return 0;
}

std::uint64_t TKvFormatArg::AsUnsigned() const {
  // A negative value prints as its 32-bit two's complement when it fits in 32 bits, the way a
  // 32-bit "%u" or "%X" shows it.
  if (fKind == TKind::Signed && fSigned < 0 && fSigned >= INT32_MIN) {
    // For example, -1 becomes 0xFFFFFFFF, so "%X" prints FFFFFFFF rather than sixteen F digits;
    // values below INT32_MIN keep their 64-bit form.
    return static_cast<std::uint32_t>(fSigned);
  }
  // Strings and reals go through AsSigned, so the text "42" gives 42.
  return fKind == TKind::Unsigned ? fUnsigned : static_cast<std::uint64_t>(AsSigned());
}

double TKvFormatArg::AsReal() const {
  switch (fKind) {
    case TKind::String:
      return fString.trimmed().toDouble();
    case TKind::Signed:
      return static_cast<double>(fSigned);
    case TKind::Unsigned:
      return static_cast<double>(fUnsigned);
    case TKind::Real:
      return fReal;
  }
  return 0;
}

namespace {

// snprintf into a growing buffer.
template <typename T>
QString Print(const std::string& spec, T value) {
  std::vector<char> buf(64);
  for (;;) {
    // snprintf returns the length the full text needs without its terminator, so a result of 64 or
    // more means the buffer is resized to n + 1 and the second pass fits.
    const int n = std::snprintf(buf.data(), buf.size(), spec.c_str(), value);
    if (n < 0) return QString();
    if (static_cast<std::size_t>(n) < buf.size()) return QString::fromUtf8(buf.data(), n);
    buf.resize(static_cast<std::size_t>(n) + 1);
  }
}

}  // namespace

QString KvAppFormat(const QString& fmt, std::initializer_list<TKvFormatArg> args) {
  // Static, so the reference that next() returns stays valid after the call.
  static const TKvFormatArg kMissing(std::string{});
  auto arg = args.begin();
  // Each call takes the next argument and advances only while arguments remain.
  auto next = [&]() -> const TKvFormatArg& { return arg != args.end() ? *arg++ : kMissing; };
  // Scanning works on UTF-8 bytes; '%' is ASCII and never occurs inside a multibyte sequence, and
  // literal runs are decoded back.
  const std::string f = fmt.toStdString();
  QString out;
  std::size_t i = 0;
  while (i < f.size()) {
    const std::size_t pct = f.find('%', i);
    if (pct == std::string::npos) {
      out += QString::fromUtf8(f.data() + i, static_cast<qsizetype>(f.size() - i));
      break;
    }
    out += QString::fromUtf8(f.data() + i, static_cast<qsizetype>(pct - i));
    std::size_t j = pct + 1;
    std::string spec = "%";
    while (j < f.size() && std::string("-+ #0").find(f[j]) != std::string::npos) spec += f[j++];
    // Width and precision, each either digits or "*" (taken from the arguments).
    for (int part = 0; part < 2; ++part) {
      // Part 0 reads the width; part 1 reads a precision only when a '.' follows.
      if (part == 1) {
        if (j >= f.size() || f[j] != '.') break;
        spec += f[j++];
      }
      if (j < f.size() && f[j] == '*') {
        // A "*" is replaced by the argument's digits: "%*d" with 5 and 42 builds "%5lld" and
        // prints "   42".
        spec += std::to_string(next().AsSigned());
        ++j;
      } else {
        while (j < f.size() && f[j] >= '0' && f[j] <= '9') spec += f[j++];
      }
    }
    // This also covers a directive cut off by the end, such as a trailing "%-5", which is copied
    // as written.
    if (j >= f.size()) {  // a lone "%" at the end prints as it stands
      out += QString::fromStdString(f.substr(pct));
      break;
    }
    const char conv = f[j++];
    switch (conv) {
      case 's':
        out += Print(spec + "s", next().AsString().toUtf8().constData());
        break;
      case 'd':
      case 'i':
        // The "ll" modifier matches the long long passed, so 64-bit values print whole.
        out += Print(spec + "lld", static_cast<long long>(next().AsSigned()));
        break;
      case 'u':
      case 'x':
      case 'X':
        out += Print(spec + "ll" + conv, static_cast<unsigned long long>(next().AsUnsigned()));
        break;
      case 'f':
      case 'g':
      case 'e':
      case 'G':
      case 'E':
        // No length modifier, since these conversions take a double.
        out += Print(spec + conv, next().AsReal());
        break;
      case '%':
        out += u'%';
        break;
      default:  // unknown conversion: copied as it stands
        // For example, "%5q" is copied with its flags and width; arguments already used for "*"
        // stay used.
        out += QString::fromStdString(f.substr(pct, j - pct));
        break;
    }
    i = j;
  }
  return out;
}
