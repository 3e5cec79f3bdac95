// File names that come from a server: a package is saved under the name the
// apps server gives, so the name must stay one plain file in its folder.
#pragma once

#include <string_view>

// A plain file name: not empty, not "." or "..", no '/', '\\' or ':', no NUL
// and no control character (C0, DEL, C1).
bool IsPlainFileName(std::wstring_view name);
