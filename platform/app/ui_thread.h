// The UI thread: the thread of the application object, where every window
// lives. False when there is no application object.
#pragma once

namespace bd::app {

bool OnUiThread();

}  // namespace bd::app
