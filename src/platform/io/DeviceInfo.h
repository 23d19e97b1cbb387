#pragma once

#include <string>

namespace rubble {

/// What the game reports about the machine it runs on.
struct DeviceInfo {
  std::string name;
  std::string model;
  std::string operatingSystem;

  /// Read from this machine: host name, hardware model where the firmware tells it, and the
  /// system's release.
  static DeviceInfo OfThisMachine();
};

}  // namespace rubble
