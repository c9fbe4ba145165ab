#include "application.h"

#include "busy_wait.h"
#include "common/services.h"

#include <QDebug>
#include <exception>

namespace ui {

namespace {
bool g_reporting = false;
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        // StoreError carries its Spanish message, naming the file, in what().
        reportFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        reportFailure(QStringLiteral("Se produjo un error inesperado."));
    }
    return false;
}

void reportFailure(const QString &text)
{
    // While the store waits for another workstation, events run inside the
    // waiting call: a message box there would take the operator's input.
    if (g_reporting || busyWaitInProgress()) {
        qWarning().noquote() << "Error:" << text;
        return;
    }
    g_reporting = true;
    try {
        services::critical(QStringLiteral("Error"), text);
    } catch (...) {
        qWarning().noquote() << "Error:" << text;
    }
    g_reporting = false;
}

} // namespace ui
