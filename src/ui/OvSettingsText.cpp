#include "ui/OvSettingsText.h"

#include <QStringList>
#include <iterator>

#include "messages/OvCmdSettingsFields.h"

namespace {
// The baud rate of every code the beacon knows.
const int kBaudRates[] = {75,    110,   150,   300,   600,    1200,   2400,   4800,  9600,
                          14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
}  // namespace

QString OvSettingsBaudText(int code) {
  if (code >= 0 && code < static_cast<int>(std::size(kBaudRates)))
    return QString::number(kBaudRates[code]);
  return OvSettingsModeExtraText(code);
}

QString OvSettingsModeExtraText(int code) {
  return QStringLiteral("Unknown (%1)").arg(code);
}

QString OvSettingsFileIssuesText(const QString& file,
                                 const std::vector<TOvCmdSettingsFileIssue>& issues) {
  if (issues.empty()) return QString();
  QStringList parts;
  for (const TOvCmdSettingsFileIssue& issue : issues) {
    const bool kept = issue.Text == issue.Used;
    parts << QStringLiteral("%1=%2 (%3 %4)")
                 .arg(QString::fromStdString(issue.Key), QString::fromStdString(issue.Text),
                      kept ? QStringLiteral("kept") : QStringLiteral("used"),
                      QString::fromStdString(issue.Used));
  }
  return QStringLiteral("Loaded %1, but these values did not fit: %2.")
      .arg(file, parts.join(QStringLiteral(", ")));
}

std::string OvSettingsNotTakenText(const std::vector<std::string>& keys, const TOvCmdSettings& sent,
                                   const TOvCmdSettings& got) {
  std::string text = "The beacon did not take these settings as sent:";
  const char* separator = " ";
  for (const std::string& key : keys) {
    const TOvSettingsField* field = OvSettingsFieldByKey(key);
    if (!field) continue;
    text +=
        separator + key + " (sent " + field->Text(sent) + ", read back " + field->Text(got) + ")";
    separator = ", ";
  }
  return text + ".";
}
