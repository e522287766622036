#pragma once
// The questions and file dialogs of the settings page, replaceable so that tests can answer
// them. They are only ever opened from a button click, never from the receive path.

#include <QString>
#include <functional>

class QWidget;

struct TOvSettingsDialogs {
  // A Yes/No question with No preselected; true for Yes.
  std::function<bool(QWidget* parent, const QString& text)> Ask;
  // "Load Beacon Settings..." or "Save Beacon Settings...": the file chosen, empty if none.
  std::function<QString(QWidget* parent, bool save)> ChooseFile;
};

// Message boxes and file dialogs.
TOvSettingsDialogs OvSettingsStandardDialogs();
