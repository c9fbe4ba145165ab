#include "busy_wait.h"

#include "espere.h"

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

} // namespace

void busyWait(bool waiting)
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

void setBusyWaitDelay(int milliseconds)
{
    state().showAfterMs = milliseconds;
}

bool busyWaitInProgress()
{
    return state().waiting;
}

} // namespace ui
