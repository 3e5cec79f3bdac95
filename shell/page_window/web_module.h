// The program's web module: the page and toolbar windows with their embedded
// browser, the browser environment and the cookie visit, built as a shared
// object of their own ("libBrightdeskWeb.so" beside the executable) so that
// the web engine's libraries load only when the program needs them, once its
// login window is on screen. The program reaches the module only through
// IWebModule, which the module's one exported function makes.
//
// Both sides share the process-wide objects (web-service client, course
// context, window messages, skin state): the libraries that hold them are
// shared ones, loaded once.
#pragma once

#include <memory>
#include <string>

#include "browser/cookie_visitor_delegate.h"
#include "browser/main_window.h"
#include "shell/page_window/page_frame.h"

class CFloatFrameWndDelegate;
struct ServiceSettings;

class IWebModule {
public:
    virtual ~IWebModule() = default;

    // The browser environment: after the QApplication and the global share
    // context; true once it stands. Stopped after every page window has gone,
    // before the QApplication.
    virtual bool StartBrowser(const ServiceSettings& settings) = 0;
    virtual void StopBrowser() = 0;

    // A new page or toolbar window reporting to `delegate`, not yet created.
    virtual std::shared_ptr<IPageFrame> NewPageFrame(CFloatFrameWndDelegate* delegate) = 0;
    // Visits the browser's cookies of an address for the delegate (kind 0: the
    // dialog's, 1: the global ones; HttpOnly ones included); false without a
    // browser environment.
    virtual bool VisitCookies(const std::string& url, int kind,
                              CCookieVisitorDelegate* delegate) = 0;
    // The way to the application's main window for the browsers' messages;
    // an empty poster removes it.
    virtual void SetMainWindowPoster(MessagePoster poster) = 0;
};

// The module's object; only the module (and tests that run the page windows
// in their own process) link it.
std::unique_ptr<IWebModule> NewWebModule();

inline constexpr const char* kWebModuleFile = "libBrightdeskWeb.so";
// The exported function: extern "C" IWebModule* BrightdeskWebModule(int version),
// a new module object for the caller to delete, or null when the module does
// not speak `version`.
inline constexpr const char* kWebModuleEntry = "BrightdeskWebModule";
inline constexpr int kWebModuleVersion = 1;
using WebModuleEntry = IWebModule* (*)(int version);
