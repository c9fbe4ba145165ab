#pragma once

namespace ui {

// What the operator sees while the record store waits for a file another
// workstation holds: busyWait() is the store's waiting hook
// (store::setBusyWaitHook; the start-up installs it). Once the wait has
// lasted setBusyWaitDelay() (300 ms), the waiting window Espere shows;
// throughout, every window keeps painting, because the pending events other
// than the operator's input run (timers, painting, posted events). Keys and
// clicks stay queued until the store call returns, so no other action can
// start on the same files in the middle of a unit of work. Espere is hidden
// when the wait ends, unless the operation itself had shown it.
void busyWait(bool waiting);
void setBusyWaitDelay(int milliseconds);

// True while the store waits and the events run.
bool busyWaitInProgress();

} // namespace ui
