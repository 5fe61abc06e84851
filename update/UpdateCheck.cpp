#include "UpdateCheck.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

// Everything the network callbacks touch. The callbacks hold the state by shared pointer
// and act only while their generation is the current one, so a dropped fetch, or one whose
// UpdateCheck is gone, can never report.
struct UpdateCheck::State {
  QPointer<QNetworkAccessManager> manager;
  QPointer<QNetworkReply> reply;
  unsigned generation = 0;
  bool running = false;
  bool tooLong = false;
};

namespace {

void DropReply(QPointer<QNetworkReply>& reply) {
  if (!reply) return;
  QNetworkReply* r = reply;
  reply = nullptr;
  r->disconnect();
  r->abort();
  r->deleteLater();
}

// Names under the top-level domains kept for examples and tests never resolve: a check
// against them (the placeholder address) fails at once instead of asking the name server.
bool IsReservedHost(const QString& host) {
  for (const char* domain : {"example", "invalid", "test"}) {
    const QString name = QString::fromLatin1(domain);
    if (host.compare(name, Qt::CaseInsensitive) == 0 ||
        host.endsWith('.' + name, Qt::CaseInsensitive))
      return true;
  }
  return false;
}

QString HttpFailure(QNetworkReply* reply) {
  const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (code.isValid()) {
    const QString reason =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    return QStringLiteral("the server answered %1%2")
        .arg(code.toInt())
        .arg(reason.isEmpty() ? QString() : ' ' + reason);
  }
  return reply->errorString();
}

}  // namespace

UpdateCheck::UpdateCheck() : state_(std::make_shared<State>()) {}

UpdateCheck::~UpdateCheck() {
  ++state_->generation;
  state_->running = false;
  DropReply(state_->reply);
  // Later, not now: this may run inside one of the manager's own callbacks.
  if (state_->manager) state_->manager->deleteLater();
}

bool UpdateCheck::IsRunning() const { return state_->running; }

void UpdateCheck::Start(const QString& listUrl, const QString& product, int32_t version,
                        const QString& homePage, Handler handler) {
  std::shared_ptr<State> state = state_;
  DropReply(state->reply);
  const unsigned generation = ++state->generation;
  state->running = true;
  state->tooLong = false;
  // A child of the application, so that the application's end deletes it and joins its
  // network thread before the process exits, even while a fetch is still under way.
  if (!state->manager) state->manager = new QNetworkAccessManager(QCoreApplication::instance());

  // Hands the result over with nothing of `state` touched afterwards: the handler may drop
  // this check, start another one or destroy the UpdateCheck.
  auto finish = [state, generation, handler](const UpdateList::Result& result) {
    if (state->generation != generation || !state->running) return;
    state->running = false;
    const Handler call = handler;
    const UpdateList::Result copy = result;
    call(copy);
  };

  const QUrl url(listUrl, QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") ||
      url.host().isEmpty()) {
    QTimer::singleShot(0, state->manager, [finish] {
      finish(UpdateList::Unreachable(QStringLiteral("the update list address is not valid")));
    });
    return;
  }
  if (IsReservedHost(url.host())) {
    const QString name = product.isEmpty() ? QStringLiteral("this program") : product;
    QTimer::singleShot(0, state->manager, [finish, name] {
      UpdateList::Result result = UpdateList::Unreachable(QString());
      result.message = QStringLiteral("No update server has been set up yet, so %1 cannot "
                                      "look for a newer version. Please see the home page "
                                      "for news.")
                           .arg(name);
      finish(result);
    });
    return;
  }

  QNetworkRequest request(url);
  request.setTransferTimeout(kTimeoutMs);
  request.setMaximumRedirectsAllowed(5);
  request.setHeader(QNetworkRequest::UserAgentHeader,
                    QString(product.isEmpty() ? QStringLiteral("ZelUpdate") : product) + ' ' +
                        UpdateList::FromPacked(version).ToString());
  QNetworkReply* reply = state->manager->get(request);
  state->reply = reply;

  QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                   [state, generation, reply](qint64 received, qint64) {
                     if (state->generation != generation) return;
                     if (received > UpdateList::kMaxBytes) {
                       state->tooLong = true;
                       reply->abort();
                     }
                   });
  QObject::connect(
      reply, &QNetworkReply::finished, reply,
      [state, generation, reply, finish, product, version, homePage] {
        if (state->generation != generation) return;
        state->reply = nullptr;
        reply->deleteLater();
        UpdateList::Result result;
        if (state->tooLong) {
          result = UpdateList::BadList();
        } else if (reply->error() != QNetworkReply::NoError) {
          result = UpdateList::Unreachable(HttpFailure(reply));
        } else {
          result = UpdateList::Judge(reply->read(UpdateList::kMaxBytes + 1), product, version,
                                     homePage);
        }
        finish(result);
      });
}
