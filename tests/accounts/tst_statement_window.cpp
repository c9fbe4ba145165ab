/*
 * Drives the RangoClienteCtaCte window through its widgets and its Consultar and Grabar methods,
 * against a fixture folder made the current database folder. init fixes today at 2 April 2026,
 * sets the pause scale to zero and puts a fake in place of the message service. The fake records
 * each message and hands out queued answers. init then seeds customer 0001 with balance 200,
 * article A1 at 15 and three lines around March, and shows the window. Widgets are found by object
 * name, so renaming them in the form breaks these tests. cleanup tears things down in reverse
 * order and restores the global services.
 */
#include "accounts/rango_cliente_cta_cte.h"
#include "common/forms/record_picker.h"
#include "common/services.h"
#include "common/ui/espere.h"
#include "fake_messages.h"
#include "statement_fixture.h"
#include "utilities/fecha.h"
#include "utilities/reports/report_preview.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using accounts::RangoClienteCtaCte;
namespace files = store::files;

class TestStatementWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensEmptyWithToday();
    void lookupShowsTheCustomerOrClears();
    void enterMovesAlongTheFields();
    void consultarWithoutCodeChangesNothing();
    void badRangeIsRefusedByBothButtons_data();
    void badRangeIsRefusedByBothButtons();
    void consultarRepricesAndShowsTheListing();
    void grabarPaysAndClearsWithoutAMessage();
    void grabarRefusesAnUnknownCustomer();
    void grabarAsksBeforePayingTheSameRangeAgain();
    void escapeOpensTheCustomerPicker();
    void dateButtonsOpenTheirCalendars();

private:
    // Text1 is the code, Text2 the name, Text3 the tax number, Text4 and Text5 the range ends, and
    // Text17 today's date.
    QLineEdit *box(int n) const { return m_window->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(n)); }
    QPushButton *button(const char *name) const
    {
        return m_window->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    FakeMessages &msgs() const { return *m_messages->fake; }
    QComboBox *combo() const { return m_window->findChild<QComboBox *>(QStringLiteral("Combo1")); }
    // Return in the code box runs the lookup; focus is moved there first, as a user would.
    void lookUp(const QString &code)
    {
        box(1)->setFocus();
        box(1)->setText(code);
        QTest::keyClick(box(1), Qt::Key_Return);
    }
    // The text is set directly, so no Return-driven moves or checks run while filling.
    void fillRange(const QString &first, const QString &last)
    {
        box(4)->setText(first);
        box(5)->setText(last);
    }
    QStringList stored(const QString &file, const QString &table, const QString &field) const
    {
        return m_f->column(file, table, field);
    }

    std::unique_ptr<StatementFixture> m_f;
    std::unique_ptr<MessagesGuard> m_messages;
    std::unique_ptr<RangoClienteCtaCte> m_window;
};

void TestStatementWindow::init()
{
    m_f = std::make_unique<StatementFixture>();
    // The window opens its files from the current folder, so this must come before the window is
    // built.
    store::DatabaseFolder::setCurrent(m_f->temp.path);
    // A fixed today lets Text17 and the calendars be compared with a known date.
    services::setToday(QDate(2026, 4, 2));
    services::setPauseScale(0);
    m_messages = std::make_unique<MessagesGuard>();
    m_f->customer(QStringLiteral("0001"), QStringLiteral("GOMEZ JUAN"), QStringLiteral("200"));
    m_f->article(QStringLiteral("A1"), QStringLiteral("15"));
    using L = StatementFixture::Line;
    // Charged 2×10=20 while A1 now costs 15, so re-pricing turns it into 30.
    m_f->line(L{"000001", "0001", "A1", "2", "10", "20", "01/03/2026"});
    m_f->line(L{"000002", "0001", "X", "1", "30", "30", "31/03/2026"});
    // Dated one day past March, so only a range reaching 01/04 lists it.
    m_f->line(L{"000003", "0001", "X", "1", "99", "99", "01/04/2026"});
    m_window = std::make_unique<RangoClienteCtaCte>();
    m_window->show();
    // Made active so focus changes and key clicks reach its widgets.
    QApplication::setActiveWindow(m_window.get());
}

