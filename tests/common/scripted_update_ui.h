// An update UI that answers the boxes from a script and records every box,
// opened page and close request; the worker thread calls it too.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "common/update_ui.h"

namespace bdtest {

struct ShownBox {
    UpdateOwnerWindow owner = 0;
    std::wstring text;
    std::wstring caption;
    bool okCancel = false;
};

class ScriptedUpdateUi : public IUpdateUi {
public:
    // The next answers, in order; when they run out, every box answers Cancel.
    void Answer(std::initializer_list<bool> answers) {
        std::lock_guard lock(mutex_);
        answers_.insert(answers_.end(), answers);
    }

    bool ShowMessageBox(UpdateOwnerWindow owner, const std::wstring& text,
                        const std::wstring& caption, bool okCancel) override {
        std::lock_guard lock(mutex_);
        boxes_.push_back({owner, text, caption, okCancel});
        if (answers_.empty()) {
            return false;
        }
        const bool answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void OpenWebPage(const std::string& url) override {
        std::lock_guard lock(mutex_);
        pages_.push_back(url);
    }
    void PostClose(UpdateOwnerWindow owner) override {
        std::lock_guard lock(mutex_);
        closes_.push_back(owner);
    }
    void Shutdown() override {
        std::lock_guard lock(mutex_);
        ++shutdowns_;
    }

    std::vector<ShownBox> boxes() const {
        std::lock_guard lock(mutex_);
        return boxes_;
    }
    std::vector<std::wstring> boxTexts() const {
        std::lock_guard lock(mutex_);
        std::vector<std::wstring> texts;
        for (const auto& box : boxes_) {
            texts.push_back(box.text);
        }
        return texts;
    }
    std::vector<std::string> pages() const {
        std::lock_guard lock(mutex_);
        return pages_;
    }
    std::vector<UpdateOwnerWindow> closes() const {
        std::lock_guard lock(mutex_);
        return closes_;
    }

private:
    mutable std::mutex mutex_;
    std::deque<bool> answers_;
    std::vector<ShownBox> boxes_;
    std::vector<std::string> pages_;
    std::vector<UpdateOwnerWindow> closes_;
    int shutdowns_ = 0;
};

}  // namespace bdtest
