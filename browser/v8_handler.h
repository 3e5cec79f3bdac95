// The page-visible functions cef.fullScreen, cef.closeScreen and
// cef.showMainUI: their script, and the native side that checks each call's
// arguments before it goes on.
#pragma once

#include <QJsonArray>
#include <QString>
#include <string>

// The extension's script. It extends an existing `cef` object, and every
// function returns undefined. native(name, args) is the host's.
extern const char* const kCefExtensionSource;

class CMyV8HanderDelegate {
public:
    virtual ~CMyV8HanderDelegate() = default;
    virtual void fullScreen(int value) { (void)value; }
    virtual void closeScreen() {}
    virtual void showMainUI(std::wstring courseId, std::wstring classId) {
        (void)courseId;
        (void)classId;
    }
};

class CMyV8Hander {
public:
    // Applies the argument rules of one call and forwards it; true when the
    // name is one of the three functions.
    bool Execute(const QString& name, const QJsonArray& arguments);

    CMyV8HanderDelegate* delegate = nullptr;
};