void TestStatementWindow::cleanup()
{
    // The window goes first, then the other top-level windows it opened (pickers, calendars,
    // previews) by deferred delete. Those deletes are carried out at once, before the messages and
    // services they may use are reset.
    m_window.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() != QStringLiteral("Espere"))
            w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    services::setToday(QDate());
    services::setPauseScale(1);
    store::DatabaseFolder::setCurrent(QString());
    // The fixture goes last, after everything that used its folder.
    m_f.reset();
}

void TestStatementWindow::opensEmptyWithToday()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Clientes"));
    QCOMPARE(box(17)->text(), QStringLiteral("02/04/2026"));
    // Today's date is shown only; it can be neither edited nor focused.
    QVERIFY(!box(17)->isEnabled());
    QVERIFY(box(17)->isReadOnly());
    for (int n = 1; n <= 5; ++n)
        QVERIFY(box(n)->text().isEmpty());
    QCOMPARE(button("cmdAgregar")->text(), QStringLiteral("&Consultar"));
    QCOMPARE(button("Command3")->text(), QStringLiteral("&Grabar"));
    QCOMPARE(button("cmdCerrar")->text(), QStringLiteral("Cerra&r"));
}

// A found code fills the name, tax number and VAT kind, then moves focus to the name with its text
// selected.
void TestStatementWindow::lookupShowsTheCustomerOrClears()
{
    box(1)->setFocus();
    QTest::keyClicks(box(1), QStringLiteral("0001"));
    QTest::keyClick(box(1), Qt::Key_Return);
    QCOMPARE(box(2)->text(), QStringLiteral("GOMEZ JUAN"));
    QCOMPARE(box(3)->text(), QStringLiteral("20-17345678-4"));
    QCOMPARE(combo()->currentText(), QStringLiteral("CONS. FINAL"));
    QVERIFY(box(2)->hasFocus());
    QCOMPARE(box(2)->selectedText(), QStringLiteral("GOMEZ JUAN"));
    QVERIFY(msgs().shown.isEmpty());

    box(4)->setText(QStringLiteral("01/03/2026"));
    // An unknown code shows a message with an Information icon, though it is titled Error. It
    // clears boxes 1–5, including the range typed into box 4, and empties the combo.
    lookUp(QStringLiteral("0077"));
    QCOMPARE(msgs().shown.size(), 1);
    QCOMPARE(msgs().shown[0].title, QStringLiteral("Error"));
    QCOMPARE(msgs().shown[0].text, QStringLiteral("Cliente no encontrado en la Base de Datos"));
    QCOMPARE(msgs().shown[0].icon, services::Icon::Information);
    for (int n = 1; n <= 5; ++n)
        QVERIFY(box(n)->text().isEmpty());
    QVERIFY(combo()->currentText().isEmpty());

    // Letters typed in the code become upper case; an empty code does nothing.
    box(1)->clear();
    QTest::keyClicks(box(1), QStringLiteral("ab"));
    QCOMPARE(box(1)->text(), QStringLiteral("AB"));
    box(1)->clear();
    QTest::keyClick(box(1), Qt::Key_Return);
    // The count stays at one: Return on an empty code shows nothing.
    QCOMPARE(msgs().shown.size(), 1);
}

// Return moves on from code to name, tax number (selected), combo, first date, last date and
// finally the Consultar button.
void TestStatementWindow::enterMovesAlongTheFields()
{
    lookUp(QStringLiteral("0001"));
    QVERIFY(box(2)->hasFocus());
    QTest::keyClick(box(2), Qt::Key_Return);
    QVERIFY(box(3)->hasFocus());
    QCOMPARE(box(3)->selectedText(), box(3)->text());
    QTest::keyClick(box(3), Qt::Key_Return);
    QVERIFY(combo()->hasFocus());
    QTest::keyClick(combo()->lineEdit(), Qt::Key_Return);
    QVERIFY(box(4)->hasFocus());
    QTest::keyClick(box(4), Qt::Key_Return);
    QVERIFY(box(5)->hasFocus());
    QTest::keyClick(box(5), Qt::Key_Return);
    QVERIFY(button("cmdAgregar")->hasFocus());
}

