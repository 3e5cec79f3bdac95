// Keeps the session's screen saver and sleep away while a lesson may run, in
// place of the thread execution state: an inhibition of the desktop's screen
// saver service, held until it is let go. Without such a service nothing
// happens.
#pragma once

// true: inhibit (once); false: let go of the inhibition.
void KeepSystemAwake(bool awake);
