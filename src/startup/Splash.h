#pragma once

namespace startup {

class frmSplash;

// The splash form frmSplash, shown while the program attaches to the host.
// Shows it modeless and paints it at once, before the host is contacted.
void showSplash();
// Closes and deletes it; nothing happens when it is not shown.
void unloadSplash();

} // namespace startup