void TestStatementWindow::consultarWithoutCodeChangesNothing()
{
    fillRange(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
    QVERIFY(!m_window->Consultar());
    QCOMPARE(msgs().shown.size(), 1);
    QCOMPARE(msgs().shown[0].title, QStringLiteral("Error"));
    QCOMPARE(msgs().shown[0].text, QStringLiteral("Ingrese el Codigo del Cliente"));
    QCOMPARE(msgs().shown[0].icon, services::Icon::Critical);
    // Nothing was re-priced: the A1 line still holds its old price 10.
    QCOMPARE(stored(files::CtasCtes, "CtasCtes1", "pr1_art"), QStringList({"10", "30", "99"}));
    // The one Consultas record is left with its empty code.
    QCOMPARE(stored(files::CtasCtes, "Consultas", "cod_cli"), QStringList({""}));
    QVERIFY(!m_window->listing());
}

void TestStatementWindow::badRangeIsRefusedByBothButtons_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("empty first") << "" << "31/03/2026";
    QTest::newRow("empty last") << "01/03/2026" << "";
    QTest::newRow("not a date") << "32/03/2026" << "31/03/2026";
    QTest::newRow("reversed") << "31/03/2026" << "01/03/2026";
}

void TestStatementWindow::badRangeIsRefusedByBothButtons()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    // The customer is looked up first, so only the range is at fault.
    lookUp(QStringLiteral("0001"));
    fillRange(first, last);
    QVERIFY(!m_window->Consultar());
    QVERIFY(!m_window->Grabar());
    // One message from each button, both Critical and naming a Fecha; nothing is re-priced, paid
    // or listed.
    QCOMPARE(msgs().shown.size(), 2);
    for (const services::Message &m : std::as_const(msgs().shown)) {
        QCOMPARE(m.title, QStringLiteral("Error"));
        QCOMPARE(m.icon, services::Icon::Critical);
        QVERIFY(m.text.contains(QStringLiteral("Fecha")));
    }
    QCOMPARE(stored(files::CtasCtes, "CtasCtes1", "pr1_art"), QStringList({"10", "30", "99"}));
    QVERIFY(stored(files::Pagos, "Pagos", "total").isEmpty());
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("SALDO")), QStringLiteral("200"));
    QVERIFY(!m_window->listing());
    // The window keeps what was typed.
    QCOMPARE(box(2)->text(), QStringLiteral("GOMEZ JUAN"));
}

void TestStatementWindow::consultarRepricesAndShowsTheListing()
{
    lookUp(QStringLiteral("0001"));
    fillRange(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
    QVERIFY(m_window->Consultar());
    QVERIFY(msgs().shown.isEmpty());
    QVERIFY(!ui::Espere::isShown());
    // Only the A1 line changes, 2×15=30; the other two lines already match their stored price.
    QCOMPARE(stored(files::CtasCtes, "CtasCtes1", "pr2_art"), QStringList({"30", "30", "99"}));

    QPointer<reports::ListingPreview> first = m_window->listing();
    QVERIFY(first);
    QCOMPARE(first->objectName(), QStringLiteral("ListadoRemitos"));
    QVERIFY(first->isVisible());
    // Two rows, 01/03 and 31/03, since the 01/04 line lies outside; 30+30 gives 60,00.
    QCOMPARE(first->data().rows.size(), 2);
    QCOMPARE(first->data().total, QStringLiteral("60,00"));
    QCOMPARE(first->pageCount(), 1);
    // The fields stay for "&Grabar".
    QCOMPARE(box(1)->text(), QStringLiteral("0001"));
    QCOMPARE(box(5)->text(), QStringLiteral("31/03/2026"));

    // Asked again, the listing is built afresh and the old one closed.
    fillRange(QStringLiteral("01/03/2026"), QStringLiteral("01/04/2026"));
    QVERIFY(m_window->Consultar());
    // The old preview is removed by deferred delete, so the events are flushed before the QPointer
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QCOMPARE(m_window->listing()->data().rows.size(), 3);
}

void TestStatementWindow::grabarPaysAndClearsWithoutAMessage()
{
    lookUp(QStringLiteral("0001"));
    fillRange(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
    // Grabar without a prior Consultar uses the stored totals as they stand.
    QVERIFY(m_window->Grabar());
    QVERIFY(msgs().shown.isEmpty());
    // The stored line totals, not re-priced: 20 + 30.
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("SALDO")), QStringLiteral("150"));
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("ULT_PAGO")), QStringLiteral("31/03/2026"));
    QCOMPARE(stored(files::Pagos, "Pagos", "total"), QStringList({"50"}));
    QCOMPARE(stored(files::Pagos, "Pagos", "des_cli || '|' || tipo_iva"), QStringList({"GOMEZ JUAN|CONS. FINAL"}));
    for (int n = 1; n <= 5; ++n)
        QVERIFY(box(n)->text().isEmpty());
    QVERIFY(!ui::Espere::isShown());
}

