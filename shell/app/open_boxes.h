// The boxes on screen when the updater asks the program to close: the
// program ends without waiting for the teacher's answer.
#pragma once

// Every box on screen (hint boxes and message boxes alike) ends as its cancel
// would, and every hint box that would still come answers so at once, until
// AllowBoxesAgain(). UI thread only.
void EndOpenBoxes();
void AllowBoxesAgain();
