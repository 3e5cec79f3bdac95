// The fixture of the tests against a real Qt WebEngine: a local classroom
// service that is the service in the settings, a shown window for the
// browsers, and the messages the page window and the main dialog receive.
#pragma once

#include <gtest/gtest.h>

#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "browser/browser_client.h"
#include "browser/downloads.h"
#include "browser/main_window.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/sys/text_convert.h"
#include "platform/web/browser.h"
#include "tests/browser/recording_delegates.h"
#include "tests/common/local_service_settings.h"
#include "tests/support/event_wait.h"
#include "tests/support/temp_dir.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {

// Lets the browser work for a while (for checks that something did not happen).
inline void Settle(int ms) {
    WaitUntil([] { return false; }, ms);
}

class BrowserWebTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Start());
        SetServiceSettings(bdtest::SettingsFor(service.BaseUrl()));
        CookieList.Replace({});
        CourseContext.Replace({});
        SetMainWindowPoster(
            [this](unsigned id, uintptr_t, intptr_t) { mainMessages.push_back(id); });
        window.resize(1000, 700);
        window.show();
    }
    void TearDown() override {
        SetMainWindowPoster({});
        SetDownloadFileChooser({});
        SetDownloadFileOpener({});
    }

    std::string Url(const std::string& path) const { return service.BaseUrl() + path; }

    std::shared_ptr<CBrowserClient> Client(int mode, bdtest::RecordingClientDelegate* d,
                                           const std::string& url, double zoom = 1.0) {
        auto client = std::make_shared<CBrowserClient>(mode);
        client->delegate = d;
        client->SetOwnerWindow(
            {&window, [this](unsigned id, uintptr_t,
                             intptr_t lParam) { ownerMessages.emplace_back(id, lParam); }},
            Utf8ToWide(url), zoom);
        return client;
    }

    bd::web::Browser* Open(const std::shared_ptr<CBrowserClient>& client, const std::string& url) {
        return bd::web::CreateBrowser(&window, QRect(1, 70, 998, 629), client,
                                      QUrl(QString::fromStdString(url)));
    }

    // Opens the page that shows the cookies it was asked with in a new browser
    // (null when it does not show); FirstEchoRequest is the request it made.
    bd::web::Browser* OpenCookieEcho(std::shared_ptr<CBrowserClient>& client) {
        service.ClearRequests();
        const std::string url = Url("/echo-cookies");
        client = Client(0, &delegate, url);
        bd::web::Browser* browser = Open(client, url);
        return browser && WaitTitle(browser, "cookies") ? browser : nullptr;
    }
    classroom::ReceivedRequest FirstEchoRequest() const {
        const auto requests = service.Requests("/echo-cookies");
        return requests.empty() ? classroom::ReceivedRequest{} : requests.front();
    }

    static bool WaitTitle(bd::web::Browser* browser, const QString& title) {
        return WaitUntil([&] { return browser->page()->title() == title; });
    }

    int Count(unsigned id) const {
        return static_cast<int>(std::count(mainMessages.begin(), mainMessages.end(), id));
    }

    bdtest::ScopedProgramFolder folder;
    classroom::ClassroomService service;
    QWidget window;
    std::vector<unsigned> mainMessages;
    std::vector<std::pair<unsigned, intptr_t>> ownerMessages;
    bdtest::RecordingClientDelegate delegate;
};

}  // namespace bdtest
