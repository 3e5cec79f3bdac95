// File names that come from a server: a package is saved under the name the
// apps server gives, and a page's download under the name the page suggests,
// so each must stay one plain file in its folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest file name, in bytes, that the file systems we run on store.
inline constexpr size_t kMaxFileNameBytes = 255;

// A plain file name: not empty, not "." or "..", no '/', '\\' or ':', no NUL
// and no control character (C0, DEL, C1).
bool IsPlainFileName(std::wstring_view name);

// A plain file name that a folder can hold: at most kMaxFileNameBytes in UTF-8.
bool IsStorableFileName(std::wstring_view name);

// What a download suggested as `suggested` (a page's name, which may carry a
// path) is proposed under: its last component without leading dots, so that
// it neither leaves the folder nor hides; kDefaultDownloadName when nothing
// is left of it.
inline constexpr const char* kDefaultDownloadName = "download";
std::string DownloadFileName(std::string_view suggested);
