/*
 * Fills a DeviceInfo from system calls and small system text files; a file that can't be read
 * yields an empty string, which is then replaced or left out.
 */
#include "platform/io/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

namespace rubble {
namespace {

std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  // A failed open leaves the line empty, which the caller takes as no model.
  std::getline(in, line);
  return line;
}

std::string PrettyOsName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  const std::string key = "PRETTY_NAME=";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  return "";
}

}  // namespace

DeviceInfo DeviceInfo::OfThisMachine() {
  DeviceInfo info;
  char host[256] = {};
  // The zeroed last byte is kept out of the call, so a cut-off name still ends.
  info.name = gethostname(host, sizeof host - 1) == 0 ? host : "unknown";
  info.model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  utsname u{};
  uname(&u);
  if (info.model.empty()) info.model = std::string(u.machine);
  std::string pretty = PrettyOsName();
  info.operatingSystem = std::string(u.sysname) + " " + u.release + (pretty.empty() ? "" : " (" + pretty + ")");
  return info;
}

}  // namespace rubble
