// What the download worker asks of the updater's window. Every call comes
// from the worker thread; the window carries it over to its own thread.
#pragma once

#include <cstdint>
#include <string>

namespace bd::updater {

class IUpdateWindow {
public:
    virtual ~IUpdateWindow() = default;
    // The user accepted the update.
    virtual void NewVersion(int32_t forced) = 0;
    // The package file is open and the answer's length is known; the window
    // sets its progress range from the file's size and starts its 1-second
    // progress timer. Returns once the window has done so: nothing has been
    // written to the file by then.
    virtual void DownloadBegin(const std::u16string& contentLength,
                               const std::string& localPath) = 0;
    // The installer is about to start: the window hides.
    virtual void MinimizeWindow() = 0;
    // Every end of the run but a cancel: stop the timer, end the window.
    virtual void FinishUpdateRun() = 0;
};

}  // namespace bd::updater
