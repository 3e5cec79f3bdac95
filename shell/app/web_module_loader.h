// Loads the program's web module (shell/page_window/web_module.h) once, when
// the start-up after the login window or an earlier page first needs it. A
// module that is missing or broken is told once in the debug output and
// leaves the program without a browser; it is never unloaded, since the web
// engine's libraries cannot leave a running process.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/page_window/web_module.h"

// Where the module comes from: its object, or null with the reason in `error`.
using WebModuleSource = std::function<std::unique_ptr<IWebModule>(std::string& error)>;

// The module's file beside the running executable.
std::string DefaultWebModulePath();
// The module in that file, loaded with dlopen (the GL context its pages share
// made right before).
WebModuleSource WebModuleFile(std::string path);

class WebModuleLoader {
public:
    explicit WebModuleLoader(WebModuleSource source) : source_(std::move(source)) {}
    ~WebModuleLoader();
    WebModuleLoader(const WebModuleLoader&) = delete;
    WebModuleLoader& operator=(const WebModuleLoader&) = delete;

    // The module, had on the first call (on the UI thread); null when it
    // cannot be had, then and on every later call.
    IWebModule* Get();
    // Why it could not be had; empty while it could.
    const std::string& error() const { return error_; }

private:
    WebModuleSource source_;
    bool tried_ = false;
    std::unique_ptr<IWebModule> module_;
    std::string error_;
};
