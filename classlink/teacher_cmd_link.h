// The teacher client's send-only link to the class's devices (TCP, one port
// for all of them). It sends one command frame per connection to many devices
// at once, one worker per socket under one common time limit, broadcasts to
// devices known only by address, and prepares files offered to the class in
// the local web server's folder. Nothing is ever read back from a device.
//
// Every operation may be called from any thread; the send operations block
// their caller for up to the time limit per send pass.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "classlink/link_frame.h"
#include "common/local_file_info.h"

struct ServiceSettings;

namespace bd::classlink {
class CmdLinkCore;
}

// One connected device. The texts are kept for whoever fills the table.
struct LinkClientEntry {
    int clientId = 0;
    std::wstring text1;
    std::wstring text2;
};

struct CmdLinkOptions {
    int port = 7003;
    std::chrono::milliseconds timeLimit{10000};
    // The folder that holds the local web server's "nginx/www"; empty: none.
    std::string webDataFolder;
};

CmdLinkOptions CmdLinkOptionsFromSettings(const ServiceSettings& settings);

class CTeacherCmdLink {
public:
    // Options from the process's Service.ini.
    CTeacherCmdLink();
    explicit CTeacherCmdLink(CmdLinkOptions options);
    // Workers still sending keep what they use; sockets of `clients` stay open.
    ~CTeacherCmdLink();
    CTeacherCmdLink(const CTeacherCmdLink&) = delete;
    CTeacherCmdLink& operator=(const CTeacherCmdLink&) = delete;

    // Broadcast to every device but the excluded ones (the exclusion holds for
    // this call only), then to the pending addresses. Sum of the passes' results.
    int TeacherSendCMDToAll();
    // The prepared file-info JSON to the devices of the ids, then a broadcast
    // to the pending addresses. Sum of the passes' results.
    int TeacherSendCMDToSelected(std::vector<int> ids);
    // Copies the file into the web folder and keeps its file-info JSON for the
    // next send to selected devices. 1 with `error` set on failure.
    int SendLocalFile(LocalFileInfo info, std::wstring* error, int unused);
    // One worker per socket; returns 0 once all ended or the time limit passed,
    // 1 for an empty list. The outcome per device shows in its status.
    int TeacherSendCMDInfo(std::vector<int> sockets, int cmd);
    // For each id, the lowest socket registered with it.
    std::vector<int> FindClientSockets(std::vector<int> ids);
    int DispatchClientCmd(int socket, int cmd);
    // Connects to address:port; `socket` is -1 unless connected.
    bool ConnectClient(std::string address, int& socket);
    int StartShareScreen(int socket);
    int SendBroadcastCmd(int socket);
    int SendLockScreen(int socket, int cmd);
    int SendJsonData(int socket, int cmd, int lenOrParam, std::string payload, int length);
    int SendData(int socket, const char* buffer, int length);
    void SetClientStatus(int socket, bool success, bool insert);

    // Filling the tables, for whoever owns the device connections. A socket
    // stays the owner's to close, and must stay open until the workers using
    // it have ended (WaitForAllWorkers).
    void AddClient(int socket, LinkClientEntry entry);
    void RemoveClient(int socket);
    void SetStudents(std::vector<int> ids);
    void SetShareText(std::string text);
    void SetExcludedIds(std::vector<int> ids);
    void AddPendingIp(std::string address);

    std::optional<int> ClientStatus(int socket) const;
    std::string FileJson() const;
    std::vector<std::string> PendingIps() const;
    const CmdLinkOptions& options() const { return options_; }

    // Waits until every send worker of the process has ended (for a clean
    // exit after a pass left some behind); false when the limit passed first.
    static bool WaitForAllWorkers(std::chrono::milliseconds limit);
    // At the end of the link's use by the program: the workers still blocked
    // in a send are cut off (their sockets shut down) and every worker is
    // joined, so none outlives the program's objects.
    static void EndAllWorkers();

private:
    int RunSendPass(std::vector<int> sockets, int cmd, bool closeAfter);
    int PendingPass(std::vector<std::string> addresses);
    std::vector<std::string> TakePendingIps();

    const CmdLinkOptions options_;
    std::shared_ptr<bd::classlink::CmdLinkCore> core_;
    std::map<int, LinkClientEntry> clients;  // under clientLock
    std::vector<int> students;               // under studentLock
    mutable std::mutex callerMutex_;
    std::vector<int> excludedIds;         // under callerMutex_
    std::vector<std::string> pendingIps;  // under callerMutex_
};
