// Notify events: what a control tells its window ("click", "return",
// "textchanged", "windowinit", ...). They are delivered at once, in the order
// the controls raise them, to every notifier of the window.
#pragma once

#include <QPoint>
#include <QString>

#include "platform/app/messages.h"

namespace bd::skin {

using bd::app::LPARAM;
using bd::app::LRESULT;
using bd::app::UINT;
using bd::app::WPARAM;

class CControlUI;

inline const QString kNotifyClick = QStringLiteral("click");
inline const QString kNotifyReturn = QStringLiteral("return");
inline const QString kNotifyTextChanged = QStringLiteral("textchanged");
inline const QString kNotifyWindowInit = QStringLiteral("windowinit");
inline const QString kNotifySelectChanged = QStringLiteral("selectchanged");
inline const QString kNotifySetFocus = QStringLiteral("setfocus");
inline const QString kNotifyKillFocus = QStringLiteral("killfocus");
inline const QString kNotifyItemSelect = QStringLiteral("itemselect");

struct TNotifyUI {
    QString sType;
    CControlUI* pSender = nullptr;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    QPoint ptMouse;  // window coordinates
};

class INotifyUI {
public:
    virtual void Notify(TNotifyUI& msg) = 0;

protected:
    ~INotifyUI() = default;
};

// Sees the keyboard messages of a window before its controls do.
class IMessageFilterUI {
public:
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;

protected:
    ~IMessageFilterUI() = default;
};

// Makes the controls of tags the library does not know ("AnimLayout", ...).
class IDialogBuilderCallback {
public:
    virtual CControlUI* CreateControl(const QString& tagName) = 0;

protected:
    ~IDialogBuilderCallback() = default;
};

}  // namespace bd::skin
