// The application's window-message numbers. They are the interface between the
// main dialog, the page, toolbar and login windows, the workers and the browser
// client, so they never change.
#pragma once

// Page ids and actions posted to the main dialog, and the windows' own messages.
// (4824 and 4825 have no name; the main dialog ignores them.)
constexpr unsigned WM_SHOW_LOGIN = 0x10E4;            // 4324
constexpr unsigned WM_OPEN_TOOLBAR = 0x10E5;          // 4325
constexpr unsigned WM_OPEN_SKYCLOUD = 0x10E9;         // 4329
constexpr unsigned WM_OPEN_CLASS = 0x10EA;            // 4330
constexpr unsigned WM_OPEN_QUESTION = 0x10EC;         // 4332
constexpr unsigned WM_OPEN_TEST = 0x10ED;             // 4333
constexpr unsigned WM_ACTION_VOTE = 0x10EE;           // 4334
constexpr unsigned WM_ACTION_ANSWER = 0x10EF;         // 4335
constexpr unsigned WM_ACTION_SIGN = 0x10F0;           // 4336
constexpr unsigned WM_CLASS_END = 0x10F2;             // 4338
constexpr unsigned WM_OPEN_QUICK_ANSWER = 0x10F7;     // 4343
constexpr unsigned WM_AFTER_BROSWER_CREATE = 0x10F8;  // 4344
constexpr unsigned WM_SHUTDOWN_CLIENTS = 0x10FC;      // 4348
constexpr unsigned WM_OPEN_COURSE_LIST = 0x10FD;      // 4349
constexpr unsigned WM_COURSE_LIST_NOTIFY = 0x1104;    // 4356
constexpr unsigned WM_ACTION_PICK = 0x1106;           // 4358
constexpr unsigned WM_RESTORE_WINDOW = 0x1108;        // 4360
constexpr unsigned WM_MAXIMIZE_WINDOW = 0x1109;       // 4361
constexpr unsigned WM_OPEN_CLASSROOM = 0x1114;        // 4372
constexpr unsigned WM_SHOW_CONTENT = 0x1119;          // 4377
constexpr unsigned WM_SHOW_HIDDENBTN = 0x111A;        // 4378
constexpr unsigned WM_CONFIRM_CLOSE = 0x111B;         // 4379
constexpr unsigned WM_DISPLAY_CHANGED = 0x111C;       // 4380
constexpr unsigned WM_OPEN_SCORE = 0x1128;            // 4392
constexpr unsigned WM_FULLSCREEN_OFF = 0x1129;        // 4393
constexpr unsigned WM_FULLSCREEN_ON = 0x112A;         // 4394
constexpr unsigned WM_ACTION_PPT = 0x113E;            // 4414
constexpr unsigned WM_ACTION_MORE = 0x113F;           // 4415
constexpr unsigned WM_DEFERRED_DELETE = 0x1213;       // 4627
constexpr unsigned WM_REMOVE_WINDOW = 0x1214;         // 4628
constexpr unsigned WM_KEEP_TOOLBAR_TOPMOST = 0x1218;  // 4632
constexpr unsigned WM_START_WORKER = 0x121A;          // 4634
constexpr unsigned WM_REOPEN_SIZED = 0x121B;          // 4635
constexpr unsigned WM_LOAD_COOKIES = 0x121C;          // 4636
constexpr unsigned WM_REFRESH_TITLE = 0x1275;         // 4725
constexpr unsigned WM_PAGE_JOB = 0x12DA;              // 4826
constexpr unsigned WM_WINDOW_CLOSED = 0x12DB;         // 4827
constexpr unsigned WM_OPEN_QR_LOGIN = 0x12E4;         // 4836
constexpr unsigned WM_OPEN_CODE_LOGIN = 0x12E5;       // 4837
constexpr unsigned WM_ACTION_DISCUSS = 0x12E6;        // 4838
constexpr unsigned WM_RESET_CODE_ENTRY = 0x12E7;      // 4839
constexpr unsigned WM_TRAY_ICON = 0x130A;             // 4874
constexpr unsigned WM_QR_IMAGE_READY = 0x1314;        // 4884
constexpr unsigned WM_QR_FAILED = 0x1315;             // 4885
constexpr unsigned WM_QR_RELOAD = 0x1316;             // 4886
constexpr unsigned WM_QR_LOGIN = 0x1317;              // 4887
