#include "app/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// Fixed for every copy of the program.
const char kInstanceName[] = "lyrvane-3-6E1F4C2A-93B7-4D58-A0C6-1B2F7E9D4A35";
const char kShowRequest[] = "show\n";
const char kShowAnswer[] = "shown\n";

}  // namespace

QString CSingleInstance::DefaultName() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!runtime.isEmpty()) return QDir(runtime).filePath(QString::fromLatin1(kInstanceName));
  return QStringLiteral("%1-%2").arg(QString::fromLatin1(kInstanceName)).arg(getuid());
}

CSingleInstance::CSingleInstance(QString name, QObject* parent)
    : QObject(parent), _name(std::move(name)) {}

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
  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(_name)) {
    // A socket left by a program that ended abruptly: nobody answered on it.
    if (server->serverError() != QAbstractSocket::AddressInUseError ||
        !QLocalServer::removeServer(_name) || !server->listen(_name)) {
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
