// A line file's lines in memory. Text inside the program is what the files
// hold: Windows-1252 bytes, one string per line, without its CR or LF.
#pragma once

#include <string>
#include <vector>

using TLineas = std::vector<std::string>;
