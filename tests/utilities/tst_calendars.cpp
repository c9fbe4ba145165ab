/*
 * Tests the Calendario date picker through its embedded QCalendarWidget, with today fixed through
 * services::setToday so the shown month and the written date are known. Each test builds a picker
 * in one of three ways: directly, through utilities::openDatePicker with a target QLineEdit, or
 * through utilities::newFecha. It then drives the picker with real mouse clicks or key presses on
 * the calendar's internal table view. Each test checks the text written into the box, where focus
 * goes and whether the picker closes. cleanup sets today back to a null date after every test
 * function.
 */
#include "common/services.h"
#include "utilities/fecha.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

using utilities::Calendario;

namespace {

// Clicks the cell of day 15 of the month shown (a day that only the shown
// month has on the page).
void clickDay15(QCalendarWidget *calendar)
{
    // Qt gives the calendar's day grid this object name; reaching it is the only way to click a
    // single day cell.
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    QAbstractItemModel *model = view->model();
    // Walks the cells row by row and clicks the centre of the first one that reads 15, in viewport
    // coordinates, because an item view takes its mouse events on its viewport.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            if (index.data().toString() == QStringLiteral("15")) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                return;
            }
        }
    // Reached only when no cell reads 15; QFAIL, like the QVERIFY above, returns from this helper
    // alone, so the calling test goes on after the failure is recorded.
    QFAIL("day 15 not shown");
}

} // namespace

class TestCalendars : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void opensOnToday_data();
    void opensOnToday();
    void dayClickWritesTheDateIntoTheBox_data();
    void dayClickWritesTheDateIntoTheBox();
    void enterOnTheSelectedDayChoosesIt();
    void freeStandingCalendarClosesOnAClick();
};

void TestCalendars::cleanup()
{
    services::setToday(QDate());
}

void TestCalendars::opensOnToday_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Fecha") << "Fecha";
    QTest::newRow("FechRang1") << "FechRang1";
    QTest::newRow("FechRang2") << "FechRang2";
}

void TestCalendars::opensOnToday()
{
    QFETCH(QString, name);
    services::setToday(QDate(2027, 1, 31));
    QLineEdit box;
    // Only the Fecha case is built without a box; the two FechRang names get the line edit.
    Calendario calendar(name, name == QStringLiteral("Fecha") ? nullptr : &box);
    QCOMPARE(calendar.objectName(), name);
    QCOMPARE(calendar.windowTitle(), QStringLiteral("Calendario"));
    // The fixed day, 31 January 2027, must be the selected date, and its month and year must be
    // the page shown.
    QCOMPARE(calendar.MonthView1()->selectedDate(), QDate(2027, 1, 31));
    QCOMPARE(calendar.MonthView1()->monthShown(), 1);
    QCOMPARE(calendar.MonthView1()->yearShown(), 2027);
    QVERIFY(!(calendar.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(calendar.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void TestCalendars::dayClickWritesTheDateIntoTheBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("first date") << "FechRang1";
    QTest::newRow("last date") << "FechRang2";
}

void TestCalendars::dayClickWritesTheDateIntoTheBox()
{
    QFETCH(QString, name);
    services::setToday(QDate(2026, 3, 3));
    QWidget statement;
    auto *layout = new QVBoxLayout(&statement);
    auto *other = new QLineEdit(&statement);
    // The box starts with text, so the exact compare below shows the chosen date replaces it
    // rather than being added to it.
    auto *box = new QLineEdit(QStringLiteral("algo escrito"), &statement);
    layout->addWidget(other);
    layout->addWidget(box);
    statement.show();
    QApplication::setActiveWindow(&statement);
    // Focus starts on the other field, so the box having focus later shows that the picker moved
    // it there.
    other->setFocus();

    // QPointer turns null once the picker is deleted, which is how its closing is seen below.
    QPointer<Calendario> calendar = utilities::openDatePicker(name, box);
    QVERIFY(calendar->isVisible());
    QVERIFY(calendar->isModal());
    clickDay15(calendar->MonthView1());

    // Today is 3 March 2026, so the page shows March, and day 15 is written as day/month/year with
    // two-digit day and month.
    QCOMPARE(box->text(), QStringLiteral("15/03/2026"));
    // QTRY_ keeps processing events until the condition holds or times out, so a deletion done
    // later from the event loop is still seen.
    QTRY_VERIFY(!calendar);   // closed and deleted
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), QStringLiteral("15/03/2026"));
}

void TestCalendars::enterOnTheSelectedDayChoosesIt()
{
    services::setToday(QDate(2026, 3, 3));
    QLineEdit box;
    QPointer<Calendario> calendar = utilities::openDatePicker(QStringLiteral("FechRang2"), &box);
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    view->setFocus();
    // The arrow moves the selection from today, the 3rd, to the 4th; Return then picks it without
    // any click.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(box.text(), QStringLiteral("04/03/2026"));
    QTRY_VERIFY(!calendar);
}

void TestCalendars::freeStandingCalendarClosesOnAClick()
{
    services::setToday(QDate(2026, 3, 3));
    std::unique_ptr<Calendario> fecha(utilities::newFecha());
    fecha->show();
    QVERIFY(QTest::qWaitForWindowExposed(fecha.get()));
    clickDay15(fecha->MonthView1());
    // Without a box the picker still hides on a day click; only visibility is checked, since the
    // unique_ptr keeps ownership.
    QVERIFY(!fecha->isVisible());
}

QTEST_MAIN(TestCalendars)
#include "tst_calendars.moc"
