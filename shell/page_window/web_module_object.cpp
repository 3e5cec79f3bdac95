// The web module's object: the browser application, the real page windows
// and the cookie visit.
#include "shell/page_window/web_module.h"

#include "browser/browser_app.h"
#include "browser/cookie_transfer.h"
#include "shell/page_window/float_frame_page.h"

namespace {

class WebModule : public IWebModule {
public:
    ~WebModule() override { StopBrowser(); }

    bool StartBrowser(const ServiceSettings& settings) override {
        return browserApp_.Initialize(settings);
    }
    void StopBrowser() override { browserApp_.Shutdown(); }

    std::shared_ptr<IPageFrame> NewPageFrame(CFloatFrameWndDelegate* delegate) override {
        return std::make_shared<CFloatFramePage>(delegate);
    }

    bool VisitCookies(const std::string& url, int kind, CCookieVisitorDelegate* delegate) override {
        auto visitor = std::make_shared<CCookieVisitor>(kind);
        visitor->delegate = delegate;
        return VisitUrlCookies(url, true, visitor);
    }

    void SetMainWindowPoster(MessagePoster poster) override {
        ::SetMainWindowPoster(std::move(poster));
    }

private:
    CCefBrowserApp browserApp_;
};

}  // namespace

std::unique_ptr<IWebModule> NewWebModule() {
    return std::make_unique<WebModule>();
}
