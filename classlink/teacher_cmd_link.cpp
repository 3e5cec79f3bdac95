#include "classlink/teacher_cmd_link.h"

#include <algorithm>
#include <cerrno>
#include <iostream>

#include "classlink/link_core.h"
#include "classlink/link_worker.h"
#include "classlink/pushed_file.h"
#include "classlink/socket_io.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/sys/debug_output.h"

using bd::classlink::CmdLinkCore;

CmdLinkOptions CmdLinkOptionsFromSettings(const ServiceSettings& settings) {
    CmdLinkOptions options;
    options.port = settings.devicePort;
    options.timeLimit = std::chrono::milliseconds(std::max(0, settings.deviceTimeLimitMs));
    options.webDataFolder = settings.webDataFolder;
    return options;
}

CTeacherCmdLink::CTeacherCmdLink()
    : CTeacherCmdLink(CmdLinkOptionsFromSettings(*CurrentServiceSettings())) {}

CTeacherCmdLink::CTeacherCmdLink(CmdLinkOptions options)
    : options_(std::move(options)), core_(std::make_shared<CmdLinkCore>()) {}

CTeacherCmdLink::~CTeacherCmdLink() = default;

int CTeacherCmdLink::TeacherSendCMDToAll() {
    std::vector<int> excluded;
    {
        std::lock_guard lock(callerMutex_);
        excluded.swap(excludedIds);
    }
    std::vector<int> sockets;
    {
        std::lock_guard lock(clientLock);
        for (const auto& [socket, entry] : clients) {
            if (std::find(excluded.begin(), excluded.end(), entry.clientId) == excluded.end()) {
                sockets.push_back(socket);
            }
        }
    }
    int result = TeacherSendCMDInfo(std::move(sockets), CMD_BROADCAST);
    std::vector<std::string> pending = TakePendingIps();
    if (!pending.empty()) {
        result += PendingPass(std::move(pending));
    }
    return result;
}

int CTeacherCmdLink::TeacherSendCMDToSelected(std::vector<int> ids) {
    int result = TeacherSendCMDInfo(FindClientSockets(std::move(ids)), CMD_LOCAL_FILE_SEND);
    std::vector<std::string> pending = TakePendingIps();
    if (!pending.empty()) {
        result += PendingPass(std::move(pending));
    }
    return result;
}

int CTeacherCmdLink::SendLocalFile(LocalFileInfo info, std::wstring* error, int /*unused*/) {
    std::vector<int> studentsCopy;
    {
        std::lock_guard lock(studentLock);
        studentsCopy = students;
    }
    if (studentsCopy.empty()) {
        if (error != nullptr) {
            *error = bd::classlink::kNoStudentsText;
        }
        return 1;
    }
    std::string json;
    if (bd::classlink::PreparePushedFile(info, options_.webDataFolder, error, json) != 0) {
        return 1;
    }
    core_->SetFileJson(std::move(json));
    return 0;
}

int CTeacherCmdLink::TeacherSendCMDInfo(std::vector<int> sockets, int cmd) {
    return RunSendPass(std::move(sockets), cmd, false);
}

int CTeacherCmdLink::RunSendPass(std::vector<int> sockets, int cmd, bool closeAfter) {
    if (sockets.empty()) {
        bd::sys::DebugOutput("TeacherSendCMDInfo() | failed!\r\n");
        return 1;
    }
    bd::sys::DebugPrintf("TeacherSendCMDInfo() | curCMD:%d ClientCount:%d\r\n", cmd,
                         static_cast<int>(sockets.size()));
    const auto deadline = std::chrono::steady_clock::now() + options_.timeLimit;
    auto pass = std::make_shared<bd::classlink::SendPass>();
    for (const int socket : sockets) {
        auto context = std::make_unique<bd::classlink::LinkCmdContext>();
        context->link = core_;
        context->cmd = cmd;
        context->socket = socket;
        context->closeSocket = closeAfter;
        context->pass = pass;
        bd::classlink::StartClientCmdThread(std::move(context));
    }
    pass->WaitUntil(deadline);
    return 0;
}

