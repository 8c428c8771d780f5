// One running program per user: the first start listens on a local socket in the user's
// private runtime folder; a later start connects, asks the first to show itself and ends.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class CSingleInstance : public QObject {
  Q_OBJECT
 public:
  // The socket of the user's running program: in $XDG_RUNTIME_DIR (mode 0700), so no
  // other user can answer in its place.
  static QString DefaultName();

  explicit CSingleInstance(QString name = DefaultName(), QObject* parent = nullptr);

  // True when another instance is running: it was asked to show itself (or did not
  // answer within the time, when it is busy). Touches no file.
  bool HandOver(int timeoutMs = 800);
  // Starts answering later starts; false when the socket cannot be made.
  bool Listen();
  const QString& GetName() const { return _name; }

 signals:
  // A later start asked this instance to show itself.
  void activateRequested();

 private:
  QString _name;
  QLocalServer* _server = nullptr;
};
