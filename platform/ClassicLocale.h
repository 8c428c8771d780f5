// Numbers are written and read the C way (a point before the decimals) even when a
// toolkit has set a national locale for the process: while an object of this class
// lives, the calling thread formats and parses with the "C" locale.
#pragma once

namespace Platform {

class ClassicLocaleScope {
 public:
  ClassicLocaleScope();
  ~ClassicLocaleScope();
  ClassicLocaleScope(const ClassicLocaleScope&) = delete;
  ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

 private:
  void* _previous;
};

}  // namespace Platform
