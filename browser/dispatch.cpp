#include "browser/dispatch.h"

#include <array>

#include "common/process_objects.h"

namespace {

// Ids 1 to 7.
const std::array<const wchar_t*, 7> kNames = {
    DispatchNames::kIsOurCustomBrowser, DispatchNames::kClose,
    DispatchNames::kCustomFunction,     DispatchNames::kCustomFunctionWithParams,
    DispatchNames::kCustomFunctionAdd,  DispatchNames::kShowModalDialog,
    DispatchNames::kShowModelessDialog};

void AnswerTrue(std::optional<bool>* result) {
    if (result) {
        *result = true;
    }
}

}  // namespace

CImpIDispatch::CImpIDispatch(std::function<void(int)> endMainDialog)
    : endMainDialog_(std::move(endMainDialog)) {}

CImpIDispatch::Result CImpIDispatch::QueryInterface(Interface id, CImpIDispatch** object) {
    if (id == Interface::Unknown || id == Interface::Dispatch) {
        *object = this;
        AddRef();
        return kOk;
    }
    *object = nullptr;
    return kNoInterface;
}

CImpIDispatch::Result CImpIDispatch::GetIDsOfNames(const std::vector<std::wstring>& names,
                                                   std::vector<long>& ids) const {
    ids.assign(names.empty() ? 1 : names.size(), kUnknownId);
    if (names.empty()) {
        return kUnknownName;
    }
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (names.front() == kNames[i]) {
            ids[0] = static_cast<long>(i + 1);
            return kOk;
        }
    }
    return kUnknownName;
}

CImpIDispatch::Result CImpIDispatch::Invoke(long dispatchId, unsigned flags,
                                            std::optional<bool>* result) {
    if (dispatchId < 1 || dispatchId > 7) {
        return kOk;
    }
    if (flags & kPropertyGet) {
        AnswerTrue(result);
    }
    if (dispatchId == 1 && (flags & kMethod)) {
        AnswerTrue(result);
    }
    if (dispatchId == 2 && (flags & kMethod) && endMainDialog_) {
        endMainDialog_(0);
    }
    return kOk;
}
