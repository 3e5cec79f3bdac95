// Fixed values of the main dialog: its title, the tray icon and menu, its
// timer, and the texts it shows.
#pragma once

// The title the updater closes the program by (its close-request socket).
inline constexpr const char* kMainWindowTitle = "Brightdesk";

inline constexpr int kTrayIconId = 128;
inline constexpr int kTrayCommandUpdate = 1101;
inline constexpr int kTrayCommandExit = 1102;
inline constexpr int kTrayCommandAutoStart = 1103;
inline constexpr int kTrayTipMax = 128;
inline constexpr int kTrayBalloonTextMax = 256;
inline constexpr int kTrayBalloonTitleMax = 64;

// Keeps the toolbar on top while it is open.
inline constexpr unsigned kToolbarTopmostTimer = 3;
inline constexpr int kToolbarTopmostMs = 5000;
// Keeps the tray tip on the download's progress while the icon exists: the
// tray tells of no pointer passing over the icon.
inline constexpr unsigned kTrayTipTimer = 4;
inline constexpr int kTrayTipMs = 1000;

inline constexpr const char16_t* kTrayTip = u"塔维联屏-客户端";
inline constexpr const char16_t* kBigScreenRunningText = u"有大屏端正在运行，请将其关闭！";
inline constexpr const char16_t* kConfirmCloseText = u"确定关闭？";
inline constexpr const char16_t* kDownloadingBalloon = u"正在下载升级包，请稍后...";
inline constexpr const char16_t* kBalloonTitle = u"提示";
