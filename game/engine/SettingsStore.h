#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QSettings;

// The per-user settings store: QSettings in its native format (an INI file under the user's
// XDG configuration folder), organisation "ZelSoftware", application "ZelSolitaire".
// A key is a group path with "/" between the parts, "Games/Free Cell" for the key
// "...\ZelSolitaire\Games\Free Cell"; "" is the top level. Names and texts are UTF-8.
//
// Nothing here reports an error to the user: every operation says whether it worked, and a
// value that is missing or does not parse as the wanted type reads as a failure with the
// output left untouched. ReadInteger/WriteInteger are 32-bit (a stored number outside that
// range is a failure); the Integer64 pair serves counts that may grow beyond it.
//
// Before anything reads the files, CheckFiles looks at them (every store does so when it
// opens): the program's file and the organisation's file beside its folder must be regular
// files of at most kMaxFileBytes. Anything else (a FIFO, a device, a huge file) is never read
// nor written: the whole program then keeps its settings in a private temporary folder for
// the rest of the run and starts with the defaults. A regular file that does not parse
// cleanly is copied aside as "ZelSolitaire.conf.bak" before anything can rewrite it.
class SettingsStore {
 public:
  static constexpr const char* kOrganization = "ZelSoftware";
  static constexpr const char* kApplication = "ZelSolitaire";
  // Far beyond any real settings file (a few kilobytes).
  static constexpr int64_t kMaxFileBytes = 4 * 1024 * 1024;
  static constexpr const char* kBackupSuffix = ".bak";

  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens `key`. Without `create` this fails when the key holds no value and no sub-key (a key
  // that was never written does not exist); with `create` it always succeeds (the key comes
  // into being with its first value). Any key opened before is closed first.
  bool OpenKey(const std::string& key, bool create);
  // Writes what was written to disk; the store is closed afterwards. Harmless when closed.
  void CloseKey();
  bool IsOpen() const { return open_; }
  const std::string& GetCurrentKey() const { return key_; }

  // Readers: true and `value` set when the value exists in the open key and parses as the type;
  // else false and `value` untouched. False when no key is open.
  bool ReadInteger(const std::string& name, int32_t& value) const;
  bool ReadString(const std::string& name, std::string& value) const;
  // "true"/"false" (any case) or an integer (non-zero is true).
  bool ReadBool(const std::string& name, bool& value) const;
  bool ValueExists(const std::string& name) const;
  bool ReadInteger64(const std::string& name, int64_t& value) const;

  // Makes what other programs wrote to the file since it was read visible (and writes what
  // this store holds). Harmless when closed.
  void Reload();

  // Writers: replace the value; false when no key is open or the store cannot be written.
  bool WriteInteger(const std::string& name, int32_t value);
  bool WriteString(const std::string& name, const std::string& value);
  bool WriteBool(const std::string& name, bool value);
  bool WriteInteger64(const std::string& name, int64_t value);

  // Whether a key exists (holds a value or a sub-key).
  static bool KeyExists(const std::string& key);

  // The program's settings file as the stores use it (after CheckFiles, possibly the one in
  // the private folder).
  static std::string GetFilePath();
  // The checks described above. The program calls it first, before any other part of it
  // touches the settings; each store repeats it when it opens. Returns false when the files
  // were found unusable (now or earlier in this run) and the private folder is in use.
  static bool CheckFiles();

 private:
  std::unique_ptr<QSettings> settings_;
  std::string key_;
  bool open_ = false;
};
