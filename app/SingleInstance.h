// One running program per user: the start that takes the lock file beside the socket is
// the program, and listens on a local socket in the user's private runtime folder; a
// later start finds the lock taken, connects, asks the first to show itself and ends. The
// lock decides at once, so two starts at the same moment never both run, whatever stands
// at the socket's path.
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
  ~CSingleInstance() override;

  enum class Claim {
    mine,     // this start holds the lock: it is the program
    another,  // a running program holds it
    noLock,   // the lock file cannot be made: the socket alone decides
  };
  // Takes the lock for as long as this object lives (asking again answers the same).
  Claim ClaimInstance();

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
  QString LockPath() const;

  QString _name;
  QLocalServer* _server = nullptr;
  int _lock = -1;
  Claim _claim = Claim::noLock;
  bool _claimed = false;
};
