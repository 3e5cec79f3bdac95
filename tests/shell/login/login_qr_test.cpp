// The QR area of the login window, fed the way the main dialog's QR worker
// feeds it (from a worker thread, against the local classroom service): the
// code image and its file, every scan state, the failure views and their
// buttons, and the completion of the QR sign-in.
#include <QTest>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/app_messages.h"
#include "common/qr_code_image.h"
#include "platform/skinui/container.h"
#include "platform/sys/program_folder.h"
#include "shell/controls/head_icon_ui.h"
#include "tests/shell/login/login_fixture.h"

namespace logintest {
namespace {

class QRArea : public LoginWindowTest {
protected:
    // The account view with the QR area; the test's worker runs as the dialog's would.
    void OpenAccountView(bool worker) {
        Open();
        if (worker) {
            delegate_.RunQRWorkerFor(window_.get());
        }
        Click("BackToLoginUIBtn");
        ASSERT_TRUE(WaitUntil([&] { return Visible("StartLoginUI"); }));
    }
    // Which of the four views shows.
    std::string View() const {
        for (const char* name : {"QRCodeLoadingLayout", "QRCodeLayout", "QRCodeWaitUserLayout",
                                 "QRCodeFailureLayout"}) {
            if (Visible(name)) {
                return name;
            }
        }
        return "none";
    }
    // Hands a record over from another thread, as the worker does.
    void FromWorker(QRCodeStatusInfo status) {
        std::thread([&] { window_->GetQRCodeScanCodeStatus(status); }).join();
    }
    int Heads() const {
        auto* heads = dynamic_cast<bd::skin::CContainerUI*>(
            window_->FindControl(QStringLiteral("QRCodeUserHeadLayout")));
        return heads != nullptr ? heads->GetCount() : -1;
    }
    QString UserName() const {
        return window_->FindControl(QStringLiteral("QRCodeUserName"))->GetText();
    }
    static std::string QRFile() { return bd::sys::ProgramFolder() + "Temp/QRCode.bmp"; }
};

TEST_F(QRArea, TheServicesCodeIsShownThenScannedThenSignsIn) {
    service.Set("qr.states", "waiting,scanned,confirmed");
    service.Set("qr.realname", "扫码老师");
    OpenAccountView(true);
    ASSERT_TRUE(delegate_.WaitForPost(WM_START_WORKER));
    EXPECT_EQ(View(), "QRCodeWaitUserLayout");
    EXPECT_EQ(UserName(), QStringLiteral("扫码老师"));
    EXPECT_TRUE(Visible("QRCodeEntering"));
    EXPECT_FALSE(Visible("QRCodeBackLoadBtn"));
    EXPECT_EQ(Heads(), 1);
    const auto calls = delegate_.Calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"stop", "start:1"}));
    EXPECT_EQ(calls.back(), "result:");  // nothing fills the result

    // The code was shown on the way: its file is a whole bitmap.
    std::error_code ec;
    const auto size = std::filesystem::file_size(QRFile(), ec);
    ASSERT_FALSE(ec);
    QRCodeBitmap expected;
    ASSERT_TRUE(CreateQRCodeByAddress(
        service.BaseUrl() +
            "/toauthlogin?uuid=" + service.Requests("/api/qrloginmonitor").back().Param("qrid") +
            "&enc=" + service.Requests("/api/qrloginmonitor").back().Param("enc"),
        expected));
    EXPECT_EQ(size, expected.size + 54);
    EXPECT_EQ(window_->FindControl(QStringLiteral("QRCodeLayout"))->GetBkImage(),
              QString::fromStdString(QRFile()));
}

TEST_F(QRArea, AnImageShowsTheCodeAndAnUnwritableFileLeavesTheLoadingView) {
    OpenAccountView(false);
    EXPECT_EQ(View(), "QRCodeLoadingLayout");
    auto post = [&] {
        auto* bitmap = new QRCodeBitmap;
        ASSERT_TRUE(CreateQRCodeByAddress("http://127.0.0.1/qr?uuid=1", *bitmap));
        window_->PostMessage(WM_QR_IMAGE_READY, 0, reinterpret_cast<LPARAM>(bitmap));
    };
    // "Temp" taken by a file: no bitmap can be written.
    std::filesystem::remove_all(bd::sys::ProgramFolder() + "Temp");
    std::ofstream(bd::sys::ProgramFolder() + "Temp") << "not a folder";
    post();
    QCoreApplication::processEvents();
    EXPECT_EQ(View(), "QRCodeLoadingLayout");

    std::filesystem::remove(bd::sys::ProgramFolder() + "Temp");
    post();
    ASSERT_TRUE(WaitUntil([&] { return View() == "QRCodeLayout"; }));
    std::ifstream file(QRFile(), std::ios::binary);
    char magic[2] = {};
    file.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    EXPECT_TRUE(Visible("QRCodeLogoLabel"));
}

