#pragma once

#include "UpdateList.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// One record's update check: fetches the update list over HTTP(S) without blocking and hands
// the judged result to a handler. Lives in, and is used from, the thread of the event loop.
class UpdateCheck {
 public:
  using Handler = std::function<void(const UpdateList::Result&)>;
  // A server that has not answered within this time counts as unreachable.
  static constexpr int kTimeoutMs = 15000;

  UpdateCheck();
  // Drops a running fetch: its handler is never called.
  ~UpdateCheck();
  UpdateCheck(const UpdateCheck&) = delete;
  UpdateCheck& operator=(const UpdateCheck&) = delete;

  // Starts fetching the list at `listUrl`, dropping a running fetch first. `handler` is
  // called exactly once, from the event loop and never from inside Start, unless the fetch
  // is dropped. An address that is not http(s) gives ZUPD_UNREACHABLE.
  void Start(const QString& listUrl, const QString& product, int32_t version,
             const QString& homePage, Handler handler);
  bool IsRunning() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};
