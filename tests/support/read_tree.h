// Every file below a folder as one text, for searching what a program wrote
// (its logs above all).
#pragma once

#include <string>

namespace bdtest {

// The files' contents concatenated; "" when the folder is missing.
std::string ReadTree(const std::string& folder);

}  // namespace bdtest
