// What the page and toolbar windows report to their owner (the main dialog).
// The windows hold a plain pointer to it and never own it; every report of a
// window goes through PostToMain, so it reaches the dialog as a posted message.
#pragma once

#include <string>
#include <vector>

#include "platform/app/messages.h"

class CFloatFrameWndDelegate {
public:
    virtual ~CFloatFrameWndDelegate() = default;

    virtual void SetBtnSatus(int status) { (void)status; }
    virtual bool OnFrameText(std::string text, int kind) {
        (void)text;
        (void)kind;
        return true;
    }
    virtual void SetSelectedClients(std::vector<int> clientIds) { (void)clientIds; }
    virtual void SendCmdToClients(std::vector<int> clientIds) { (void)clientIds; }
    // Any thread: the browser runtime's callbacks report through it too.
    virtual void PostToMain(bd::app::UINT id, bd::app::WPARAM wParam, bd::app::LPARAM lParam) {
        (void)id;
        (void)wParam;
        (void)lParam;
    }
};
