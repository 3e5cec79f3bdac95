// Recording stand-ins for the page window and the main dialog.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "browser/browser_client.h"
#include "browser/cookie_transfer.h"
#include "browser/v8_handler.h"

namespace bdtest {

struct RecordingClientDelegate : CBrowserClientDelegate {
    void OnBrowserTitleChange(std::wstring title) override { titles.push_back(title); }
    void OnBrowserNotify(int message) override { notifies.push_back(message); }
    void OnBrowserFullScreen(int on) override { fullScreens.push_back(on); }
    void OnBrowserCloseKey() override { ++closeKeys; }
    void OnQuitShareScreen() override { ++quits; }
    void OnShowMainUI(std::wstring course, std::wstring klass) override {
        mainUis.emplace_back(course, klass);
    }
    bool Empty() const {
        return notifies.empty() && fullScreens.empty() && closeKeys == 0 && quits == 0 &&
               mainUis.empty();
    }
    std::vector<std::wstring> titles;
    std::vector<int> notifies;
    std::vector<int> fullScreens;
    int closeKeys = 0;
    int quits = 0;
    std::vector<std::pair<std::wstring, std::wstring>> mainUis;
};

struct RecordingV8Delegate : CMyV8HanderDelegate {
    void fullScreen(int value) override { calls.push_back("fullScreen " + std::to_string(value)); }
    void closeScreen() override { calls.push_back("closeScreen"); }
    void showMainUI(std::wstring course, std::wstring klass) override {
        calls.push_back("showMainUI " + std::string(course.begin(), course.end()) + " " +
                        std::string(klass.begin(), klass.end()));
    }
    std::vector<std::string> calls;
};

struct RecordingCookieDelegate : CCookieVisitorDelegate {
    void OnCookiesForDialog(CookieNameValueMap cookies) override { dialog.push_back(cookies); }
    void OnCookiesForGlobal(CookieNameValueMap cookies) override { global.push_back(cookies); }
    std::vector<CookieNameValueMap> dialog;
    std::vector<CookieNameValueMap> global;
};

}  // namespace bdtest
