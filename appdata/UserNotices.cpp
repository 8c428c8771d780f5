#include "appdata/UserNotices.h"

#include <utility>

#include "corelib/HtmlText.h"
#include "platform/Encoding.h"
#include "platform/File.h"

namespace {

constexpr unsigned kDiskFull = 1780;
constexpr unsigned kNoPermission = 1782;
constexpr unsigned kNotWritten = 1784;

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
