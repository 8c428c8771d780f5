// What the front end's tests share: the program run as a user runs it (a process with
// arguments, the standard input from a file, the output and the error stream caught),
// and small semantic dictionaries compiled from their XML source.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corelib/FastObject.h"
#include "platform/Encoding.h"

namespace LyrvaneCli::Testing {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The text as one word of a shell command.
inline std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct ProcessResult {
  int exitCode = -1;
  std::string out, err;
};

// Runs the program with the arguments and the input; its input and error stream pass
// through files in `scratch`.
inline ProcessResult runProgram(const std::filesystem::path& program,
                                const std::vector<std::string>& args, const std::string& input,
                                const std::filesystem::path& scratch) {
  const std::filesystem::path in = scratch / "input.txt", err = scratch / "stderr.txt";
  std::ofstream(in, std::ios::binary) << input;
  std::string command = quoted(program.string());
  for (const std::string& a : args) command += " " + quoted(a);
  command += " <" + quoted(in.string()) + " 2>" + quoted(err.string());
  ProcessResult r;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    r.out.append(buffer, n);
  const int status = ::pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = readFile(err);
  return r;
}

// Writes "NAME.xml" of the entries (UTF-8 here) in the folder and compiles it into
// "NAME.dic" as a dictionary of type D; with its own stylesheet (UTF-8 here) when one is
// given, else with the kind's.
template <typename D>
void compileXmlDict(const std::filesystem::path& folder, const std::string& name,
                    const std::string& entries, const std::string& xsl = {}) {
  const std::string source =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"x.xsl\"?>\r\n<Dictionary>\r\n"
      "<DictDescription><Title>Словарь</Title><ShortName>" +
      name + "</ShortName></DictDescription>\r\n<Body>\r\n\r\n" + entries +
      "\r\n\r\n</Body>\r\n</Dictionary>\r\n";
  const std::filesystem::path xml = folder / (name + ".xml");
  std::ofstream(xml, std::ios::binary) << Platform::utf8ToCp1251(source);
  if (!xsl.empty())
    std::ofstream(folder / (name + ".xsl"), std::ios::binary) << Platform::utf8ToCp1251(xsl);
  CoreLib::CPtr<D> dict(new D);
  ASSERT_TRUE(dict->loadFromText(Platform::utf8ToUtf16(xml.string())));
  ASSERT_TRUE(dict->saveToFile(Platform::utf8ToUtf16((folder / (name + ".dic")).string())));
}

}  // namespace LyrvaneCli::Testing