void TestStatementWindow::grabarRefusesAnUnknownCustomer()
{
    fillRange(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
    // With an empty code Grabar stops before any lookup.
    QVERIFY(!m_window->Grabar());
    QCOMPARE(msgs().shown.last().text, QStringLiteral("Ingrese el Codigo del Cliente"));
    box(1)->setText(QStringLiteral("0077"));
    // With a code but no such customer, the not-found message comes instead, and the code stays in
    // box 1.
    QVERIFY(!m_window->Grabar());
    QCOMPARE(msgs().shown.last().text, QStringLiteral("Cliente no encontrado en la Base de Datos"));
    QVERIFY(stored(files::Pagos, "Pagos", "total").isEmpty());
    QCOMPARE(box(1)->text(), QStringLiteral("0077"));
}

void TestStatementWindow::grabarAsksBeforePayingTheSameRangeAgain()
{
    const auto payAgain = [this] {
        lookUp(QStringLiteral("0001"));
        fillRange(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
        return m_window->Grabar();
    };
    QVERIFY(payAgain());
    QVERIFY(msgs().shown.isEmpty());

    // No: nothing more is paid and the window keeps its fields.
    QVERIFY(!payAgain());
    QCOMPARE(msgs().shown.size(), 1);
    QVERIFY(msgs().shown[0].yesNo);
    QVERIFY(msgs().shown[0].text.contains(QStringLiteral("31/03/2026")));
    QCOMPARE(stored(files::Pagos, "Pagos", "total"), QStringList({"50"}));
    QCOMPARE(box(2)->text(), QStringLiteral("GOMEZ JUAN"));

    // Yes: paid a second time.
    msgs().answers << services::Answer::Yes;
    // A queued Yes pays again: 150 − 50 = 100.
    QVERIFY(payAgain());
    QCOMPARE(stored(files::Pagos, "Pagos", "total"), QStringList({"50", "50"}));
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("SALDO")), QStringLiteral("100"));
}

void TestStatementWindow::escapeOpensTheCustomerPicker()
{
    box(1)->setFocus();
    QTest::keyClick(box(1), Qt::Key_Escape);
    auto *picker = m_window->findChild<forms::RecordPicker *>(QStringLiteral("ConsListaClienteC"));
    QVERIFY(picker);
    // The picker may only become visible once events are processed, so the check waits for it.
    QTRY_VERIFY(picker->isVisible());
    picker->close();
}

void TestStatementWindow::dateButtonsOpenTheirCalendars()
{
    // Each button's number pairs with the box it fills, and the test chooses that day of March.
    // Command1 gives 04/03/2026 in box 4, and Command2 gives 05/03/2026 in box 5.
    const std::pair<const char *, int> buttons[] = {{"Command1", 4}, {"Command2", 5}};
    for (const auto &[name, target] : buttons) {
        const QString calendarName = QString::fromLatin1(name) == QStringLiteral("Command1")
                                         ? QStringLiteral("FechRang1")
                                         : QStringLiteral("FechRang2");
        button(name)->click();
        auto *calendar = m_window->findChild<utilities::Calendario *>(calendarName);
        QVERIFY(calendar);
        // The calendar opens on the fixed today, not on the box's text.
        QCOMPARE(calendar->MonthView1()->selectedDate(), QDate(2026, 4, 2));
        calendar->choose(QDate(2026, 3, target));
        QCOMPARE(box(target)->text(), QStringLiteral("%1/03/2026").arg(target, 2, 10, QLatin1Char('0')));
    }
}

// Widgets need a full QApplication, unlike the GUI-less statement test.
QTEST_MAIN(TestStatementWindow)
#include "tst_statement_window.moc"
