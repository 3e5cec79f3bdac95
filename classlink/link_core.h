// What the send workers touch: the share text, the file-info JSON, the device
// status table and one lock per socket. The link and every worker it starts
// share ownership of it, so a worker still blocked in send when the link goes
// away finds everything it uses intact.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace bd::classlink {

class CmdLinkCore {
public:
    // Sends one command on the socket; on success the device's status becomes 5.
    // Codes other than 0 and 4 to 7 send nothing and answer 1.
    int DispatchClientCmd(int socket, int cmd);
    int StartShareScreen(int socket);
    int SendBroadcastCmd(int socket);
    int SendLockScreen(int socket, int cmd);
    // The file-info JSON as a code-0 frame; nothing is sent while there is none.
    int SendFileInfo(int socket);
    // A frame of the header {cmd, lenOrParam} and the payload's first `length`
    // bytes; a length outside the payload is refused.
    int SendJsonData(int socket, int cmd, int lenOrParam, const std::string& payload, int length);
    // Every byte, in one piece: frames to one socket never interleave.
    int SendData(int socket, const char* buffer, std::size_t length);
    void SetClientStatus(int socket, bool success, bool insert);

    void SetShareText(std::string text);
    void SetFileJson(std::string json);
    std::string FileJson() const;
    // A newly registered device starts without success.
    void ResetClientStatus(int socket);
    std::optional<int> ClientStatus(int socket) const;

private:
    std::mutex& SocketLock(int socket);

    std::string shareJson;            // under shareTextLock
    std::map<int, int> clientStatus;  // under statusLock
    mutable std::mutex fileJsonMutex_;
    std::string fileJson;
    std::mutex socketLocksMutex_;
    std::map<int, std::mutex> socketLocks_;
};

}  // namespace bd::classlink
