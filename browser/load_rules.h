// The browser client's pure rules: what a finished load asks of the main
// dialog, the pending-action messages, the title shown, the zoom level.
#pragma once

#include <string>

// The message that re-starts a pending toolbar action once the course page
// has loaded; 0 for the codes that are only cleared (6, 7, 9, and unknown ones).
unsigned PendingActionMessage(int code);

struct LoadEndInput {
    std::string address;          // the frame's address
    int mode = 0;                 // the client's interception mode
    bool courseComplete = false;  // courseid, classid and ctid all set
    std::string courseBeginUrl;
    int pendingAction = 0;
};

struct LoadEndDecision {
    bool showContent = false;     // the activity list loaded with a complete course
    bool consumePending = false;  // the course page loaded: the pending action ends
    unsigned actionMessage = 0;   // posted when consumed; 0: nothing to post
};

LoadEndDecision DecideLoadEnd(const LoadEndInput& input);

// The title handed to the window: empty when it only repeats the address,
// which is how the browser reports a page without a title (in full, or in
// Chromium's form without the scheme).
std::wstring TitleForDisplay(const std::wstring& currentAddress, const std::wstring& title);

// The whole-number zoom level of a zoom value (truncated toward zero).
int ZoomLevelFromZoom(double zoom);