TEST_F(QRArea, ScanStatesShowTheUserTheFailureOrANewCode) {
    OpenAccountView(false);
    window_->SetQRView(1);
    QRCodeStatusInfo scanned;
    scanned.state = 3;
    scanned.fullName = L"第一位";
    FromWorker(scanned);
    ASSERT_TRUE(WaitUntil([&] { return View() == "QRCodeWaitUserLayout"; }));
    EXPECT_EQ(UserName(), QStringLiteral("第一位"));
    EXPECT_EQ(Heads(), 1);
    EXPECT_TRUE(Visible("QRCodeBackLoadBtn"));
    EXPECT_FALSE(Visible("QRCodeEntering"));
    auto* head =
        dynamic_cast<CHeadIconUI*>(dynamic_cast<bd::skin::CContainerUI*>(
                                       window_->FindControl(QStringLiteral("QRCodeUserHeadLayout")))
                                       ->GetItemAt(0));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetDefaultImage(), QStringLiteral("DefaultHead.png"));
    EXPECT_TRUE(head->IsAutoPenColor());

    // A second scanned record adds no picture and keeps the name.
    scanned.fullName = L"第二位";
    FromWorker(scanned);
    QCoreApplication::processEvents();
    EXPECT_EQ(Heads(), 1);
    EXPECT_EQ(UserName(), QStringLiteral("第一位"));

    struct Case {
        int state;
        std::string view;
    } cases[] = {{1, "QRCodeFailureLayout"},
                 {-1, "QRCodeFailureLayout"},
                 {4, "QRCodeLoadingLayout"},
                 {0, "QRCodeLayout"}};  // waiting: nothing changes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        window_->SetQRView(1);
        delegate_.ClearCalls();
        QRCodeStatusInfo status;
        status.state = c.state;
        FromWorker(status);
        ASSERT_TRUE(WaitUntil([&] { return View() == c.view; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(View(), c.view);
        if (c.state == 4) {
            // A new code is fetched: the watch starts again, the user is forgotten.
            EXPECT_EQ(delegate_.Calls(), (std::vector<std::string>{"stop", "start:1"}));
            EXPECT_EQ(Heads(), 0);
            EXPECT_EQ(UserName(), QString());
        }
    }
}

TEST_F(QRArea, TheFailureAndBackButtonsFetchANewCode) {
    for (const char* button : {"QRCodeReloadBtn", "QRCodeBackLoadBtn"}) {
        SCOPED_TRACE(button);
        OpenAccountView(false);
        window_->SetQRView(std::string(button) == "QRCodeReloadBtn" ? 4 : 2);
        delegate_.ClearCalls();
        Click(button);
        EXPECT_EQ(View(), "QRCodeLoadingLayout");
        EXPECT_EQ(delegate_.Calls(), (std::vector<std::string>{"stop", "start:1"}));
        window_.reset();
    }
}

TEST_F(QRArea, AFetchFailureShowsTheFailureView) {
    service.Queue("/api/qrlogincontent",
                  classroom::Answer::Json(R"({"status":false,"mes":"服务繁忙"})"));
    OpenAccountView(true);
    ASSERT_TRUE(WaitUntil([&] { return View() == "QRCodeFailureLayout"; }));
    EXPECT_TRUE(Visible("QRCodeReloadBtn"));
}

TEST_F(QRArea, LeavingTheAccountViewStopsTheWatch) {
    OpenAccountView(false);
    EXPECT_TRUE(window_->IsInputMethodOn());
    delegate_.ClearCalls();
    Click("backBtn");
    EXPECT_EQ(delegate_.Calls(), (std::vector<std::string>{"stop"}));
    EXPECT_TRUE(Visible("ShareScreenCodeUI"));
    EXPECT_FALSE(Visible("StartLoginUI"));
    EXPECT_FALSE(window_->IsInputMethodOn());
    EXPECT_EQ(FocusedControl(), QStringLiteral("firstNum"));
}

}  // namespace
}  // namespace logintest
