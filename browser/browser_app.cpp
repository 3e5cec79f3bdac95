#include "browser/browser_app.h"

#include "browser/error_info_log.h"
#include "browser/service_origin.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/text_format.h"

std::string BrowserUserAgent(const std::string& appToken) {
    std::string agent = bd::sys::Format(
        "tarnwickKestrelroom/TarnWickClass_%d_%s_windows_pc_201809130000_1 Mozilla/5.0 "
        "(Windows NT 6.1; Win64; x64)_",
        1000161, "2.0.5.19182");
    agent += appToken;
    if (agent.size() > 2047) {
        agent.resize(2047);
    }
    return agent;
}

CCefBrowserApp::CCefBrowserApp() {
    handler_.delegate = this;
}

CCefBrowserApp::~CCefBrowserApp() {
    Shutdown();
}

bool CCefBrowserApp::Initialize(const ServiceSettings& settings) {
    if (environment_) {
        return true;
    }
    bd::web::EnvironmentOptions options;
    options.userAgent = QString::fromStdString(BrowserUserAgent(settings.appToken));
    environment_ = std::make_unique<bd::web::WebEnvironment>(options);
    const bool registered =
        environment_->SetExtension(QString::fromUtf8(kCefExtensionSource),
                                   [this](bd::web::Browser* caller, const QUrl& frameOrigin,
                                          const QString& name, const QJsonArray& arguments) {
                                       OnExtensionCall(caller, frameOrigin, name, arguments);
                                   });
    bd::sys::DebugOutput(registered ? "OnContextCreated" : "registerExtension v8 failed!\r\n");
    return true;
}

void CCefBrowserApp::Shutdown() {
    environment_.reset();
}

void CCefBrowserApp::OnExtensionCall(bd::web::Browser* caller, const QUrl& frameOrigin,
                                     const QString& name, const QJsonArray& arguments) {
    if (!caller) {
        return;
    }
    if (!IsServiceOrigin(frameOrigin, *CurrentServiceSettings())) {
        // Only the service's own frames may end the class or switch the course,
        // whichever page they sit in.
        const std::string origin = frameOrigin.toString().toStdString();
        bd::sys::DebugPrintf("OnExtensionCall() | refused %s from %s\r\n",
                             name.toStdString().c_str(), origin.c_str());
        ErrorInfoLog().WriteLog("OnExtensionCall() | refused %s from %s\n",
                                name.toStdString().c_str(), origin.c_str());
        return;
    }
    rememberedBrowser = caller;
    handler_.Execute(name, arguments);
    rememberedBrowser.clear();
}

bool CCefBrowserApp::SendProcessMessage(const bd::web::ProcessMessage& message) {
    if (!rememberedBrowser || !rememberedBrowser->handler()) {
        return false;
    }
    rememberedBrowser->handler()->OnProcessMessageReceived(rememberedBrowser, message);
    return true;
}

void CCefBrowserApp::fullScreen(int value) {
    if (!SendProcessMessage({QStringLiteral("MSG_Full_Screen"), {value}})) {
        bd::sys::DebugOutput("send MSG_FULL_SCREEN error!");
    }
}

void CCefBrowserApp::closeScreen() {
    if (!SendProcessMessage({QStringLiteral("MSG_Quit_Share_Screen"), {}})) {
        bd::sys::DebugOutput("send MSG_QUIT_SHARE_SCREEN error!");
    }
}

void CCefBrowserApp::showMainUI(std::wstring courseId, std::wstring classId) {
    if (!SendProcessMessage(
            {QStringLiteral("MSG_Show_Main_UI"),
             {QString::fromStdWString(courseId), QString::fromStdWString(classId)}})) {
        bd::sys::DebugOutput("send MSG_SHOW_MAIN_UI error!");
    }
}
