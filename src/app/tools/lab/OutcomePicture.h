#pragma once

#include <filesystem>
#include <string>

#include "app/tools/lab/LabReport.h"

namespace rubble::lab {

/// Writes a PNG of where the level's ordinary aimed shots end: one cell per shot of the grid, the
/// sideways drag across (left to right) and the pull down (shortest at the top), coloured for no
/// hit, a hit that scored and a win, with ticks and a legend. False with `error` set when the file
/// could not be written.
bool WriteOutcomePicture(const LevelReport& report, const std::filesystem::path& file, std::string& error);

}  // namespace rubble::lab
