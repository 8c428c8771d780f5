/*
 * Keeps one process-wide queue of user notices, drops any whose key was posted before, and turns
 * string-table messages into UTF-8 text. Post records the key, queues the notice and calls the
 * listener, and Take hands the queue over and empties it. At a forced end, KeepForNextStart
 * appends the untold texts to a small file in the first writable folder. At the next start,
 * PostKeptFromLastRun reads and deletes those files in every folder and posts them as a single
 * notice.
 */
#include "appdata/UserNotices.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "corelib/HtmlText.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/Shell.h"

namespace {

// String-table ids passed to Format.
constexpr unsigned kDiskFull = 1780;
constexpr unsigned kNoPermission = 1782;
constexpr unsigned kNotWritten = 1784;
constexpr unsigned kToldAtThisStart = 1786;
// A kept file larger than this is no file of ours: only its start is told.
constexpr std::size_t kMaxKeptBytes = 64 * 1024;

// What an earlier end kept in the file, read up to about the bound; empty when there is none.
std::string readKept(const std::string& path) {
  // Reads in 4096-byte chunks until the bound is reached or the file ends, so the result may pass
  // the bound by less than one chunk, and callers cut or cap it. A file that cannot be opened
  // gives an empty string.
  std::string kept;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t n;
    while (kept.size() < kMaxKeptBytes && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
      kept.append(buffer, n);
    std::fclose(f);
  }
  return kept;
}

}  // namespace

UserNotices& UserNotices::Instance() {
  static UserNotices notices;
  return notices;
}

std::string UserNotices::Format(unsigned id, const std::vector<std::string>& args) {
  const std::string format =
      Platform::cp1251ToUtf8(CoreLib::loadLangString(id, CoreLib::LangNotSet).c_str());
  std::string text;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Only "%s" is a placeholder: each one takes the next argument, a missing argument gives
    // nothing, extra arguments go unused and any other "%" stays. For "Saved %s to %s" with {"a"}
    // the text is "Saved a to ".
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      if (next < args.size()) text += args[next++];
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

std::string UserNotices::WriteFailureReason(const std::exception* error) {
  unsigned id = kNotWritten;
  if (const auto* file = dynamic_cast<const Platform::FileError*>(error)) {
    if (file->cause() == Platform::FileError::Cause::diskFull)
      id = kDiskFull;
    else if (file->cause() == Platform::FileError::Cause::accessDenied)
      id = kNoPermission;
  }
  return Format(id, {});
}

bool UserNotices::Post(const std::string& key, const std::string& text) {
  // The insert fails for a key told before, even after Take has emptied the queue; only Reset
  // forgets it.
  if (!_told.insert(key).second) return false;
  _pending.push_back({key, text});
  if (_listener) _listener();
  return true;
}

std::vector<UserNotices::Notice> UserNotices::Take() { return std::exchange(_pending, {}); }

std::function<void()> UserNotices::SetListener(std::function<void()> listener) {
  return std::exchange(_listener, std::move(listener));
}

void UserNotices::Reset() {
  _pending.clear();
  _told.clear();
}

bool UserNotices::KeepForNextStart(const std::vector<Notice>& notices,
                                   const std::vector<std::string>& folders) {
  if (notices.empty()) return true;
  std::string text;
  for (const Notice& n : notices) text += (text.empty() ? "" : "\n\n") + n.text;
  if (text.size() > kMaxKeptBytes) text.resize(kMaxKeptBytes);
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    std::error_code made;
    // A folder that cannot be made is not reported here; the write below then fails and the next
    // folder is tried.
    std::filesystem::create_directories(folder, made);
    const std::string path = folder + "/" + kKeptFileName;
    // What an earlier end kept and nobody has read yet stays, before this one.
    std::string kept = readKept(path);
    const std::string all = kept.empty() ? text : kept + "\n\n" + text;
    try {
      // The write is capped at twice the bound, and the first folder that takes it ends the loop.
      Platform::writeFileAtomically(path, all.data(), std::min(all.size(), 2 * kMaxKeptBytes));
      return true;
    } catch (const std::exception&) {
      // The next folder, then.
    }
  }
  return false;
}

bool UserNotices::PostKeptFromLastRun(const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string path = folder + "/" + kKeptFileName;
    if (!Platform::fileExists(path)) continue;
    std::string kept = readKept(path);
    // The file is removed before its text is checked, so a file whose text turns out empty is not
    // read again at the next start.
    Platform::removeFile(path);
    if (kept.size() > kMaxKeptBytes) kept.resize(kMaxKeptBytes);
    // Told as text: nothing of it is markup, and bytes that are not UTF-8 become U+FFFD.
    const std::string clean = Platform::utf16ToUtf8(Platform::utf8ToUtf16(kept));
    if (!clean.empty()) text += (text.empty() ? "" : "\n\n") + clean;
  }
  if (text.empty()) return false;
  // The fixed key makes this post only once per run unless Reset is called; Post returns false
  // after that.
  return Post("kept-notices", Format(kToldAtThisStart, {text}));
}

std::vector<std::string> UserNotices::KeptNoticeFolders() {
  std::vector<std::string> folders;
  auto add = [&folders](const std::string& folder) {
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  };
  add(Platform::userFilesFolder(Platform::UserFiles::settings));
  add(Platform::userFilesFolder(Platform::UserFiles::data));
  const std::string config = Platform::specialFolderPath(Platform::specialFolderAppData);
  if (!config.empty()) add(config + "/lyrvane");
  return folders;
}
