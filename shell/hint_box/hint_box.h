// shell/hint_box: the modal message and question box and its window.
//
// The program's one modal message and question box. Callers keep a CHintBox
// (usually a local) and call Show, which builds the box window, runs it
// modally and returns the answer: 4 is refusal, every other code agreement
// (-1 when the box could not be shown at all).
//
// The warning box can end the class on the activity server before it closes
// (the close confirmation). That request is passed in as a ClassEndRequest,
// with the arguments of the web-service client's class-end operation;
// start-up sets the process-wide one once.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

class CErrorHintUI;

// ctid, course id, class id, screen type; the result is not looked at.
using ClassEndRequest = std::function<int(std::wstring ctid, std::wstring courseId,
                                          std::wstring classId, int screenType)>;

class CHintBox {
public:
    // An empty request means the process-wide one.
    explicit CHintBox(ClassEndRequest classEnd = {});
    ~CHintBox();
    CHintBox(const CHintBox&) = delete;
    CHintBox& operator=(const CHintBox&) = delete;

    // On the UI thread only. Returns the answer code.
    int Show(QWidget* owner, const QString& layout, const QString& text, int hintKind,
             int sendHintMode, bool finishClassOnAgree, int answerMode);
    // Asks a shown box to close (a running class end is waited for) and
    // forgets it.
    void CloseBox();

    // While set (the program is ending), every shown box closes with its
    // refusal, as its refusing button would, and every later Show returns
    // that answer at once. UI thread only.
    static void RefuseAll(bool refuse);

    static void SetDefaultClassEndRequest(ClassEndRequest request);
    static ClassEndRequest DefaultClassEndRequest();

    // State of "FinishedClassCK" when the box closed.
    int finishSelected = 0;

    CErrorHintUI* Box() const;

private:
    QPointer<CErrorHintUI> box_;
    QPointer<QWidget> owner_;
    ClassEndRequest classEnd_;
};
