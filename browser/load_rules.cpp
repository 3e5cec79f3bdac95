#include "browser/load_rules.h"

#include <cmath>

#include "browser/course_url.h"
#include "common/app_messages.h"

unsigned PendingActionMessage(int code) {
    switch (code) {
        case 1:
            return WM_ACTION_PPT;
        case 2:
            return WM_ACTION_MORE;
        case 5:
            return WM_ACTION_SIGN;
        case 8:
            return WM_ACTION_VOTE;
        default:
            return 0;
    }
}

LoadEndDecision DecideLoadEnd(const LoadEndInput& input) {
    LoadEndDecision decision;
    decision.showContent = input.address.find(kActivityListMarker) != std::string::npos &&
                           input.courseComplete && input.mode == 1;
    if (input.pendingAction > 0 && input.address.find(input.courseBeginUrl) != std::string::npos) {
        decision.consumePending = true;
        decision.actionMessage = PendingActionMessage(input.pendingAction);
    }
    return decision;
}

std::wstring TitleForDisplay(const std::wstring& currentAddress, const std::wstring& title) {
    if (currentAddress.empty() || title.empty()) {
        return title;
    }
    if (title == currentAddress) {
        return {};
    }
    // Chromium names an untitled page by its address without the scheme.
    const size_t scheme = currentAddress.find(L"://");
    if (scheme != std::wstring::npos && title == currentAddress.substr(scheme + 3)) {
        return {};
    }
    return title;
}

int ZoomLevelFromZoom(double zoom) {
    return static_cast<int>(std::trunc(zoom));
}
