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
// output left untouched. Integers are 32-bit: a stored number outside that range is a failure.
class SettingsStore {
 public:
  static constexpr const char* kOrganization = "ZelSoftware";
  static constexpr const char* kApplication = "ZelSolitaire";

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

  // Writers: replace the value; false when no key is open or the store cannot be written.
  bool WriteInteger(const std::string& name, int32_t value);
  bool WriteString(const std::string& name, const std::string& value);
  bool WriteBool(const std::string& name, bool value);

  // Whether a key exists (holds a value or a sub-key).
  static bool KeyExists(const std::string& key);

 private:
  std::unique_ptr<QSettings> settings_;
  std::string key_;
  bool open_ = false;
};
