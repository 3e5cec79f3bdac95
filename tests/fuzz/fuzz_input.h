// What the fuzz targets share: the input as a file in a private folder, for
// the readers that take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bdfuzz {

// A folder of this process's own, made on first use.
const std::string& WorkFolder();

// Writes `bytes` to `name` in the work folder (replacing it); its path.
std::string WriteInputFile(const std::string& name, std::string_view bytes);

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace bdfuzz
