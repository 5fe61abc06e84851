// The update check through its C interface, against a small HTTP server on 127.0.0.1 that
// the test runs in its own event loop.
#include "ZelUpdate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kVersion13 = 0x00010003;
constexpr const char* kHome = "https://zelsolitaire.example/";
// The settings key the record uses. The tests read the enabled flag back through QSettings under
// Update/Enabled, and for a key one level deeper, under that extra group.
constexpr const char* kKey = "Software\\ZelSoftware\\ZelSolitaire";

// Answers every request with one canned response and counts the requests. With an empty
// response it accepts connections and never answers.
class TinyHttpServer {
 public:
  explicit TinyHttpServer(QByteArray response) : response_(std::move(response)) {
    // One signal may cover several connections, so the loop drains every pending one.
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          // request_ is shared by all sockets and adds up across reads. A request is answered only
          // once its header block, ending in a blank line, has fully arrived.
          request_ += socket->readAll();
          // With an empty response, nothing is ever sent, so the client stays waiting for an
          // answer.
          if (!request_.contains("\r\n\r\n") || response_.isEmpty()) return;
          ++requests_;
          socket->write(response_);
          // Closing after the write matches the Connection: close header. The disconnected signal
          // then deletes the socket.
          socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    // With no port given, the system picks a free one, which Url reads back through serverPort.
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
  }

  // Builds a 200 response whose Content-Length is the body size; for example, an 18-byte body
  // gives "Content-Length: 18".
  static QByteArray Ok(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }

  std::string Url() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/update.txt";
  }
  int Requests() const { return requests_; }
  const QByteArray& Request() const { return request_; }

 private:
  QTcpServer server_;
  QByteArray response_;
  QByteArray request_;
  int requests_ = 0;
};

struct Report {
  int mode;
  int status;
  std::string newVersion;
  std::string url;
  std::string message;
};

// A record as the game fills it, with a callback that records every report.
struct Record {
  // info.updateListUrl points into address, so the two must change together, as
  // DroppedChecksNeverReport does. info.user is this, so a Record must stay in place while a check
  // can still call back.
  explicit Record(const std::string& listUrl, const char* key = kKey) : address(listUrl) {
    info.productName = "Zel Solitaire";
    info.updateListUrl = address.c_str();
    info.version = kVersion13;
    info.homePageUrl = kHome;
    info.settingsKey = key;
    // A lambda with no captures converts to a plain C function pointer. The Record comes back
    // through user, and the strings are copied before the callback returns.
    info.onResult = [](int mode, int status, const char* newVersion, const char* url,
                       const char* message, void* user) {
      auto* self = static_cast<Record*>(user);
      self->reports.push_back({mode, status, newVersion, url, message});
      // Lets a test show that ZUPD_CleanUp may be called from inside the callback itself.
      if (self->cleanUpInCallback) ZUPD_CleanUp(&self->info);
    };
    info.user = this;
  }
  // Cleans up when the record goes out of scope. DroppedChecksNeverReport shows that a check
  // cleaned up this way never reports.
  ~Record() { ZUPD_CleanUp(&info); }

  std::string address;
  UpdateInfo info{};
  std::vector<Report> reports;
  bool cleanUpInCallback = false;
};

// Runs the event loop until the record's check has finished.
void WaitForCheck(const Record& record) {
  const QDeadlineTimer guard(30000);  // only against a hang, not a measurement
  // Waits up to 50 ms per pass for events, so IsChecking is rechecked often until the 30 s guard
  // runs out.
  while (ZelUpdate_IsChecking(&record.info) && !guard.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  ASSERT_FALSE(ZelUpdate_IsChecking(&record.info)) << "the check never finished";
  QCoreApplication::processEvents();
}

std::string ClosedPortUrl() {
  // Listening picks a free port, and closing the server right after leaves an address where, as
  // the tests expect, the connection is refused.
  QTcpServer probe;
  EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 port = probe.serverPort();
  probe.close();
  return "http://127.0.0.1:" + std::to_string(port) + "/update.txt";
}

class ZelUpdateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A process holds only one QCoreApplication. argc and argv are static because the application
    // keeps referring to them for as long as it lives, and it is never deleted.
    if (!QCoreApplication::instance()) {
      static int argc = 1;
      static char name[] = "update_tests";
      static char* argv[] = {name, nullptr};
      new QCoreApplication(argc, argv);
    }
  }
  void SetUp() override {
    ASSERT_TRUE(configDir_.isValid());
    // Each test gets a new fixture and so a new empty folder, which means every test reads the
    // flags from an empty store. The variable is cleared so that the record's own address is used.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir_.path());
    qunsetenv("ZEL_UPDATE_URL");
  }
  void TearDown() override {
    qunsetenv("ZEL_UPDATE_URL");
    // The checks' network managers go now, joining their threads: a thread still connecting
    // while the process exits crashes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QTemporaryDir configDir_;
};

