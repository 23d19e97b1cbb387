/*
 * Turns the command line into a run of the game: a bad one ends with exit code 2, help with 0, and
 * SIGINT or SIGTERM only set a flag.
 */
#include <csignal>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
  auto parsed = rubble::ParseCommandLine(argc, argv);
  if (auto* reason = std::get_if<std::string>(&parsed)) {
    std::cerr << "rubble: " << *reason << " (rubble --help shows the usage)\n";
    return 2;
  }
  const auto& commandLine = std::get<rubble::CommandLine>(parsed);
  if (commandLine.help) {
    std::cout << rubble::kUsage;
    return 0;
  }
  auto stop = [](int) { rubble::Game::stopRequested = true; };
  std::signal(SIGINT, stop);
  std::signal(SIGTERM, stop);
  return rubble::Game::Run(commandLine);
}
