#include "busy_wait.h"

#include "espere.h"
#include "store/record_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace ui {

namespace {

struct WaitState {
    int showAfterMs = 300;
    bool waiting = false;
    bool shownHere = false;  // Espere was shown for this wait
    bool inEvents = false;   // the events are running now
    QElapsedTimer since;
};

WaitState &state()
{
    static WaitState s;
    return s;
}

void onBusyWait(bool waiting)
{
    WaitState &s = state();
    // Events run here may reach another store call that waits in turn: that
    // inner wait begins and ends inside this one, and only sleeps.
    if (s.inEvents || !QCoreApplication::instance())
        return;
    if (!waiting) {
        if (s.shownHere)
            Espere::hide();
        s = WaitState{s.showAfterMs, false, false, false, {}};
        return;
    }
    if (!s.waiting) {
        s.waiting = true;
        s.since.start();
    }
    struct Running {
        bool &flag;
        explicit Running(bool &f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(s.inEvents);
    if (!Espere::isShown() && s.since.elapsed() >= s.showAfterMs) {
        s.shownHere = true;
        Espere::show();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void installBusyWaitWindow(int showAfterMs)
{
    state().showAfterMs = showAfterMs;
    store::setBusyWaitHook(&onBusyWait);
}

bool busyWaitInProgress()
{
    return state().waiting;
}

} // namespace ui
