#pragma once

#include <QString>

// Where the automatic check's on/off flag lives for a settings key of the form
// "Software\Org\App[\More...]": the QSettings of organisation Org and application App, the
// integer value "Enabled" in the group "More.../Update". A key of any other form (or none)
// stores nothing: the flag reads as on and writes are dropped.
class UpdateSettings {
 public:
  explicit UpdateSettings(const char* settingsKey);

  bool IsValid() const { return !organisation_.isEmpty(); }
  // The stored flag; true when the key is not valid or no readable integer is stored.
  bool ReadEnabled() const;
  void WriteEnabled(bool enabled) const;

 private:
  QString organisation_;
  QString application_;
  QString group_;  // "Update", or "More.../Update"
};
