/*
 * Implements the calendar dialog, which opens on today's month. A click or activation on a day
 * writes the date into the target box, closes the window and returns focus to that box. newFecha
 * builds the free-standing window without a target. openDatePicker creates, centres and shows a
 * modal picker that deletes itself when closed.
 */
#include "fecha.h"
#include "ui_fecha.h"

#include "common/formats.h"
#include "common/services.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>

namespace utilities {

Calendario::Calendario(const QString &objectName, QLineEdit *target, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::Fecha>()), m_target(target)
{
    m_ui->setupUi(this);
    setObjectName(objectName);
    const QDate today = services::today();
    m_ui->MonthView1->setSelectedDate(today);
    m_ui->MonthView1->setCurrentPage(today.year(), today.month());
    // Both a click and Enter on a day lead to choose; an invalid date is ignored there.
    connect(m_ui->MonthView1, &QCalendarWidget::clicked, this, &Calendario::choose);
    connect(m_ui->MonthView1, &QCalendarWidget::activated, this, &Calendario::choose);
    ui::prepareForm(this);
    ensurePolished();
    layout()->activate();
}

Calendario::~Calendario() = default;

QCalendarWidget *Calendario::MonthView1() const
{
    return m_ui->MonthView1;
}

void Calendario::choose(const QDate &day)
{
    if (!day.isValid())
        return;
    // The target is read into a local guard before close(), so nothing after closing touches the
    // dialog's members. If the box has been destroyed, the guard is null and only the close
    // happens.
    QPointer<QLineEdit> target = m_target;
    if (target)
        target->setText(fmt::formatDate(day));
    close();
    if (target) {
        target->window()->activateWindow();
        ui::focusAndSelect(target);
    }
}

Calendario *newFecha()
{
    return new Calendario(QStringLiteral("Fecha"), nullptr);
}

Calendario *openDatePicker(const QString &objectName, QLineEdit *target)
{
    // Parented to the target's window so it stays over it; with no target it has no parent.
    auto *calendar = new Calendario(objectName, target, target ? target->window() : nullptr);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setWindowModality(Qt::ApplicationModal);
    calendar->adjustSize();
    // adjustSize runs first so the frame has its final size before it is centred on the primary
    // screen's free area. With no primary screen the position is left to the system.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = calendar->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        calendar->move(frame.topLeft());
    }
    calendar->show();
    return calendar;
}

} // namespace utilities