int CTeacherCmdLink::PendingPass(std::vector<std::string> addresses) {
    std::vector<int> kept;
    for (std::string& address : addresses) {
        int socket = -1;
        if (ConnectClient(std::move(address), socket)) {
            kept.push_back(socket);
        }
    }
    // The workers close these sockets once their frame is out, so a late
    // worker never sends on a descriptor number that was closed under it.
    return RunSendPass(std::move(kept), CMD_BROADCAST, true);
}

std::vector<std::string> CTeacherCmdLink::TakePendingIps() {
    std::vector<std::string> taken;
    std::lock_guard lock(callerMutex_);
    taken.swap(pendingIps);
    return taken;
}

std::vector<int> CTeacherCmdLink::FindClientSockets(std::vector<int> ids) {
    std::vector<int> sockets;
    for (const int id : ids) {
        std::lock_guard lock(clientLock);
        const auto it = std::find_if(clients.begin(), clients.end(), [id](const auto& client) {
            return client.second.clientId == id;
        });
        if (it != clients.end()) {
            sockets.push_back(it->first);
        }
    }
    return sockets;
}

int CTeacherCmdLink::DispatchClientCmd(int socket, int cmd) {
    return core_->DispatchClientCmd(socket, cmd);
}

bool CTeacherCmdLink::ConnectClient(std::string address, int& socket) {
    switch (bd::classlink::ConnectIpv4(address, options_.port, socket)) {
        case bd::classlink::ConnectOutcome::kConnected:
            return true;
        case bd::classlink::ConnectOutcome::kNoSocket:
            std::cout << "invalid socket!" << std::endl;
            return false;
        case bd::classlink::ConnectOutcome::kFailed:
            break;
    }
    std::cout << "connect error !" << std::endl;
    return false;
}

int CTeacherCmdLink::StartShareScreen(int socket) {
    return core_->StartShareScreen(socket);
}

int CTeacherCmdLink::SendBroadcastCmd(int socket) {
    return core_->SendBroadcastCmd(socket);
}

int CTeacherCmdLink::SendLockScreen(int socket, int cmd) {
    return core_->SendLockScreen(socket, cmd);
}

int CTeacherCmdLink::SendJsonData(int socket, int cmd, int lenOrParam, std::string payload,
                                  int length) {
    return core_->SendJsonData(socket, cmd, lenOrParam, payload, length);
}

int CTeacherCmdLink::SendData(int socket, const char* buffer, int length) {
    if (length < 0) {
        bd::sys::DebugPrintf("SendData | ErrorCode:%d\r\n", EINVAL);
        return 1;
    }
    return core_->SendData(socket, buffer, static_cast<std::size_t>(length));
}

void CTeacherCmdLink::SetClientStatus(int socket, bool success, bool insert) {
    core_->SetClientStatus(socket, success, insert);
}

void CTeacherCmdLink::AddClient(int socket, LinkClientEntry entry) {
    {
        std::lock_guard lock(clientLock);
        clients.insert_or_assign(socket, std::move(entry));
    }
    core_->ResetClientStatus(socket);
}

void CTeacherCmdLink::RemoveClient(int socket) {
    std::lock_guard lock(clientLock);
    clients.erase(socket);
}

void CTeacherCmdLink::SetStudents(std::vector<int> ids) {
    std::lock_guard lock(studentLock);
    students.swap(ids);
}

void CTeacherCmdLink::SetShareText(std::string text) {
    core_->SetShareText(std::move(text));
}

void CTeacherCmdLink::SetExcludedIds(std::vector<int> ids) {
    std::lock_guard lock(callerMutex_);
    excludedIds.swap(ids);
}

void CTeacherCmdLink::AddPendingIp(std::string address) {
    std::lock_guard lock(callerMutex_);
    pendingIps.push_back(std::move(address));
}

std::optional<int> CTeacherCmdLink::ClientStatus(int socket) const {
    return core_->ClientStatus(socket);
}

std::string CTeacherCmdLink::FileJson() const {
    return core_->FileJson();
}

std::vector<std::string> CTeacherCmdLink::PendingIps() const {
    std::lock_guard lock(callerMutex_);
    return pendingIps;
}

bool CTeacherCmdLink::WaitForAllWorkers(std::chrono::milliseconds limit) {
    return bd::classlink::WaitForAllSendWorkers(limit);
}

void CTeacherCmdLink::EndAllWorkers() {
    bd::classlink::EndAllSendWorkers();
}
