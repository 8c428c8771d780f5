// Failures a user of the window must hear of, in the user's words: a history kept aside,
// a save that failed, a dictionary that did not load. Whoever meets one posts it here
// (appdata, the views); the main frame shows what is posted. Each is told once: a notice
// posted again under the same key is dropped, so a save that fails at every quit or a
// dictionary checked by several views is told one time.
#pragma once

#include <exception>
#include <functional>
#include <set>
#include <string>
#include <vector>

class UserNotices {
 public:
  struct Notice {
    std::string key;
    std::string text;  // UTF-8
  };

  static UserNotices& Instance();

  // String-table message `id` in the interface language with its "%s" filled from the
  // arguments (UTF-8), as UTF-8.
  static std::string Format(unsigned id, const std::vector<std::string>& args);
  // Why a file could not be written, in the user's words: a full disk, no permission, or
  // that it could not be written (any other error, or none known).
  static std::string WriteFailureReason(const std::exception* error);

  // Queues the notice unless one with the key was posted before; true when queued. The
  // listener, when set, learns of it.
  bool Post(const std::string& key, const std::string& text);
  // The notices not yet shown, oldest first; the queue is then empty.
  std::vector<Notice> Take();
  bool HasPending() const { return !_pending.empty(); }
  // Called after each notice queued (the frame shows it from its event loop). Returns the
  // previous listener.
  std::function<void()> SetListener(std::function<void()> listener);
  // Forgets the notices told and pending, for tests that post the same failure again.
  void Reset();

  // A program ended by the system (a logout's SIGTERM) does not wait for its user: the
  // notices it could not tell are kept in a small file, in the first of `folders` that
  // takes it, and told at the next start. True when they were kept (or there were none).
  static bool KeepForNextStart(const std::vector<Notice>& notices,
                               const std::vector<std::string>& folders);
  // Posts, as one notice, what an earlier run kept, and removes its files. True when
  // something was posted.
  bool PostKeptFromLastRun(const std::vector<std::string>& folders);
  // Where the kept notices go: the settings' folder, the data's, then the user's
  // configuration folder.
  static std::vector<std::string> KeptNoticeFolders();
  static constexpr const char* kKeptFileName = "lyrvane_notices.txt";

 private:
  std::vector<Notice> _pending;
  std::set<std::string> _told;
  std::function<void()> _listener;
};
