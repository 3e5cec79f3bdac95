// Loads the program's web module (shell/page_window/web_module.h) once, when
// the start-up after the login window or an earlier page first needs it. A
// module that is missing or broken is told once in the debug output and
// leaves the program without a browser; it is never unloaded, since the web
// engine's libraries cannot leave a running process.
#pragma once

#include <memory>
#include <string>

#include "shell/page_window/web_module.h"

// The module's file beside the running executable.
std::string DefaultWebModulePath();

class WebModuleLoader {
public:
    explicit WebModuleLoader(std::string path) : path_(std::move(path)) {}
    ~WebModuleLoader();
    WebModuleLoader(const WebModuleLoader&) = delete;
    WebModuleLoader& operator=(const WebModuleLoader&) = delete;

    // The module, loaded on the first call (on the UI thread); null when it
    // cannot be had, then and on every later call.
    IWebModule* Get();
    // Why it could not be had; empty while it could.
    const std::string& error() const { return error_; }

private:
    bool Load();

    std::string path_;
    bool tried_ = false;
    std::unique_ptr<IWebModule> module_;
    std::string error_;
};
