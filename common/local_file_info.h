// A file offered to the class: built by the page windows, read by the command
// link, which sends its description to the devices.
#pragma once

#include <string>

struct LocalFileInfo {
    int reserved = 0;  // copied along, read by nobody
    std::wstring fileId;
    std::wstring fileName;  // without the suffix
    std::wstring suffix;    // without the dot
    std::wstring reservedText1;
    std::wstring path;  // the local file; the command link puts the file's URL path here
    std::wstring reservedText2;
    int fileSize = 0;

    bool operator==(const LocalFileInfo&) const = default;
};