TEST_F(ZelUpdateTest, CheckOnRequestReportsWhatTheServerSaid) {
  struct Case {
    const char* name;
    QByteArray response;
    int status;
    const char* newVersion;
    const char* url;
  };
  // newVersion is the list's version whenever one was parsed, same and older included. It is empty
  // for a bad list or an HTTP error. A 404 or 500 counts as unreachable even when a body arrives.
  const Case cases[] = {
      {"newer version", TinyHttpServer::Ok("Zel Solitaire=1.4\n"), ZUPD_NEWER_VERSION, "1.4",
       kHome},
      {"newer with its own page",
       TinyHttpServer::Ok("# versions\nDeck Editor=1.1\nZel Solitaire=1.10 "
                          "https://zelsolitaire.example/1.10.html\n"),
       ZUPD_NEWER_VERSION, "1.10", "https://zelsolitaire.example/1.10.html"},
      {"same version", TinyHttpServer::Ok("Zel Solitaire=1.3\n"), ZUPD_NO_UPDATE, "1.3", ""},
      {"older version", TinyHttpServer::Ok("Zel Solitaire=1.2.5\r\n"), ZUPD_NO_UPDATE, "1.2.5",
       ""},
      {"malformed list", TinyHttpServer::Ok("<html><body>Welcome!</body></html>"),
       ZUPD_BAD_LIST, "", ""},
      {"malformed version", TinyHttpServer::Ok("Zel Solitaire=latest\n"), ZUPD_BAD_LIST, "", ""},
      {"empty list", TinyHttpServer::Ok(""), ZUPD_BAD_LIST, "", ""},
      {"list far too long",
       TinyHttpServer::Ok("Zel Solitaire=1.4\n" + QByteArray(200 * 1024, '#')), ZUPD_BAD_LIST,
       "", ""},
      {"not found",
       "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found",
       ZUPD_UNREACHABLE, "", ""},
      {"server error",
       "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
       ZUPD_UNREACHABLE, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TinyHttpServer server(c.response);
    Record record(server.Url());
    // The call returns true at once, and the report comes only later from the event loop, as the
    // next line checks.
    ASSERT_TRUE(ZUPD_CheckUpdate(&record.info, ZUPD_MODE_ON_REQUEST));
    EXPECT_TRUE(record.reports.empty()) << "reported from inside ZUPD_CheckUpdate";
    WaitForCheck(record);
    EXPECT_EQ(server.Requests(), 1);
    // The request path is taken from the list address.
    EXPECT_TRUE(server.Request().startsWith("GET /update.txt HTTP/1.1\r\n"));
    ASSERT_EQ(record.reports.size(), 1u);
    const Report& report = record.reports[0];
    EXPECT_EQ(report.mode, ZUPD_MODE_ON_REQUEST);
    EXPECT_EQ(report.status, c.status);
    EXPECT_EQ(report.newVersion, c.newVersion);
    EXPECT_EQ(report.url, c.url);
    EXPECT_FALSE(report.message.empty());
  }
}

TEST_F(ZelUpdateTest, UnreachableServerIsReportedOnRequestAndQuietAutomatically) {
  {
    Record record(ClosedPortUrl());
    ASSERT_TRUE(ZUPD_CheckUpdate(&record.info, ZUPD_MODE_ON_REQUEST));
    WaitForCheck(record);
    ASSERT_EQ(record.reports.size(), 1u);
    EXPECT_EQ(record.reports[0].status, ZUPD_UNREACHABLE);
    EXPECT_NE(record.reports[0].message.find("could not be reached"), std::string::npos);
  }
  {
    Record record(ClosedPortUrl());
    // The same failure in automatic mode leaves the user alone: no callback at all.
    ASSERT_TRUE(ZUPD_CheckUpdate(&record.info, ZUPD_MODE_AUTOMATIC));
    WaitForCheck(record);
    EXPECT_TRUE(record.reports.empty());
  }
}

TEST_F(ZelUpdateTest, AutomaticCheckReportsOnlyANewerVersion) {
  struct Case {
    QByteArray body;
    size_t reports;
  };
  // An automatic check reports only a newer version. Same and unreadable lists give no callback,
  // yet the server is still asked once.
  const Case cases[] = {{"Zel Solitaire=1.4\n", 1}, {"Zel Solitaire=1.3\n", 0}, {"rubbish", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.constData());
    TinyHttpServer server(TinyHttpServer::Ok(c.body));
    Record record(server.Url());
    ASSERT_TRUE(ZUPD_CheckUpdate(&record.info, ZUPD_MODE_AUTOMATIC));
    WaitForCheck(record);
    EXPECT_EQ(server.Requests(), 1);
    ASSERT_EQ(record.reports.size(), c.reports);
    if (c.reports) {
      EXPECT_EQ(record.reports[0].mode, ZUPD_MODE_AUTOMATIC);
      EXPECT_EQ(record.reports[0].status, ZUPD_NEWER_VERSION);
    }
  }
}

TEST_F(ZelUpdateTest, EnabledFlagIsOnByDefaultAndPersists) {
  TinyHttpServer server(TinyHttpServer::Ok("Zel Solitaire=1.4\n"));
  {
    Record record(server.Url());
    EXPECT_TRUE(ZUPD_IsEnabled(&record.info));
    ZUPD_EnableUpdate(&record.info, false);
    EXPECT_FALSE(ZUPD_IsEnabled(&record.info));
  }
  {
    // A later run: a new record, the flag read back from the store.
    EXPECT_EQ(QSettings("ZelSoftware", "ZelSolitaire").value("Update/Enabled").toInt(), 0);
    Record record(server.Url());
    EXPECT_FALSE(ZUPD_IsEnabled(&record.info));
    // With the flag off, an automatic check returns false and starts nothing.
    EXPECT_FALSE(ZUPD_CheckUpdate(&record.info, ZUPD_MODE_AUTOMATIC));
    EXPECT_FALSE(ZelUpdate_IsChecking(&record.info));
    // A check on request is made whatever the flag says.
    ASSERT_TRUE(ZUPD_CheckUpdate(&record.info, ZUPD_MODE_ON_REQUEST));
    WaitForCheck(record);
    EXPECT_EQ(server.Requests(), 1);
    ASSERT_EQ(record.reports.size(), 1u);
    EXPECT_EQ(record.reports[0].status, ZUPD_NEWER_VERSION);

    ZUPD_EnableUpdate(&record.info, true);
    EXPECT_TRUE(ZUPD_IsEnabled(&record.info));
    EXPECT_EQ(QSettings("ZelSoftware", "ZelSolitaire").value("Update/Enabled").toInt(), 1);
  }
}

TEST_F(ZelUpdateTest, EnabledFlagReadsAsOnWhenUnreadableOrNotStorable) {
  // A value that is not a number reads as enabled.
  QSettings("ZelSoftware", "ZelSolitaire").setValue("Update/Enabled", "not a number");
  Record record("http://127.0.0.1:1/");
  EXPECT_TRUE(ZUPD_IsEnabled(&record.info));

  // A key deeper under the application keeps its own flag.
  Record deeper("http://127.0.0.1:1/", "Software\\ZelSoftware\\ZelSolitaire\\Games");
  ZUPD_EnableUpdate(&deeper.info, false);
  EXPECT_FALSE(ZUPD_IsEnabled(&deeper.info));
  EXPECT_EQ(QSettings("ZelSoftware", "ZelSolitaire").value("Games/Update/Enabled").toInt(), 0);

  // For an empty key, a key without the leading group, or a key that stops above the application,
  // the flag is not stored, and IsEnabled stays true. A null key behaves the same way.
  for (const char* key : {"", "ZelSolitaire", "Software\\ZelSoftware"}) {
    SCOPED_TRACE(key);
    Record odd("http://127.0.0.1:1/", key);
    ZUPD_EnableUpdate(&odd.info, false);
    EXPECT_TRUE(ZUPD_IsEnabled(&odd.info));
  }
  Record noKey("http://127.0.0.1:1/", nullptr);
  ZUPD_EnableUpdate(&noKey.info, false);
  EXPECT_TRUE(ZUPD_IsEnabled(&noKey.info));

  // A null record makes CheckUpdate return false and IsEnabled return true; the other calls do
  // nothing.
  EXPECT_FALSE(ZUPD_CheckUpdate(nullptr, ZUPD_MODE_ON_REQUEST));
  EXPECT_TRUE(ZUPD_IsEnabled(nullptr));
  ZUPD_EnableUpdate(nullptr, false);
  ZUPD_CleanUp(nullptr);
}

TEST_F(ZelUpdateTest, EnvironmentVariableReplacesTheListAddress) {
  TinyHttpServer server(TinyHttpServer::Ok("Zel Solitaire=1.3\n"));
  // The variable wins over the record's own address, which points at a closed port and would
  // otherwise be unreachable.
  qputenv("ZEL_UPDATE_URL", QByteArray::fromStdString(server.Url()));
  Record record(ClosedPortUrl());
  ASSERT_TRUE(ZUPD_CheckUpdate(&record.info, ZUPD_MODE_ON_REQUEST));
  WaitForCheck(record);
  EXPECT_EQ(server.Requests(), 1);
  ASSERT_EQ(record.reports.size(), 1u);
  EXPECT_EQ(record.reports[0].status, ZUPD_NO_UPDATE);
}

TEST_F(ZelUpdateTest, AddressThatIsNotHttpOrAPlaceholderIsReportedLaterAsUnreachable) {
  // Other schemes, text that is not an address, an empty address, and hosts that give no answer
  // are all accepted by CheckUpdate. Each is reported as unreachable only later, never from inside
  // the call.
  for (const char* address :
       {"ftp://127.0.0.1/update.txt", "file:///etc/passwd", "not a url", "",
        "https://zelsolitaire.example/update.txt", "http://updates.invalid/list.txt"}) {
    SCOPED_TRACE(address);
    Record record(address);
    ASSERT_TRUE(ZUPD_CheckUpdate(&record.info, ZUPD_MODE_ON_REQUEST));
    EXPECT_TRUE(record.reports.empty());
    WaitForCheck(record);
    ASSERT_EQ(record.reports.size(), 1u);
    EXPECT_EQ(record.reports[0].status, ZUPD_UNREACHABLE);
  }
}

TEST_F(ZelUpdateTest, DroppedChecksNeverReport) {
  // The silent server keeps a check pending for as long as the test needs it.
  TinyHttpServer silent("");  // accepts and never answers
  TinyHttpServer answering(TinyHttpServer::Ok("Zel Solitaire=1.4\n"));

  // A second check replaces the first: one report, from the second.
  Record replaced(silent.Url());
  ASSERT_TRUE(ZUPD_CheckUpdate(&replaced.info, ZUPD_MODE_ON_REQUEST));
  // The address and the pointer into it are replaced together, so the second check reads the
  // answering server's address.
  replaced.address = answering.Url();
  replaced.info.updateListUrl = replaced.address.c_str();
  ASSERT_TRUE(ZUPD_CheckUpdate(&replaced.info, ZUPD_MODE_ON_REQUEST));
  WaitForCheck(replaced);
  ASSERT_EQ(replaced.reports.size(), 1u);
  EXPECT_EQ(replaced.reports[0].status, ZUPD_NEWER_VERSION);

  // Cleaned up while waiting for the server: no report, not even once another check has run.
  Record cleaned(silent.Url());
  ASSERT_TRUE(ZUPD_CheckUpdate(&cleaned.info, ZUPD_MODE_ON_REQUEST));
  // Gives the first check one pass of the event loop before it is cleaned up.
  QCoreApplication::processEvents();
  ZUPD_CleanUp(&cleaned.info);
  EXPECT_FALSE(ZelUpdate_IsChecking(&cleaned.info));
  // A second cleanup of the same record does nothing.
  ZUPD_CleanUp(&cleaned.info);
  // This check drives the event loop to its end. A callback left over from the cleaned record
  // would have fired during that time.
  Record other(answering.Url());
  ASSERT_TRUE(ZUPD_CheckUpdate(&other.info, ZUPD_MODE_ON_REQUEST));
  WaitForCheck(other);
  EXPECT_EQ(other.reports.size(), 1u);
  EXPECT_TRUE(cleaned.reports.empty());

  // The callback may clean up its own record, and a new check may follow.
  Record selfCleaning(answering.Url());
  selfCleaning.cleanUpInCallback = true;
  ASSERT_TRUE(ZUPD_CheckUpdate(&selfCleaning.info, ZUPD_MODE_ON_REQUEST));
  WaitForCheck(selfCleaning);
  ASSERT_EQ(selfCleaning.reports.size(), 1u);
  selfCleaning.cleanUpInCallback = false;
  // After cleaning up inside its own callback, the same record can start another check, and
  // reports grows to 2.
  ASSERT_TRUE(ZUPD_CheckUpdate(&selfCleaning.info, ZUPD_MODE_ON_REQUEST));
  WaitForCheck(selfCleaning);
  EXPECT_EQ(selfCleaning.reports.size(), 2u);
}

}  // namespace
