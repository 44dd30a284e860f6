#pragma once

namespace startup {

// The splash form frmSplash, shown while the program attaches to the host.
// Shows it modeless and paints it at once, before the host is contacted.
void showSplash();
// Closes and deletes it; nothing happens when it is not shown.
void unloadSplash();
// Whether it is shown (for tests).
bool splashShown();

} // namespace startup
