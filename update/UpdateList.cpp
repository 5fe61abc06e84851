/*
 * Reads the plain-text update list and judges one check against it. Judge hands the raw bytes to
 * FindProduct, which decodes them as UTF-8, finds the product's first line and parses its version
 * with ParseVersion and its optional address with IsWebAddress. Judge then compares that version
 * with the running one unpacked by FromPacked, using Version's ordering, and builds the Result and
 * message. BadList and Unreachable build the two failure results; no state is kept between calls.
 */
#include "UpdateList.h"

#include "ZelUpdate.h"

#include <QList>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QUrl>

namespace {

// Each part must fit the 16-bit halves that FromPacked unpacks.
constexpr int kMaxVersionPart = 65535;

bool IsWebAddress(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") &&
         !url.host().isEmpty();
}

}  // namespace

QString UpdateList::Version::ToString() const {
  QString text = QString::number(major) + '.' + QString::number(minor);
  // {1,4,0} gives "1.4" and {1,4,2} gives "1.4.2".
  if (patch != 0) text += '.' + QString::number(patch);
  return text;
}

std::optional<UpdateList::Version> UpdateList::ParseVersion(QStringView text) {
  const QList<QStringView> parts = text.split(u'.');
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  int numbers[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QStringView part = parts[i];
    // Digits only: no signs, blanks or "0x" that toInt would accept or trip over.
    if (part.isEmpty() || part.size() > 5) return std::nullopt;
    for (QChar c : part)
      if (c < u'0' || c > u'9') return std::nullopt;
    const int value = part.toInt();
    if (value > kMaxVersionPart) return std::nullopt;
    numbers[i] = value;
  }
  return Version{numbers[0], numbers[1], numbers[2]};
}

UpdateList::Version UpdateList::FromPacked(int32_t packed) {
  // The unsigned cast makes the shift logical: 0x00010003 gives 1.3, and a negative packed value
  // gives a large major rather than a negative one.
  const uint32_t bits = uint32_t(packed);
  return Version{int(bits >> 16), int(bits & 0xFFFF), 0};
}

std::optional<UpdateList::Entry> UpdateList::FindProduct(const QByteArray& list,
                                                         const QString& product) {
  // UpdateCheck reads one byte more than kMaxBytes, so an over-long answer is caught here.
  if (list.size() > kMaxBytes) return std::nullopt;
  QStringDecoder decoder(QStringConverter::Utf8);
  const QString text = decoder.decode(list);
  if (decoder.hasError()) return std::nullopt;

  const QString wanted = product.trimmed();
  // Splitting on '\n' alone is enough: trimmed() below also strips the '\r' of CRLF line endings.
  for (QStringView line : QStringView(text).split(u'\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) continue;
    if (line.left(equals).trimmed().compare(wanted, Qt::CaseInsensitive) != 0) continue;

    // The first line of the product decides, whether it parses or not.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList fields =
        line.mid(equals + 1).toString().split(blanks, Qt::SkipEmptyParts);
    if (fields.isEmpty() || fields.size() > 2) return std::nullopt;
    const std::optional<Version> version = ParseVersion(fields[0]);
    if (!version) return std::nullopt;
    Entry entry{fields[0], *version, QString()};
    if (fields.size() == 2) {
      if (!IsWebAddress(fields[1])) return std::nullopt;
      entry.url = fields[1];
    }
    return entry;
  }
  return std::nullopt;
}

UpdateList::Result UpdateList::Judge(const QByteArray& list, const QString& product,
                                     int32_t packedVersion, const QString& homePage) {
  const QString name = product.isEmpty() ? QStringLiteral("this program") : product;
  const Version current = FromPacked(packedVersion);
  const std::optional<Entry> entry = FindProduct(list, product);
  if (!entry) return BadList();
  // The defaulted <=> compares major, then minor, then patch: list 1.10 beats running 1.9, and
  // list 1.4.1 beats running 1.4, whose patch is always 0.
  if (entry->version > current) {
    const QString page = entry->url.isEmpty() ? homePage : entry->url;
    return Result{ZUPD_NEWER_VERSION, entry->versionText, page,
                  QStringLiteral("%1 %2 is available; you have version %3.\n\n"
                                 "Would you like to open the home page to get it?")
                      .arg(name, entry->versionText, current.ToString())};
  }
  return Result{ZUPD_NO_UPDATE, entry->versionText, QString(),
                QStringLiteral("You have the latest version of %1 (%2).")
                    .arg(name, current.ToString())};
}

UpdateList::Result UpdateList::BadList() {
  return Result{ZUPD_BAD_LIST, QString(), QString(),
                QStringLiteral("The update list from the server could not be read. "
                               "Please try again later.")};
}

UpdateList::Result UpdateList::Unreachable(const QString& detail) {
  QString message = QStringLiteral("The update server could not be reached");
  // With an empty detail the message is just the two sentences without parentheses.
  if (!detail.isEmpty()) message += QStringLiteral(" (%1)").arg(detail);
  message += QStringLiteral(". Please try again later.");
  return Result{ZUPD_UNREACHABLE, QString(), QString(), message};
}
