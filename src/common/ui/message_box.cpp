/*
 * Shows the program's messages as modal Qt message boxes. show() maps the service's icon to a
 * QMessageBox icon and parents the box to the active window. It returns Ok for a plain notice and
 * Yes or No for a question. installDefaultServices() registers a factory that makes one of these
 * services on demand.
 */
#include "message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {
QMessageBox::Icon toBoxIcon(services::Icon icon)
{
    switch (icon) {
    case services::Icon::Information: return QMessageBox::Information;
    case services::Icon::Exclamation: return QMessageBox::Warning;
    case services::Icon::Critical: return QMessageBox::Critical;
    case services::Icon::Question: return QMessageBox::Question;
    // None leaves the switch and gets the box without an icon.
    case services::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

services::Answer MessageBoxService::show(const services::Message &message)
{
    QMessageBox box(toBoxIcon(message.icon), message.title, message.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Plain text, so a message containing '<' or '&' is shown literally instead of being read as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    if (!message.yesNo) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return services::Answer::Ok;
    }
    QPushButton *yes = box.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    // Every question of the program deletes, discards or repeats something:
    // Enter and Escape answer No, only an explicit Yes goes ahead.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Closing the box any other way than with Yes counts as No.
    return box.clickedButton() == yes ? services::Answer::Yes : services::Answer::No;
}

void installDefaultServices()
{
    services::setDefaultMessageFactory([] { return std::make_shared<MessageBoxService>(); });
}

} // namespace ui
