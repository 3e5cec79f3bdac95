// UpdateJob: the updater's one record of the update under way, filled by the
// decision, worked on by the download worker and read by the window.
// Texts are UTF-16; paths and URLs are UTF-8 (Linux paths are bytes).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace bd::updater {

struct UpdateJob {
    int32_t isForcedUpdate = 0;
    std::u16string serverVersion;
    std::u16string contentLength = u"0";  // Content-Length text of the download
    std::u16string fileName;              // the answer's "name" and the package suffix
    std::string localPath;                // appDir + "Update/" + fileName
    std::u16string message;               // release notes
    std::string configUrl;                // Update.ini [Config] Url
    std::string downloadUrl;
    std::u16string localVersion = u"1";
    std::vector<std::u16string> noteLines;  // extra lines for the notes box (none so far)
    int64_t bytesDone = 0;                  // the worker's own
    std::thread workerThread;
    int32_t refusalFlag = -1;  // file.ini [UpdateInfo] Flag as read at start
    std::u16string commandLine;
    std::string appDir;  // the updater's folder, ending in '/'
    std::atomic<bool> cancelEvent{false};
};

// The process's job.
UpdateJob& TheUpdateJob();

// Where the job's files lie.
std::string UpdateFolder(const UpdateJob& job);  // appDir + "Update/"
std::string FileIniPath(const UpdateJob& job);   // appDir + "Update/file.ini"

}  // namespace bd::updater
