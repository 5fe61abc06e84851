#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

// The plain-text update list (its format is described in ZelUpdate.h) and the judgement of
// one check: is the version the list names newer than the running one?
class UpdateList {
 public:
  // The longest list that is read; a longer answer is not an update list.
  static constexpr qsizetype kMaxBytes = 64 * 1024;

  struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;
    auto operator<=>(const Version&) const = default;
    QString ToString() const;  // "1.4", or "1.4.2" when patch is not 0
  };

  // What a check found out: a status of ZelUpdate.h (ZUPD_*), the version the list names,
  // the page to offer and the message for the user.
  struct Result {
    int status = 0;
    QString newVersion;
    QString url;
    QString message;
  };

  // "major.minor" or "major.minor.patch", decimal parts 0..65535; nothing else.
  static std::optional<Version> ParseVersion(QStringView text);
  // The version packed as the game passes it: major in the high 16 bits, minor in the low.
  static Version FromPacked(int32_t packed);

  // The list's line for `product`: its version text, the parsed version and the optional
  // address. nullopt when the list is too long, not UTF-8, has no line for the product, or
  // that line does not parse.
  struct Entry {
    QString versionText;
    Version version;
    QString url;
  };
  static std::optional<Entry> FindProduct(const QByteArray& list, const QString& product);

  // Judges a list that the server sent: ZUPD_NEWER_VERSION with the page to offer (the
  // list's address for the version, else `homePage`), ZUPD_NO_UPDATE, or ZUPD_BAD_LIST.
  static Result Judge(const QByteArray& list, const QString& product, int32_t packedVersion,
                      const QString& homePage);
  // The result of a check whose answer is not an update list.
  static Result BadList();
  // The result of a check whose server could not be reached; `detail` is the network error.
  static Result Unreachable(const QString& detail);
};
