// A file the teacher offers to the class: copied into the video folder of the
// local web server, described to the devices by the file-info JSON.
#pragma once

#include <string>
#include <string_view>

#include "common/local_file_info.h"

namespace bd::classlink {

inline constexpr const wchar_t* kNoStudentsText = L"无学生";
inline constexpr const wchar_t* kCreateFolderFailedText = L"创建目标目录失败！";
inline constexpr const wchar_t* kCopyFailedText = L"copy文件失败！";

// Five string members in a fixed order, the size as decimal text inside quotes;
// the devices read the suffix under "stuffix".
std::string BuildFileInfoJson(std::string_view fileId, std::string_view fileName,
                              std::string_view suffix, int fileSize, std::string_view fileUrl);

// True when the text can stand as one part of a file name in the web folder:
// not empty, not "." or "..", no path separator, NUL or control character.
bool IsPlainNamePart(std::wstring_view text);

// Copies the record's file to "<webDataFolder>/nginx/www/video/<name>.<suffix>"
// (only the last folder is created) and builds its JSON with the URL path
// "/video/<name>.<suffix>". 0 with `json` set; 1 with `error` set, or with only
// a debug line when a text cannot be converted. An empty folder means the web
// server has none.
int PreparePushedFile(const LocalFileInfo& info, const std::string& webDataFolder,
                      std::wstring* error, std::string& json);

}  // namespace bd::classlink
