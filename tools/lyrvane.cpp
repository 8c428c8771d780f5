// lyrvane: the command-line front end. Runs a query on a typed word and prints what
// the engine gives, with no window.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Encoding.h"

namespace {

int usage() {
  std::fputs("usage: lyrvane COMMAND WORD...\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string word = Platform::utf8ToCp1251(argv[i]);
    std::printf("%s: %zu letters\n", Platform::cp1251ToUtf8(word).c_str(), word.size());
  }
  return 0;
}
