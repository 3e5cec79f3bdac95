// The lesson's activities: each runs one of the course page's own functions.
// The toolbar posts the activity's page id; the dialog's page job starts its
// worker, which asks the open course page to run the function, or, with no
// course page but a known course-begin address, asks the dialog to open the
// course page with the activity's action code, which the page's load hands
// back once it has loaded.
#pragma once

#include "shell/page_window/page_frame.h"

class CKestrelroomDlg;

struct ActivityInfo {
    int pageId;
    const char* worker;
    unsigned (*run)(CKestrelroomDlg* dialog);  // the worker itself
    int (IPageFrame::*pageFunction)();
    int actionCode;
};

// The activity of a page id, or null.
const ActivityInfo* FindActivity(int pageId);

// The seven workers (thread procedures); each returns 0.
unsigned ActionShowPptBox(CKestrelroomDlg* dialog);
unsigned ActionOpenMore(CKestrelroomDlg* dialog);
unsigned ActionAddSignActivityGesture(CKestrelroomDlg* dialog);
unsigned ActionAddPickActivity(CKestrelroomDlg* dialog);
unsigned ActionPrepareAddAnswer(CKestrelroomDlg* dialog);
unsigned ActionPrepareAddVote(CKestrelroomDlg* dialog);
unsigned ActionPrepareAddDiscuss(CKestrelroomDlg* dialog);
