#include "ZelUpdate.h"

#include "UpdateCheck.h"
#include "UpdateSettings.h"

#include <QCoreApplication>
#include <QString>

#include <map>
#include <memory>

namespace {

// The placeholder address used when the record names no update list. The project has no
// update server yet; the real address replaces this one when it exists.
constexpr const char* kPlaceholderListUrl = "https://zelsolitaire.example/update.txt";
constexpr const char* kUrlVariable = "ZEL_UPDATE_URL";

// One running or finished check per record, keyed by the record's address. Never destroyed
// at exit, so no Qt object is touched after the application has gone.
std::map<const UpdateInfo*, std::unique_ptr<UpdateCheck>>& Checks() {
  static auto* checks = new std::map<const UpdateInfo*, std::unique_ptr<UpdateCheck>>();
  return *checks;
}

QString Text(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

QString ListUrl(const UpdateInfo* info) {
  const QString fromEnvironment = qEnvironmentVariable(kUrlVariable);
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  const QString fromRecord = Text(info->updateListUrl);
  return fromRecord.isEmpty() ? QString::fromUtf8(kPlaceholderListUrl) : fromRecord;
}

}  // namespace

extern "C" {

bool ZUPD_CheckUpdate(const UpdateInfo* info, int mode) {
  if (!info || !QCoreApplication::instance()) return false;
  const bool onRequest = mode == ZUPD_MODE_ON_REQUEST;
  if (!onRequest && !ZUPD_IsEnabled(info)) return false;

  std::unique_ptr<UpdateCheck>& check = Checks()[info];
  if (!check) check = std::make_unique<UpdateCheck>();
  // The callback is read when the result comes, so a record filled in later still reports.
  check->Start(ListUrl(info), Text(info->productName), info->version, Text(info->homePageUrl),
               [info, reportedMode = onRequest ? ZUPD_MODE_ON_REQUEST : ZUPD_MODE_AUTOMATIC](
                   const UpdateList::Result& result) {
                 if (reportedMode == ZUPD_MODE_AUTOMATIC && result.status != ZUPD_NEWER_VERSION)
                   return;  // the automatic check fails quietly
                 if (!info->onResult) return;
                 const QByteArray version = result.newVersion.toUtf8();
                 const QByteArray url = result.url.toUtf8();
                 const QByteArray message = result.message.toUtf8();
                 info->onResult(reportedMode, result.status, version.constData(),
                                url.constData(), message.constData(), info->user);
               });
  return true;
}

bool ZUPD_IsEnabled(const UpdateInfo* info) {
  if (!info) return true;
  return UpdateSettings(info->settingsKey).ReadEnabled();
}

void ZUPD_EnableUpdate(const UpdateInfo* info, bool enabled) {
  if (!info) return;
  UpdateSettings(info->settingsKey).WriteEnabled(enabled);
}

void ZUPD_CleanUp(const UpdateInfo* info) {
  auto& checks = Checks();
  const auto found = checks.find(info);
  if (found == checks.end()) return;
  // Moved out first: the destructor must not run while the entry is still in the map.
  std::unique_ptr<UpdateCheck> check = std::move(found->second);
  checks.erase(found);
}

bool ZelUpdate_IsChecking(const UpdateInfo* info) {
  const auto& checks = Checks();
  const auto found = checks.find(info);
  return found != checks.end() && found->second && found->second->IsRunning();
}

}  // extern "C"
