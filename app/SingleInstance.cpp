#include "app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Fixed for every copy of the program.
const char kInstanceName[] = "lyrvane-3-6E1F4C2A-93B7-4D58-A0C6-1B2F7E9D4A35";
const char kShowRequest[] = "show\n";
const char kShowAnswer[] = "shown\n";

// Moves what stands at `path` aside, under a name of its own beside it, so that nothing of
// the user's is lost; true when it was moved (or has gone meanwhile).
bool moveAside(const QByteArray& path, const char* what) {
  for (int n = 1; n < 100; ++n) {
    const QByteArray aside = path + ".aside-" + QByteArray::number(n);
    // Never over another file: the no-replace rename takes every kind of file, folders too.
    if (::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, aside.constData(), RENAME_NOREPLACE) ==
        0) {
      std::fprintf(stderr, "lyrvane: %s stood at %s; it was moved to %s\n", what, path.constData(),
                   aside.constData());
      return true;
    }
    if (errno == ENOENT) return true;  // another start moved it
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

QString CSingleInstance::DefaultName() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!runtime.isEmpty()) return QDir(runtime).filePath(QString::fromLatin1(kInstanceName));
  return QStringLiteral("%1-%2").arg(QString::fromLatin1(kInstanceName)).arg(getuid());
}

CSingleInstance::CSingleInstance(QString name, QObject* parent)
    : QObject(parent), _name(std::move(name)) {}

CSingleInstance::~CSingleInstance() {
  if (_server) _server->close();
  if (_lock >= 0) ::close(_lock);  // the lock goes with the descriptor
}

QString CSingleInstance::LockPath() const {
  const QString path = _name + QStringLiteral(".lock");
  return QDir::isAbsolutePath(path) ? path : QDir::temp().filePath(path);
}

CSingleInstance::Claim CSingleInstance::ClaimInstance() {
  if (_claimed) return _claim;
  _claimed = true;
  const QByteArray path = QFile::encodeName(LockPath());
  // Only a regular file is a lock: a folder, a link or a socket at its path holds none, and
  // is moved aside (never removed) for a lock file to be made.
  for (int tries = 0; tries < 2; ++tries) {
    _lock = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st {};
    if (_lock >= 0 && ::fstat(_lock, &st) == 0 && S_ISREG(st.st_mode)) break;
    if (_lock >= 0) ::close(_lock);
    _lock = -1;
    struct stat there {};
    if (tries > 0 || ::lstat(path.constData(), &there) != 0 || S_ISREG(there.st_mode) ||
        !moveAside(path, "something that is no lock file"))
      break;
  }
  if (_lock < 0) {
    std::fprintf(stderr, "lyrvane: the lock file %s cannot be made: %s\n", path.constData(),
                 std::strerror(errno));
    return _claim = Claim::noLock;
  }
  if (::flock(_lock, LOCK_EX | LOCK_NB) == 0) return _claim = Claim::mine;
  const bool busy = errno == EWOULDBLOCK;
  ::close(_lock);
  _lock = -1;
  return _claim = busy ? Claim::another : Claim::noLock;
}

bool CSingleInstance::HandOver(int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(_name);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kShowRequest);
  socket.waitForBytesWritten(timeoutMs);
  // A running instance that does not answer in time is still running: this start ends.
  QElapsedTimer timer;
  timer.start();
  while (!socket.canReadLine() && timer.elapsed() < timeoutMs &&
         socket.state() == QLocalSocket::ConnectedState)
    socket.waitForReadyRead(int(timeoutMs - timer.elapsed()));
  socket.disconnectFromServer();
  return true;
}

bool CSingleInstance::Listen() {
  if (_server) return true;
  // Only the program's own socket may stand at the path: one left by a program that ended
  // abruptly is replaced (this start holds the lock). Anything else there is the user's and
  // is moved aside whole, never removed nor written over.
  const QByteArray path =
      QFile::encodeName(QDir::isAbsolutePath(_name) ? _name : QDir::temp().filePath(_name));
  struct stat st {};
  if (::lstat(path.constData(), &st) == 0 && !(S_ISSOCK(st.st_mode) && st.st_uid == ::getuid()) &&
      !moveAside(path, "something that is not the program's socket"))
    return false;
  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(_name)) {
    // A stale socket the system would not let be replaced.
    if (server->serverError() != QAbstractSocket::AddressInUseError ||
        ::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
        ::unlink(path.constData()) != 0 || !server->listen(_name)) {
      delete server;
      return false;
    }
  }
  _server = server;
  connect(server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* client = _server->nextPendingConnection()) {
      connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
      connect(client, &QLocalSocket::readyRead, this, [this, client] {
        if (!client->canReadLine()) {
          // Nothing legitimate sends more than one short line.
          if (client->bytesAvailable() > 64) client->abort();
          return;
        }
        const QByteArray line = client->readLine(64);
        if (line == kShowRequest) {
          client->write(kShowAnswer);
          client->flush();
          emit activateRequested();
        } else {
          client->abort();
        }
      });
    }
  });
  return true;
}
