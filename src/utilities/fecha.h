#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <memory>

class QCalendarWidget;
class QLineEdit;

namespace Ui {
class Fecha;
}

namespace utilities {

// The calendar windows "Calendario": a month calendar (MonthView1) showing
// today's date when the window opens, fixed in size, without minimise and
// maximise buttons. One design, three windows:
//
//   Fecha      the free-standing calendar of the main window; a day chosen
//              closes it
//   FechRang1  the statement's first date: a day chosen goes into its box
//   FechRang2  the statement's last date, the same
//
// A day is chosen by a click, or by Enter on the selected day.
class Calendario : public QDialog {
    Q_OBJECT
public:
    // `target`: the box a chosen day is written into (dd/mm/yyyy), which
    // then gets the focus with its text selected; nullptr for Fecha.
    Calendario(const QString &objectName, QLineEdit *target, QWidget *parent = nullptr);
    ~Calendario() override;

    QCalendarWidget *MonthView1() const;

    // What a click on `day` does: the date into the target box, then the
    // window closes.
    void choose(const QDate &day);

private:
    std::unique_ptr<Ui::Fecha> m_ui;
    QPointer<QLineEdit> m_target;
};

// The free-standing calendar Fecha (not shown yet; the main window places
// and shows it).
Calendario *newFecha();

// Opens FechRang1 or FechRang2 (`objectName`) modally, centred on the
// screen, for the box `target`; deleted when it closes.
Calendario *openDatePicker(const QString &objectName, QLineEdit *target);

} // namespace utilities
