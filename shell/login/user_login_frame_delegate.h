// What the login window reports to the main dialog. The window holds a plain
// pointer to it and never owns it.
#pragma once

#include <functional>
#include <string>

#include "platform/app/messages.h"

class CUserLoginFrameDelegate {
public:
    virtual ~CUserLoginFrameDelegate() = default;

    // The QR sign-in has completed (called on the window's completion thread).
    virtual void SetLoginResult(std::string result) { (void)result; }
    // Posts a message to the dialog; any thread.
    virtual void PostToMain(bd::app::UINT id, bd::app::WPARAM wParam, bd::app::LPARAM lParam) {
        (void)id;
        (void)wParam;
        (void)lParam;
    }
    // The QR area (re)starts: fetch a code and watch it (flag is 1).
    virtual void StartQRCodeListen(int flag) { (void)flag; }
    // The QR area is left or the window closes; must not wait for the worker.
    virtual void StopQRCodeListen() {}
    // Runs a sign-in thread of the window on a worker that the dialog ends
    // (its web request called off) and joins before it goes, so a late answer
    // never reaches a dialog that has gone. False when none was started.
    virtual bool StartWorker(std::function<void()> work) {
        (void)work;
        return false;
    }
};
