/*
 * Linux implementations of application helpers: the executable's path and files folder from
 * /proc/self/exe, the command line from /proc/self/cmdline or a set override, switch parsing,
 * process listing from /proc, standard folders and compiled version strings. Each command-line
 * function goes through GetCmdLine, so SetCmdLine changes what GetCmdParams, GetCmdParamCount and
 * GetCmdParamStr see until ResetCmdLine.
 */
#include "framework/KvApp.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>
#include <stdexcept>

#include "util/KvCmdLine.h"

std::uint32_t AppLangCode = 0x040904B0;

namespace {

constexpr std::uint32_t kCompiledLangCode = 0x040904B0;

// The function-local static holds the text set by SetCmdLine; an empty optional means the
// process's own arguments are used.
std::optional<QString>& CmdLineOverride() {
  static std::optional<QString> cmdLine;
  return cmdLine;
}

// Code units 0 to 32 count as blank, which covers the space and the control characters.
bool IsBlank(QChar c) {
  return c.unicode() <= 32;
}

// The arguments of this process, from the kernel (works before any Qt application exists).
QStringList ProcessArguments() {
  // The file holds the arguments separated by NUL, with a trailing NUL, so split leaves an empty
  // last piece that is removed. Qt's arguments are the fallback when the file gives nothing.
  QFile file(QStringLiteral("/proc/self/cmdline"));
  QStringList args;
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray raw = file.readAll();
    for (const QByteArray& a : raw.split('\0')) args << QString::fromLocal8Bit(a);
    if (!args.isEmpty() && raw.endsWith('\0')) args.removeLast();
  }
  if (args.isEmpty() && QCoreApplication::instance()) args = QCoreApplication::arguments();
  return args;
}

// The version strings compiled into the program, in the order of the version keys.
TKvAppInfo CompiledInfo() {
  TKvAppInfo info;
  info.CompanyName = QStringLiteral(OV_COMPANY_NAME);
  info.FileDescription = QStringLiteral(OV_DESCRIPTION);
  info.FileVersion = QStringLiteral(OV_PRODUCT_VERSION);
  info.InternalName = QStringLiteral(OV_PRODUCT_NAME);
  info.LegalCopyright = QStringLiteral(OV_COPYRIGHT);
  info.OriginalFilename = TKvApp::GetAppExeName();
  info.ProductName = QStringLiteral(OV_PRODUCT_NAME);
  info.ProductVersion = QStringLiteral(OV_PRODUCT_VERSION);
  return info;
}

}  // namespace

