#include "updater/qt_ask.h"

namespace bd::updater {
namespace {

bd::sys::MessageBoxSpec Spec(const std::u16string& text) {
    bd::sys::MessageBoxSpec spec;
    spec.caption = QString::fromStdU16String(kCaption);
    spec.text = QString::fromStdU16String(text);
    return spec;
}

}  // namespace

void QtAsk::Inform(const std::u16string& text) {
    host_.Show(Spec(text));
}

bool QtAsk::AskYesNo(const std::u16string& text) {
    auto spec = Spec(text);
    spec.acceptLabel = QStringLiteral("是");
    spec.acceptRole = QMessageBox::YesRole;
    spec.rejectLabel = QStringLiteral("否");
    spec.rejectRole = QMessageBox::NoRole;
    return host_.Show(spec);
}

bool QtAsk::AskOkCancel(const std::u16string& text, const std::u16string& okLabel) {
    auto spec = Spec(text);
    spec.acceptLabel = QString::fromStdU16String(okLabel);
    spec.rejectLabel = QStringLiteral("取消");
    return host_.Show(spec);
}

}  // namespace bd::updater
