// The box window of CHintBox: a topmost window over the whole primary screen
// with the panel of "ErrorUI.xml" or "WarningUI.xml" in its middle.
//
// It closes only when it says so itself: by its buttons, by the end of its
// class-end request, or when CHintBox::CloseBox asks (after a running class
// end). Alt+F4, the window manager's close and any other WM_CLOSE are
// refused, so a box can never be closed without an answer.
#pragma once

#include <atomic>
#include <thread>

#include "platform/skinui/window_impl_base.h"
#include "shell/hint_box/hint_box.h"

class CErrorHintUI : public bd::skin::WindowImplBase {
public:
    explicit CErrorHintUI(ClassEndRequest classEnd);
    ~CErrorHintUI() override;

    QString GetWindowClassName() const override;
    void InitWindow() override;
    void OnClick(bd::skin::TNotifyUI& msg) override;
    QString GetSkinFile() override;
    bd::skin::LRESULT OnCreate(bd::skin::UINT msg, bd::skin::WPARAM wParam, bd::skin::LPARAM lParam,
                               bool& bHandled) override;
    bd::skin::LRESULT HandleCustomMessage(bd::skin::UINT msg, bd::skin::WPARAM wParam,
                                          bd::skin::LPARAM lParam, bool& bHandled) override;
    QString GetSkinFolder() override;

    void SetSkinFile(const QString& file) { skinFile_ = file; }
    void SetParams(int hintKind, int sendHintMode, int answerMode, bool finishClassOnAgree,
                   const QString& text);
    void SetOwner(QWidget* owner) { owner_ = owner; }
    // Copies the check box's state into the record and returns the answer.
    int GetResult(CHintBox& box);

    bool IsFinishingClass() const { return finishing_; }
    // CloseBox: closes now, or when the running class end is over.
    void RequestClose();
    // Closes with the answer of its refusing button (the error box's close
    // button), or when the running class end is over.
    void Refuse();
    // That answer for a box of `hintKind`.
    static int RefusalAnswer(int hintKind) { return hintKind == 1 ? 2 : 4; }

    // The box's own message: the class-end request has ended.
    static constexpr bd::skin::UINT WM_HINT_CLASS_END_DONE = bd::app::WM_USER + 3000;

private:
    void StartClassEnd();
    void PlaceCloseButton();
    // The only way the box closes: its buttons, the end of its class end and
    // CloseBox.
    void CloseByItself();

    ClassEndRequest classEnd_;
    QString skinFile_;
    int hintKind_ = -1;
    int sendHintMode_ = 0;
    int answerMode_ = 0;
    bool finishClassOnAgree_ = false;
    QString text_;
    int answer_ = -1;
    QWidget* owner_ = nullptr;
    bool ownClose_ = false;
    std::atomic<bool> finishing_{false};
    std::thread worker_;
};
