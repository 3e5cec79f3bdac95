#include "classlink/link_core.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "classlink/link_frame.h"
#include "classlink/socket_io.h"
#include "common/process_objects.h"
#include "platform/sys/debug_output.h"

namespace bd::classlink {
namespace {

void JsonSendLine(int cmd, int socket, bool sent) {
    if (cmd == CMD_LOCAL_FILE_SEND) {
        bd::sys::DebugPrintf(sent ? "SendJsonData() | CMD_LOCAL_FILE_SEND sendata json success! "
                                    "socket:%d\r\n"
                                  : "SendJsonData() | CMD_LOCAL_FILE_SEND sendata json error! "
                                    "socket:%d\r\n",
                             socket);
    } else {
        bd::sys::DebugPrintf(sent ? "SendJsonData() | sendata json success! socket:%d\r\n"
                                  : "SendJsonData() | sendata json error! socket:%d\r\n",
                             socket);
    }
}

}  // namespace

int CmdLinkCore::DispatchClientCmd(int socket, int cmd) {
    int result = 1;
    switch (cmd) {
        case CMD_LOCAL_FILE_SEND:
            result = SendFileInfo(socket);
            break;
        case CMD_SHARE_SCREEN:
            result = StartShareScreen(socket);
            break;
        case CMD_BROADCAST:
            result = SendBroadcastCmd(socket);
            break;
        case CMD_LOCK_SCREEN:
        case CMD_UNLOCK_SCREEN:
            result = SendLockScreen(socket, cmd);
            break;
        default:
            return 1;
    }
    if (result == 0) {
        SetClientStatus(socket, true, false);
    }
    return result;
}

int CmdLinkCore::StartShareScreen(int socket) {
    bd::sys::DebugPrintf("StartShareScreen() | Socket:%d | start...\r\n", socket);
    std::string text;
    {
        std::lock_guard lock(shareTextLock);
        text = shareJson;
    }
    // The devices take the text up to its first NUL.
    text.resize(std::min(text.find('\0'), text.size()));
    int result = 1;
    if (text.size() <= static_cast<std::size_t>(INT_MAX - LinkFrameHeader::kSize)) {
        const int n = static_cast<int>(text.size());
        result = SendJsonData(socket, CMD_SHARE_SCREEN, n, text, n);
    } else {
        JsonSendLine(CMD_SHARE_SCREEN, socket, false);
    }
    bd::sys::DebugPrintf("StartShareScreen() | Socket:%d | end...\r\n", socket);
    return result;
}

int CmdLinkCore::SendBroadcastCmd(int socket) {
    const auto header = LinkFrameHeader{CMD_BROADCAST, kBroadcastParam}.Encode();
    return SendData(socket, reinterpret_cast<const char*>(header.data()), header.size());
}

int CmdLinkCore::SendLockScreen(int socket, int cmd) {
    bd::sys::DebugPrintf("SendLockScreen() | socket:%d\r\n", socket);
    const auto header = LinkFrameHeader{cmd, 0}.Encode();
    const int result =
        SendData(socket, reinterpret_cast<const char*>(header.data()), header.size());
    if (result == 0) {
        bd::sys::DebugOutput("SendLockScreen() | success!\r\n");
    }
    return result;
}

int CmdLinkCore::SendFileInfo(int socket) {
    const std::string json = FileJson();
    if (json.empty() || json.size() > static_cast<std::size_t>(INT_MAX - LinkFrameHeader::kSize)) {
        return 1;
    }
    const int n = static_cast<int>(json.size());
    return SendJsonData(socket, CMD_LOCAL_FILE_SEND, n, json, n);
}

int CmdLinkCore::SendJsonData(int socket, int cmd, int lenOrParam, const std::string& payload,
                              int length) {
    int result = 1;
    if (length >= 0 && static_cast<std::size_t>(length) <= payload.size()) {
        const std::string frame =
            BuildLinkFrame({cmd, lenOrParam},
                           std::string_view(payload).substr(0, static_cast<std::size_t>(length)));
        result = SendData(socket, frame.data(), frame.size());
    }
    JsonSendLine(cmd, socket, result == 0);
    return result;
}

int CmdLinkCore::SendData(int socket, const char* buffer, std::size_t length) {
    if (length == 0) {
        return 0;
    }
    int error = EINVAL;
    if (buffer != nullptr) {
        std::lock_guard frameLock(SocketLock(socket));
        error = SendAllBytes(socket, buffer, length);
    }
    if (error != 0) {
        bd::sys::DebugPrintf("SendData | ErrorCode:%d\r\n", error);
        return 1;
    }
    return 0;
}

void CmdLinkCore::SetClientStatus(int socket, bool success, bool insert) {
    std::lock_guard lock(statusLock);
    const auto it = clientStatus.find(socket);
    if (it != clientStatus.end()) {
        it->second = success ? kClientStatusSuccess : 0;
    } else if (insert) {
        clientStatus.emplace(socket, success ? kClientStatusSuccess : 0);
    }
}

void CmdLinkCore::SetShareText(std::string text) {
    std::lock_guard lock(shareTextLock);
    shareJson.swap(text);
}

void CmdLinkCore::SetFileJson(std::string json) {
    std::lock_guard lock(fileJsonMutex_);
    fileJson.swap(json);
}

std::string CmdLinkCore::FileJson() const {
    std::lock_guard lock(fileJsonMutex_);
    return fileJson;
}

void CmdLinkCore::ResetClientStatus(int socket) {
    std::lock_guard lock(statusLock);
    clientStatus[socket] = 0;
}

std::optional<int> CmdLinkCore::ClientStatus(int socket) const {
    std::lock_guard lock(statusLock);
    const auto it = clientStatus.find(socket);
    if (it == clientStatus.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::mutex& CmdLinkCore::SocketLock(int socket) {
    std::lock_guard lock(socketLocksMutex_);
    return socketLocks_[socket];
}

}  // namespace bd::classlink
