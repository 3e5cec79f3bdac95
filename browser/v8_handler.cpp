#include "browser/v8_handler.h"

#include <QJsonValue>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"

const char* const kCefExtensionSource = R"JS(
if (typeof window.cef !== 'object' || window.cef === null) { window.cef = {}; }
(function () {
  var cef = window.cef;
  cef.fullScreen = function (val) { native('fullScreen', [val]); };
  cef.closeScreen = function () { native('closeScreen', []); };
  cef.showMainUI = function (strCourseId, strClassId) {
    native('showMainUI', [strCourseId, strClassId]);
  };
})();
)JS";

namespace {

// A script number that is a 32-bit integer, as the script engine's IsInt tells.
std::optional<int> AsInt(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

std::optional<std::wstring> AsText(const QJsonValue& value) {
    if (auto number = AsInt(value)) {
        return std::to_wstring(*number);
    }
    if (value.isString()) {
        return Utf8ToWide(value.toString().toStdString());
    }
    return std::nullopt;
}

}  // namespace

bool CMyV8Hander::Execute(const QString& name, const QJsonArray& arguments) {
    bd::sys::DebugOutput(name.toStdString());
    if (name == QLatin1String("fullScreen")) {
        if (arguments.size() != 1) {
            return true;
        }
        std::optional<int> value = AsInt(arguments[0]);
        if (!value && arguments[0].isString()) {
            value = arguments[0].toString() == QLatin1String("0") ? 0 : 1;
        }
        if (value && delegate) {
            delegate->fullScreen(*value);
        }
        return true;
    }
    if (name == QLatin1String("closeScreen")) {
        if (delegate) {
            delegate->closeScreen();
        }
        return true;
    }
    if (name == QLatin1String("showMainUI")) {
        if (arguments.size() != 2) {
            return true;
        }
        auto course = AsText(arguments[0]);
        auto klass = AsText(arguments[1]);
        if (course && klass && !course->empty() && !klass->empty() && delegate) {
            delegate->showMainUI(*course, *klass);
        }
        return true;
    }
    return false;
}
