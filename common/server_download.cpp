// CServerInterface: a GET stored in a file.
#include <cstdio>
#include <memory>

#include "common/answer_cap.h"
#include "common/server_interface.h"
#include "common/service_settings.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Writes all bytes and pushes them to the file; false on any short write.
bool WriteAll(std::FILE* file, const std::string& bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        return false;
    }
    return std::fflush(file) == 0;
}

}  // namespace

int CServerInterface::DownloadFile(std::string url, std::string path) {
    if (url.empty()) {
        SetErrorText(L"下载地址为空");
        return -1;
    }
    SetErrorText({});
    File file;
    try {
        file.reset(std::fopen(path.c_str(), "wb"));
        if (!file) {
            SetErrorText(L"文件打开失败");
            return kWebErrTargetNotOpen;
        }
        auto settings = CurrentServiceSettings();
        std::string body;
        if (!CurlGetRequest(url, body, {}, settings->shortUserAgent, nullptr, false)) {
            SetErrorText(L"网络错误");
            return kWebErrTransfer;
        }
        if (AnswerOverCap(body)) {
            // Stopped at the answer cap: no picture is that big, and no part of one is kept.
            SetErrorText(L"下载内容过大");
            return kWebErrDownloadException;
        }
        bool written = WriteAll(file.get(), body);
        // fclose flushes too and can be the first to see a full disk.
        bool closed = std::fclose(file.release()) == 0;
        if (!written || !closed) {
            // Leave no truncated picture behind: the caller treats a failure as no file.
            File empty(std::fopen(path.c_str(), "wb"));
            SetErrorText(L"文件写入失败");
            return kWebErrDownloadException;
        }
        return 0;
    } catch (...) {
        file.reset();
        SetErrorText(L"文件写入失败");
        return kWebErrDownloadException;
    }
}
