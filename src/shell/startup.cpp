/*
 * Runs the start-up as queued steps on the event loop. runProgram queues begin(), which opens the
 * login window. The login's finished signal calls loginFinished, which either ends with code 0 or
 * builds, registers and shows the main window. Every ending goes through ended(), which is queued
 * to QCoreApplication::exit, so exec() returns that code.
 */
#include "startup.h"

#include "common/services.h"
#include "common/ui/busy_wait.h"
#include "login.h"
#include "main_window.h"
#include "store/record_store.h"
#include "window_registry.h"

#include <QApplication>

namespace shell {

Startup::Startup(QObject *parent) : QObject(parent) {}

// Both windows delete themselves on close and the QPointer members become null then, so these
// deletes reach only windows still open when the start-up object goes away.
Startup::~Startup()
{
    delete m_main;
    delete m_login;
}

Login *Startup::login() const
{
    return m_login;
}

Principal *Startup::mainWindow() const
{
    return m_main;
}

void Startup::begin()
{
    try {
        m_login = new Login;
    } catch (const store::StoreError &e) {
        fail(e.message());
        return;
    }
    m_login->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_login, &QDialog::finished, this, &Startup::loginFinished);
    m_login->show();
    m_login->activateWindow();
}

void Startup::loginFinished()
{
    // A login window already gone counts as a login that did not succeed.
    const bool succeeded = m_login && m_login->LoginSucceeded();
    if (!succeeded) {
        emit ended(0);
        return;
    }
    try {
        m_main = new Principal;
    } catch (const store::StoreError &e) {
        fail(e.message());
        return;
    }
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_main, &Principal::programEndRequested, this, [this] { emit ended(0); });
    registerWindows(*m_main);
    m_main->show();
    m_main->activateWindow();
}

void Startup::fail(const QString &text)
{
    services::critical(QStringLiteral("Error"), text);
    emit ended(1);
}

int runProgram()
{
    // Quitting is left to ended(): no window is open between the login closing and the main window
    // showing, and the application must not quit then.
    QApplication::setQuitOnLastWindowClosed(false);
    store::setBusyWaitHook(&ui::busyWait);
    Startup startup;
    QObject::connect(&startup, &Startup::ended, qApp, &QCoreApplication::exit, Qt::QueuedConnection);
    // Queued so that begin() runs inside exec(), where an ended() emitted by it reaches exit() on
    // a running loop.
    QMetaObject::invokeMethod(&startup, &Startup::begin, Qt::QueuedConnection);
    return QApplication::exec();
}

} // namespace shell