QString TKvApp::Trim(const QString& s) {
  qsizetype b = 0;
  qsizetype e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

QString TKvApp::WithSlash(const QString& path) {
  if (path.isEmpty() || path.endsWith(u'/')) return path;
  return path + u'/';
}

TKvAppInfo TKvApp::GetAppInfo(std::uint32_t langCode, const QString& exeName) {
  if (langCode == 0) langCode = AppLangCode;
  TKvAppInfo info;
  // An exeName that resolves to another file gives an info with Valid false. A matching or empty
  // name is valid, but only the compiled language code gets strings, each trimmed, and fields that
  // CompiledInfo leaves unset come back empty.
  if (!exeName.isEmpty() &&
      QFileInfo(exeName).canonicalFilePath() != QFileInfo(GetAppExeFile()).canonicalFilePath()) {
    return info;
  }
  info.Valid = true;
  if (langCode != kCompiledLangCode) return info;
  const TKvAppInfo compiled = CompiledInfo();
  QString TKvAppInfo::*const fields[] = {
      &TKvAppInfo::CompanyName,      &TKvAppInfo::FileDescription, &TKvAppInfo::FileVersion,
      &TKvAppInfo::InternalName,     &TKvAppInfo::LegalCopyright,  &TKvAppInfo::LegalTradeMarks,
      &TKvAppInfo::OriginalFilename, &TKvAppInfo::ProductName,     &TKvAppInfo::ProductVersion,
      &TKvAppInfo::Comments,         &TKvAppInfo::Author};
  for (QString TKvAppInfo::*field : fields) info.*field = Trim(compiled.*field);
  return info;
}

QString TKvApp::GetAppExeFile() {
  // The /proc link gives the real executable. Qt's applicationFilePath is used only when the link
  // is unreadable, and it is empty before a Qt application exists.
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  if (!exe.isEmpty()) return exe;
  return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString TKvApp::GetAppExeName() {
  return QFileInfo(GetAppExeFile()).fileName();
}

QString TKvApp::GetAppExePath() {
  return WithSlash(QFileInfo(GetAppExeFile()).path());
}

QString TKvApp::QuoteCmdArg(const QString& arg) {
  return QString::fromStdString(KvQuoteCmdArg(arg.toStdString()));
}

QString TKvApp::GetCmdLine() {
  if (CmdLineOverride()) return *CmdLineOverride();
  QStringList quoted;
  for (const QString& a : ProcessArguments()) quoted << QuoteCmdArg(a);
  return quoted.join(u' ');
}

void TKvApp::SetCmdLine(const QString& cmdLine) {
  CmdLineOverride() = cmdLine;
}

void TKvApp::ResetCmdLine() {
  CmdLineOverride().reset();
}

QStringList TKvApp::TokenizeCmdLine(const QString& cmdLine) {
  QStringList tokens;
  for (const std::string& t : KvTokenizeCmdLine(cmdLine.toStdString()))
    tokens << QString::fromStdString(t);
  return tokens;
}

int TKvApp::GetCmdParamCount() {
  // The first token is the program, so "prog -a b" gives 2 and an empty line gives 0.
  return std::max<int>(0, static_cast<int>(TokenizeCmdLine(GetCmdLine()).size()) - 1);
}

QString TKvApp::GetCmdParamStr(int index) {
  // Index 0 and below return the executable file itself, not the first token.
  if (index <= 0) return GetAppExeFile();
  const QStringList tokens = TokenizeCmdLine(GetCmdLine());
  return index < tokens.size() ? tokens[index] : QString();
}

TKvAppCmdLineParams TKvApp::GetCmdParams() {
  return GetCmdParams(GetCmdLine());
}

TKvAppCmdLineParams TKvApp::GetCmdParams(const QString& cmdLine) {
  TKvAppCmdLineParams params;
  const QStringList tokens = TokenizeCmdLine(cmdLine);
  for (int i = 0; i < tokens.size(); ++i) {
    TKvAppCmdLineParam p;
    p.Index = i;
    p.Param = tokens[i];
    // The program path is never a switch, even where absolute paths begin with "/".
    if (i > 0 && (p.Param.startsWith(u'-') || p.Param.startsWith(u'/'))) {
      // '=' is searched before ':', so "-in=udp:10110" gives switch "in" and value "udp:10110",
      // while "-baud:9600" splits into "baud" and "9600". Without either separator, as in "-v",
      // the rest is the switch and the value is empty.
      qsizetype sep = p.Param.indexOf(u'=');
      if (sep < 0) sep = p.Param.indexOf(u':');
      if (sep <= 0) {
        p.Switch = Trim(p.Param.mid(1));
      } else {
        p.Switch = Trim(p.Param.mid(1, sep - 1));
        p.Value = Trim(p.Param.mid(sep + 1));
      }
    }
    params << p;
  }
  return params;
}

std::optional<QString> TKvApp::FindCmdSwitch(const TKvAppCmdLineParams& params,
                                             const QString& name) {
  std::optional<QString> value;
  for (const TKvAppCmdLineParam& p : params) {
    // Each match overwrites the value, so the last occurrence wins. A present switch without a
    // value gives an empty string; an absent one gives no value.
    if (!p.Switch.isEmpty() && p.Switch.compare(name, Qt::CaseInsensitive) == 0) value = p.Value;
  }
  return value;
}

QString TKvApp::GetLocaleLangName() {
  return QLocale::languageToString(QLocale::system().language());
}

QList<TKvSysProcessInfo> TKvApp::GetProcesses() {
  QList<std::uint32_t> pids;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool ok = false;
    const std::uint32_t pid = entry.toUInt(&ok);
    if (ok) pids << pid;
  }
  std::sort(pids.begin(), pids.end());
  QList<TKvSysProcessInfo> list;
  for (std::uint32_t pid : pids) {
    const QString dir = QStringLiteral("/proc/%1/").arg(pid);
    QFile stat(dir + QStringLiteral("stat"));
    if (!stat.open(QIODevice::ReadOnly)) continue;  // the process has gone
    const QByteArray text = stat.readAll();
    // The name is taken between the first '(' and the last ')' because it may itself contain
    // parentheses or spaces. The remaining fields start two bytes after ')'.
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    if (open < 0 || close < open) continue;
    // After the name: state, parent id, ... and the thread count as the 18th field.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    TKvSysProcessInfo info;
    info.PID = pid;
    info.ParentPID = fields.size() > 1 ? fields[1].toUInt() : 0;
    info.Threads = fields.size() > 17 ? fields[17].toInt() : 0;
    // The executable's file name is preferred; when the exe link cannot be read, the name from
    // stat is used.
    info.Name = QFileInfo(QFileInfo(dir + QStringLiteral("exe")).symLinkTarget()).fileName();
    if (info.Name.isEmpty())
      info.Name = QString::fromLocal8Bit(text.mid(open + 1, close - open - 1));
    list << info;
  }
  return list;
}

TKvSysProcessInfo TKvApp::GetProcess(const QString& exe) {
  for (QChar c : exe) {
    if (c.unicode() < 32) throw std::invalid_argument("Invalid executable name");
  }
  // Everything up to the last '/', '\' or ':' is cut; when none is present lastIndexOf gives -1
  // and the whole text is kept. "tools/prog" is matched as "PROG", and the first process in PID
  // order whose upper-cased name contains it is returned.
  const qsizetype cut =
      std::max({exe.lastIndexOf(u'/'), exe.lastIndexOf(u'\\'), exe.lastIndexOf(u':')});
  const QString name = exe.mid(cut + 1).toUpper();
  if (name.isEmpty()) return {};
  for (const TKvSysProcessInfo& p : GetProcesses()) {
    if (p.Name.toUpper().contains(name)) return p;
  }
  return {};
}

bool TKvApp::IsProcessRunning(const QString& exe) {
  return !GetProcess(exe).Name.isEmpty();
}

QString TKvApp::GetSpecialPath(int folderId) {
  QStandardPaths::StandardLocation location;
  // Unknown folder ids give an empty path rather than a default location.
  switch (folderId) {
    case kFolderDesktop:
      location = QStandardPaths::DesktopLocation;
      break;
    case kFolderDocuments:
      location = QStandardPaths::DocumentsLocation;
      break;
    case kFolderAppData:
      location = QStandardPaths::GenericDataLocation;
      break;
    case kFolderProfile:
      location = QStandardPaths::HomeLocation;
      break;
    default:
      return QString();
  }
  return WithSlash(QStandardPaths::writableLocation(location));
}

QString TKvApp::GetUserPath(const QString& defaultPath) {
  const QString documents = GetSpecialPath(kFolderDocuments);
  // Tries the documents folder first, then the given default, then the executable's folder; each
  // non-empty result ends in a slash.
  if (!documents.isEmpty()) return documents;
  if (!defaultPath.isEmpty()) return WithSlash(defaultPath);
  return GetAppExePath();
}

bool TKvApp::AppFilesRedirected() {
  const QString exePath = GetAppExePath();
  // Files are redirected when the executable's folder is unknown or not writable for this process.
  return exePath.isEmpty() || ::access(QFile::encodeName(exePath).constData(), W_OK) != 0;
}

QString TKvApp::GetAppFilesPath() {
  if (!AppFilesRedirected()) return GetAppExePath();
  // The redirected folder is the product name under the generic data location, created on each
  // call.
  const QString folder =
      WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
      QStringLiteral(OV_PRODUCT_NAME) + u'/';
  QDir().mkpath(folder);
  return folder;
}

QString TKvApp::GetAppFileName(const QString& extension) {
  QString name = GetAppExeName();
  const qsizetype dot = name.lastIndexOf(u'.');
  // Only a dot after the first character ends the base name, so ".hidden" keeps its dot.
  // "prog.bin" with ".ini" gives "prog.ini" in the files folder.
  if (dot > 0) name.truncate(dot);
  if (name.isEmpty()) name = QStringLiteral(OV_PRODUCT_NAME);
  return GetAppFilesPath() + name + extension;
}
