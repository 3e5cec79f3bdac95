// File names that come from a server: a package is saved under the name the
// apps server gives, so the name must stay one plain file in its folder.
#pragma once

#include <cstddef>
#include <string_view>

// The longest file name, in bytes, that the file systems we run on store.
inline constexpr size_t kMaxFileNameBytes = 255;

// A plain file name: not empty, not "." or "..", no '/', '\\' or ':', no NUL
// and no control character (C0, DEL, C1).
bool IsPlainFileName(std::wstring_view name);

// A plain file name that a folder can hold: at most kMaxFileNameBytes in UTF-8.
bool IsStorableFileName(std::wstring_view name);
