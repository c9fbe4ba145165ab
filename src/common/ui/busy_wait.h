#pragma once

namespace ui {

// What the operator sees while the record store waits for a file another
// workstation holds: once the wait has lasted `showAfterMs`, the waiting
// window Espere; throughout, every window keeps painting, because the
// pending events other than the operator's input run (timers, painting,
// posted events). Keys and clicks stay queued until the store call returns,
// so no other action can start on the same files in the middle of a unit of
// work. Espere is hidden when the wait ends, unless it was already shown by
// the operation itself. Installed by the application object.
void installBusyWaitWindow(int showAfterMs = 300);

// True while the store waits and the events run.
bool busyWaitInProgress();

} // namespace ui
