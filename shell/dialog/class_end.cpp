// The class end on the page window's switch, and the close question.
#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/sys/debug_output.h"
#include "shell/dialog/main_dlg.h"
#include "shell/dialog/main_dlg_ids.h"

void CKestrelroomDlg::OnClassEnd() {
    CourseContext.With([](CourseContextRecord& context) { context.ClearClassFields(); });
    CloseClassWindows(false);
    userInfo_.ClearUserinfoFlag();
}

void CKestrelroomDlg::ConfirmClose() {
    if (!services_.hintBox) {
        return;
    }
    // The warning whose agreement first ends the class on the server.
    const int answer = services_.hintBox(window_.get(), QStringLiteral("WarningUI.xml"),
                                         QString::fromUtf16(kConfirmCloseText), 2, 2, true, 0);
    // A box that could not be shown (-1) is no agreement to close.
    if (answer != 4 && answer >= 0) {
        bd::sys::DebugOutput("关闭程序，post close message...\r\n");
        Post(bd::app::WM_CLOSE);
    }
}
