/*
 * Turns codes and reports into the texts the settings page shows. A baud code becomes its rate, or
 * falls back to the same "Unknown (n)" text that a status mode outside its list uses. File-load
 * issues and fields that the beacon read back differently are each joined into one sentence.
 */
#include "ui/OvSettingsText.h"

#include <QStringList>

#include "messages/OvCmdSettingsFields.h"

QString OvSettingsBaudText(int code) {
  const uint32_t rate = OvCmdSettingsBaudRate(code);
  // A rate of 0 marks a code with no known baud rate, for example "Unknown (20)".
  return rate ? QString::number(rate) : OvSettingsModeExtraText(code);
}

QString OvSettingsModeExtraText(int code) {
  return QStringLiteral("Unknown (%1)").arg(code);
}

QString OvSettingsFileIssuesText(const QString& file,
                                 const std::vector<TOvCmdSettingsFileIssue>& issues) {
  // With no issues the text is empty, so the caller has nothing to report.
  if (issues.empty()) return QString();
  QStringList parts;
  for (const TOvCmdSettingsFileIssue& issue : issues) {
    // When the value used matches the file's text, the value was kept as written even though it
    // was reported; otherwise the text names what was used in its place.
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
    // Keys with no field in the table are skipped. The separator changes only after a field is
    // written, so the list never starts with a comma; with no known key, the text ends right after
    // the colon.
    if (!field) continue;
    text +=
        separator + key + " (sent " + field->Text(sent) + ", read back " + field->Text(got) + ")";
    separator = ", ";
  }
  return text + ".";
}
