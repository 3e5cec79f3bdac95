// The bench's baseline for a window: a bare Qt Widgets window with a Chinese
// label, nothing else. It runs until it is ended.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("登录窗口"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("请输入投屏码登录课堂"), &window));
    window.resize(400, 300);
    window.show();
    return application.exec();
}
