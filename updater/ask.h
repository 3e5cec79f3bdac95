// The updater's questions and messages to the user, behind an interface so
// tests can answer from a script. Every box has the caption kCaption, no
// owner and no icon. The Qt implementation is qt_ask.h.
#pragma once

#include <string>

namespace bd::updater {

inline constexpr char16_t kCaption[] = u"鹰堂客户端更新程序";

// The decision's texts.
inline constexpr char16_t kAskNewVersion[] = u"发现新版本是否更新？";
inline constexpr char16_t kUpToDate[] = u"当前已经是最新版本！";
inline constexpr char16_t kLocalIsNewer[] = u"当前版本比服务器版本新！";
inline constexpr char16_t kCheckFailed[] = u"检查更新失败，请检查网络连接后重试！";
// The worker's texts.
inline constexpr char16_t kAskUpdateNow[] = u"发现新版本， 是否现在更新？";
inline constexpr char16_t kAskForcedUpdate[] = u"当前版本过低，请升级到最新版！";
inline constexpr char16_t kUpgradeButton[] = u"升级";
inline constexpr char16_t kAskInstallNow[] = u"新版本下载完成， 是否现在安装更新？";
inline constexpr char16_t kPackageRejected[] =
    u"更新包未通过签名校验，已删除。请稍后重新检查更新。";
inline constexpr char16_t kInstallerCannotStart[] = u"安装程序无法启动，更新包已保留。请稍后重试。";
// The package is sound, but the verified copy could not be made.
inline constexpr char16_t kNoRoom[] = u"磁盘空间不足，无法安装更新。";
inline constexpr char16_t kPackageUnreadable[] =
    u"读写更新包失败，无法安装更新。更新包已保留，请稍后重试。";

class IAsk {
public:
    virtual ~IAsk() = default;
    // A message with an OK button.
    virtual void Inform(const std::u16string& text) = 0;
    // Yes and No; true for Yes. Closing the box counts as No.
    virtual bool AskYesNo(const std::u16string& text) = 0;
    // OK (labelled `okLabel`) and Cancel; true for OK.
    virtual bool AskOkCancel(const std::u16string& text, const std::u16string& okLabel) = 0;
};

}  // namespace bd::updater
