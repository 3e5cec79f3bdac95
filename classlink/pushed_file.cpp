#include "classlink/pushed_file.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"

namespace bd::classlink {
namespace fs = std::filesystem;

namespace {

void SetError(std::wstring* error, const wchar_t* text) {
    if (error != nullptr) {
        *error = text;
    }
}

void WriteString(rapidjson::Writer<rapidjson::StringBuffer>& writer, std::string_view text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// The video folder exists afterwards, or the answer is false.
bool EnsureVideoFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        return true;
    }
    fs::create_directory(folder, ec);
    return !ec && fs::is_directory(folder, ec);
}

bool SameFile(const std::string& source, const fs::path& target) {
    if (source == target.string()) {
        return true;
    }
    std::error_code ec;
    return fs::equivalent(source, target, ec) && !ec;
}

}  // namespace

std::string BuildFileInfoJson(std::string_view fileId, std::string_view fileName,
                              std::string_view suffix, int fileSize, std::string_view fileUrl) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("fileId");
    WriteString(writer, fileId);
    writer.Key("fileName");
    WriteString(writer, fileName);
    writer.Key("stuffix");
    WriteString(writer, suffix);
    writer.Key("fileSize");
    WriteString(writer, std::to_string(fileSize));
    writer.Key("fileUrl");
    WriteString(writer, fileUrl);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool IsPlainNamePart(std::wstring_view text) {
    if (text.empty() || text == L"." || text == L"..") {
        return false;
    }
    for (const wchar_t c : text) {
        // Both separators: the name also becomes part of the devices' URL.
        if (c == L'/' || c == L'\\' || c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            return false;
        }
    }
    return true;
}

int PreparePushedFile(const LocalFileInfo& info, const std::string& webDataFolder,
                      std::wstring* error, std::string& json) {
    const std::optional<std::string> fileId = WideToUtf8Iconv(info.fileId);
    const std::optional<std::string> name = WideToUtf8Iconv(info.fileName);
    const std::optional<std::string> suffix = WideToUtf8Iconv(info.suffix);
    const std::optional<std::string> source = WideToUtf8Iconv(info.path);
    if (!fileId || !name || !suffix || !source) {
        bd::sys::DebugOutput("SendLocalFile() | sztLocalFileInfo ERROR\r\n");
        return 1;
    }
    // Checked before anything is touched: such a name would put the copy
    // outside the web folder.
    if (!IsPlainNamePart(info.fileName) || !IsPlainNamePart(info.suffix)) {
        SetError(error, kCopyFailedText);
        return 1;
    }
    if (webDataFolder.empty()) {
        SetError(error, kCreateFolderFailedText);
        return 1;
    }
    const fs::path folder = fs::path(webDataFolder) / "nginx" / "www" / "video";
    if (!EnsureVideoFolder(folder)) {
        SetError(error, kCreateFolderFailedText);
        return 1;
    }
    const std::string fileName = *name + "." + *suffix;
    const fs::path target = folder / fileName;
    if (!SameFile(*source, target)) {
        std::error_code ec;
        const bool copied =
            fs::copy_file(*source, target, fs::copy_options::overwrite_existing, ec);
        if (ec || !copied) {
            SetError(error, kCopyFailedText);
            return 1;
        }
    }
    json = BuildFileInfoJson(*fileId, *name, *suffix, info.fileSize, "/video/" + fileName);
    return 0;
}

}  // namespace bd::classlink
