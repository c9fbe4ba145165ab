/*
 * Drives the ticket sales window with keystrokes and checks what reaches the fiscal printer
 * recorder, the stored document tables and the message service. A fresh SalesFixture, built in
 * init and dropped in cleanup, holds all three. Each test opens a Ticket with open(), takes a
 * number with Enter in Text2, fills grid cells found by object name plus row suffix, and pays
 * through the Pago window. The helpers build on each other: pay expects the focus left by
 * enterThreeRows, and threeRowCalls lists the exact printer calls a three-row sale produces.
 */
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "paint_probe.h"
#include "sales/documents.h"
#include "sales/item_grid.h"
#include "sales/ticket_window.h"
#include "sales_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using sales::FiscalCall;

namespace {

using salestest::call;
using salestest::focusName;


} // namespace

// Holds one fixture and at most one open Ticket for each test function; init and open rebuild both
// for every test.
class TstTicketWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<salestest::SalesFixture> m_fixture;
    // Stays null until open() runs. escapeInTheNumberClosesAndFocusesTheToolbarButton builds its
    // own Ticket inside an MDI area and leaves this one empty.
    std::unique_ptr<sales::Ticket> m_ticket;

    void open()
    {
        // A new Ticket for each test, so no number, rows or focus carry over from an earlier test.
        m_ticket = std::make_unique<sales::Ticket>();
        m_ticket->show();
        // The window must be active before any key is sent, because QTest key clicks depend on the
        // focused widget.
        QVERIFY(QTest::qWaitForWindowActive(m_ticket.get()));
    }

    // Looks up a QLineEdit by object name anywhere under the ticket and gives null when no child
    // has that name.
    QLineEdit *field(const QString &name) const { return m_ticket->findChild<QLineEdit *>(name); }
    // Grid cells are named by column prefix and zero-based row. For example, cell("Text10", 2)
    // finds the child named Text10_2, the code of the third row.
    QLineEdit *cell(const char *array, int row) const
    {
        return field(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(row));
    }
    // Finds the ticket's buttons by object name, the same way field finds line edits.
    QPushButton *button(const char *name) const { return m_ticket->findChild<QPushButton *>(QLatin1String(name)); }


    // Enter in the empty number field: a new number.
    void takeNumber() { salestest::typeAndEnter(field(QStringLiteral("Text2")), QString()); }

    // The sale of three rows: 00001 by code, CAÑO PVC 40 by bar code, three
    // of 00003; Enter on the empty fourth code ends the entry.
    void enterThreeRows()
    {
        salestest::typeAndEnter(cell("Text10", 0), QStringLiteral("00001"));
        // Row 1 is entered by bar code; the recorded calls and the stored copy both show it as
        // article 00002.
        salestest::typeAndEnter(cell("Text10", 1), QStringLiteral("7790000000024"));
        salestest::typeAndEnter(cell("Text10", 2), QStringLiteral("00003"));
        // Text12 is the quantity of row 2. Setting it to 3 makes that row's total 30,00, as the
        // reload in saleIsPrintedStoredAndShownAgain shows.
        salestest::typeAndEnter(cell("Text12", 2), QStringLiteral("3"));
        // Enter on the last field of the row moves the focus to the next row's code, Text10_3.
        QTest::keyClick(cell("Text13", 2), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Ticket.Text10_3"));
        // Enter on an empty code ends the entry and moves the focus to Command1, the print button.
        // The total in Text6 is then 142,50.
        QTest::keyClick(cell("Text10", 3), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Ticket.Command1"));
        QCOMPARE(field(QStringLiteral("Text6"))->text(), QStringLiteral("142,50"));
    }

    // "&Imprimir", the amount tendered and Enter on the change.
    void pay(const QString &amount)
    {
        // Enter on the print button opens the payment window. pago() must return it, named Pago,
        // and it must become active before keys go to it.
        QTest::keyClick(button("Command1"), Qt::Key_Return);
        sales::Pago *pago = m_ticket->pago();
        QVERIFY(pago);
        QCOMPARE(pago->objectName(), QStringLiteral("Pago"));
        QTRY_VERIFY(pago->isActiveWindow());
        // The amount due in Pago.Text1 starts as the ticket total.
        QCOMPARE(pago->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(),
                 field(QStringLiteral("Text6"))->text());
        // Enter confirms the amount due, the amount tendered goes into Text2, then Enter on the
        // change field. After these keys the tests expect the sale to be printed and stored.
        QTest::keyClick(pago->findChild<QLineEdit *>(QStringLiteral("Text1")), Qt::Key_Return);
        auto *tendered = pago->findChild<QLineEdit *>(QStringLiteral("Text2"));
        QTest::keyClicks(tendered, amount);
        QTest::keyClick(tendered, Qt::Key_Return);
        QTest::keyClick(pago->findChild<QLineEdit *>(QStringLiteral("Text3")), Qt::Key_Return);
    }

    // The exact sequence the recorder must hold for the three-row sale. It opens with AbrirTicket
    // and OpcionTicket, then a code line and an item for each row, then the subtotal carrying the
    // ticket number, the payment with the amount tendered, and the close. The second description
    // differs in the letter Ñ from the stored text, so the printed text and the stored copy are
    // checked separately.
    const QList<FiscalCall> threeRowCalls(const QString &number, const QString &amount) const
    {
        return {
            call("AbrirTicket", {"G"}),
            call("OpcionTicket", {"1"}),
            call("LineaCodigo", {"00001"}),
            call("ItemTicket", {"TORNILLO 3/8", "00001000", "0001250", "2100", "M", "0", "0"}),
            call("LineaCodigo", {"00002"}),
            call("ItemTicket", {QStringLiteral("CA¥O PVC 40"), "00001000", "0010000", "1050", "M", "0", "0"}),
            call("LineaCodigo", {"00003"}),
            call("ItemTicket", {"PINTURA LATEX 4L", "00003000", "0001000", "2100", "M", "0", "0"}),
            call("SubtotalTicket", {"P", QStringLiteral("SUB TOTAL(NumInt:%1)").arg(number)}),
            call("PagoTicket", {"Pago con: ", amount, "T"}),
            call("CerrarTicket"),
        };
    }

    // True only when the number, the total and every grid row are empty. It shows the window
    // cleared itself after a sale, a refused print or an unknown number.
    bool windowIsEmpty() const
    {
        return field(QStringLiteral("Text2"))->text().isEmpty() && field(QStringLiteral("Text6"))->text().isEmpty()
            && !m_ticket->grid()->hasFilledRows();
    }

private slots:
    // The look of the running program, so that its colours can be checked.
    void initTestCase() { ui::applyStyleSheet(); }
    // A new fixture for each test, so recorded calls, shown messages and stored tickets never leak
    // between tests.
    void init() { m_fixture = std::make_unique<salestest::SalesFixture>(); }
    void cleanup()
    {
        // The ticket is destroyed before the fixture, the reverse of the order they are built in.
        m_ticket.reset();
        m_fixture.reset();
    }

    void opensEmptyAndDatedToday()
    {
        open();
        QCOMPARE(m_ticket->objectName(), QStringLiteral("Ticket"));
        QCOMPARE(m_ticket->windowTitle(), QStringLiteral("Ticket"));
        // A new window shows the current date in Text1 and has no number, total or rows.
        QCOMPARE(field(QStringLiteral("Text1"))->text(), QStringLiteral("11/12/2026"));
        QVERIFY(windowIsEmpty());
        // ImprimirTicket reports false on a window that has nothing entered.
        QVERIFY(!m_ticket->ImprimirTicket());
        QCOMPARE(button("Command1")->text(), QStringLiteral("&Imprimir"));
        QCOMPARE(button("Command2")->text(), QStringLiteral("&Cerrar"));
        // The number field takes at most six characters, the width of the zero-padded numbers the
        // window produces.
        QCOMPARE(field(QStringLiteral("Text2"))->maxLength(), 6);
    }

    // The field being edited is light green and white again once left; the
    // focused button bright green, the others light grey.
    void focusColoursFollowTheFocus()
    {
        open();
        takeNumber();
        QLineEdit *code = cell("Text10", 0);
        // Taking a number moves the focus to the first code cell.
        QCOMPARE(QApplication::focusWidget(), code);
        // QTRY is needed because the painted colour changes only once the window repaints after
        // the focus moves.
        QTRY_COMPARE(paintedBackground(code), ui::FieldFocusColour);
        QCOMPARE(paintedBackground(cell("Text11", 0)), QColor(Qt::white));
        QCOMPARE(paintedBackground(button("Command1")), ui::ButtonColour);

        salestest::typeAndEnter(code, QStringLiteral("00001"));
        // Enter on the next, empty code moves the focus to Command1. The painted colours then
        // follow: the button turns bright green and the code cell it left turns white again.
        QTest::keyClick(cell("Text10", 1), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Ticket.Command1"));
        QTRY_COMPARE(paintedBackground(button("Command1")), ui::ButtonFocusColour);
        QCOMPARE(paintedBackground(code), QColor(Qt::white));
        QCOMPARE(paintedBackground(cell("Text13", 0)), QColor(Qt::white));
    }

    void saleIsPrintedStoredAndShownAgain()
    {
        open();
        takeNumber();
        // Enter on an empty number takes the first free one, padded to six digits (1 becomes
        // 000001), and moves the focus to the first code cell.
        QCOMPARE(field(QStringLiteral("Text2"))->text(), QStringLiteral("000001"));
        QCOMPARE(focusName(), QStringLiteral("Ticket.Text10_0"));
        enterThreeRows();
        pay(QStringLiteral("200"));

        // The amount tendered, typed as 200, is sent to the printer as 200,00.
        QCOMPARE(m_fixture->recorder->calls(), threeRowCalls(QStringLiteral("000001"), QStringLiteral("200,00")));
        QVERIFY(m_fixture->messages->shown.isEmpty());
        // After a good print the ticket window clears itself. The payment window stays open to
        // show the change, 200 − 142,50 = 57,50, with the focus on its Aceptar button.
        QVERIFY(windowIsEmpty());
        sales::Pago *pago = m_ticket->pago();
        QCOMPARE(pago->findChild<QLineEdit *>(QStringLiteral("Text3"))->text(), QStringLiteral("57,50"));
        QTRY_COMPARE(focusName(), QStringLiteral("Pago.Command1"));

        // The stored copy: one header and three lines, "Ñ" kept.
        auto db = m_fixture->tickets();
        // DocumentTables opened on the fixture's ticket database; find looks up a header and its
        // lines by number.
        sales::DocumentTables tables(*db);
        const auto stored = tables.find(QStringLiteral("000001"));
        QVERIFY(stored);
        QCOMPARE(stored->date, QStringLiteral("11/12/2026"));
        QCOMPARE(stored->customerCode, QStringLiteral("0001"));
        QCOMPARE(stored->customerName, QStringLiteral("CONSUMIDOR FINAL"));
        QCOMPARE(stored->vatCategory, QStringLiteral("C.F."));
        QCOMPARE(stored->cuit, QStringLiteral("0"));
        // The stored total drops trailing zeros, so it is 142,5 while the window shows 142,50. The
        // third line's unit price and total are likewise 10 and 30.
        QCOMPARE(stored->total, QStringLiteral("142,5"));
        QCOMPARE(stored->lines.size(), 3);
        QCOMPARE(stored->lines[1].code, QStringLiteral("00002"));
        QCOMPARE(stored->lines[1].description, QStringLiteral("CAÑO PVC 40"));
        QCOMPARE(stored->lines[2].quantity, QStringLiteral("3"));
        QCOMPARE(stored->lines[2].unitPrice, QStringLiteral("10"));
        QCOMPARE(stored->lines[2].total, QStringLiteral("30"));
        QVERIFY(stored->lines[0].mark.isEmpty());
        // Exactly one header and three lines are stored, so nothing was written twice.
        QCOMPARE(m_fixture->headerCount(), 1);
        QCOMPARE(m_fixture->lineCount(), 3);

        // "&Aceptar" closes the payment window; the number field is next.
        QTest::keyClick(pago->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::Key_Return);
        // Once closed, the payment window is hidden and the focus goes back to the ticket's number
        // field.
        QVERIFY(!pago->isVisible());
        QTRY_COMPARE(focusName(), QStringLiteral("Ticket.Text2"));

        // The ticket is shown again by its number.
        salestest::typeAndEnter(field(QStringLiteral("Text2")), QStringLiteral("1"));
        // Typing 1 loads ticket 000001. The number is padded back to six digits and left selected
        // so it can be typed over.
        QCOMPARE(field(QStringLiteral("Text2"))->text(), QStringLiteral("000001"));
        QCOMPARE(field(QStringLiteral("Text2"))->selectedText(), QStringLiteral("000001"));
        QCOMPARE(field(QStringLiteral("Text1"))->text(), QStringLiteral("11/12/2026"));
        QCOMPARE(field(QStringLiteral("Text6"))->text(), QStringLiteral("142,50"));
        QCOMPARE(cell("Text10", 1)->text(), QStringLiteral("00002"));
        QCOMPARE(cell("Text11", 1)->text(), QStringLiteral("CAÑO PVC 40"));
        QCOMPARE(cell("Text12", 2)->text(), QStringLiteral("3"));
        // Amounts loaded from the tables, such as the stored 30, are shown with two decimals.
        QCOMPARE(cell("Text14", 2)->text(), QStringLiteral("30,00"));
        QVERIFY(cell("Text3", 0)->text().isEmpty());
        // Only three lines were stored, so the fourth row stays empty after the reload.
        QVERIFY(cell("Text10", 3)->text().isEmpty());

        // After a sale, Enter in the empty number takes the next number.
        salestest::typeAndEnter(field(QStringLiteral("Text2")), QString());
        // Enter on the empty number after a reload takes the next free number, 000002, and clears
        // the grid.
        QCOMPARE(field(QStringLiteral("Text2"))->text(), QStringLiteral("000002"));
        QVERIFY(!m_ticket->grid()->hasFilledRows());
    }

    void printerRefusingTheSecondItemStillStoresTheCopy()
    {
        // The recorder is set to fail an ItemTicket call. The window then cancels with
        // CancelarComprobante and sends nothing more, as the recorded names show.
        m_fixture->recorder->refuse(QStringLiteral("ItemTicket"), 2);
        open();
        takeNumber();
        enterThreeRows();
        pay(QStringLiteral("200"));

        QCOMPARE(m_fixture->recorder->names(),
                 (QStringList{"AbrirTicket", "OpcionTicket", "LineaCodigo", "ItemTicket", "LineaCodigo", "ItemTicket",
                              "CancelarComprobante"}));
        // The copy is stored in full even though the printout was cancelled: one header and three
        // lines.
        QCOMPARE(m_fixture->headerCount(), 1);
        QCOMPARE(m_fixture->lineCount(), 3);
        // One exclamation message titled Impresora Fiscal. Its text must name the ticket number
        // and the failed call and say the ticket was annulled; the text is printed if the check
        // fails.
        QCOMPARE(m_fixture->messages->shown.size(), 1);
        const services::Message told = m_fixture->messages->shown[0];
        QCOMPARE(told.icon, services::Icon::Exclamation);
        QCOMPARE(told.title, QStringLiteral("Impresora Fiscal"));
        QVERIFY2(told.text.contains(QStringLiteral("no se completó")) && told.text.contains(QLatin1String("000001"))
                     && told.text.contains(QLatin1String("ItemTicket")) && told.text.contains(QStringLiteral("anuló")),
                 qPrintable(told.text));
        // The window is cleared after the refused print as well.
        QVERIFY(windowIsEmpty());
    }

    // The copy of an incomplete ticket is loaded and printed again: the
    // printer gets it with its number, the file does not get it twice.
    void reprintOfAStoredTicketIsNotStoredAgain()
    {
        // The first AbrirTicket fails, so the recorder holds only that call, yet the ticket is
        // still stored.
        m_fixture->recorder->refuse(QStringLiteral("AbrirTicket"), 1);
        open();
        takeNumber();
        enterThreeRows();
        pay(QStringLiteral("200"));
        QCOMPARE(m_fixture->recorder->names(), QStringList{"AbrirTicket"});
        QCOMPARE(m_fixture->headerCount(), 1);

        // Clearing the recorder and the messages lets the reprint be checked on its own.
        m_fixture->recorder->clear();
        m_fixture->messages->shown.clear();
        salestest::typeAndEnter(field(QStringLiteral("Text2")), QStringLiteral("1"));
        QCOMPARE(cell("Text10", 2)->text(), QStringLiteral("00003"));
        pay(QStringLiteral("150"));
        // The unchanged ticket reaches the printer with its stored number 000001 and the new
        // amount tendered, 150,00. The tables get no new header or line.
        QCOMPARE(m_fixture->recorder->calls(), threeRowCalls(QStringLiteral("000001"), QStringLiteral("150,00")));
        QVERIFY(m_fixture->messages->shown.isEmpty());
        QCOMPARE(m_fixture->headerCount(), 1);
        QCOMPARE(m_fixture->lineCount(), 3);

        // Changed after loading, it is a new ticket with a number of its own.
        salestest::typeAndEnter(field(QStringLiteral("Text2")), QStringLiteral("1"));
        // Changing row 0's quantity to 4 after loading makes this a new sale. It is stored as
        // 000002, so headers and lines grow to 2 and 6.
        salestest::typeAndEnter(cell("Text12", 0), QStringLiteral("4"));
        QTest::keyClick(cell("Text13", 0), Qt::Key_Return);
        pay(QStringLiteral("200"));
        QCOMPARE(m_fixture->headerCount(), 2);
        QCOMPARE(m_fixture->lineCount(), 6);
        // One message tells the operator the loaded ticket was changed and names the new number.
        QCOMPARE(m_fixture->messages->shown.size(), 1);
        QVERIFY2(m_fixture->messages->shown[0].text.contains(QStringLiteral("se modificó"))
                     && m_fixture->messages->shown[0].text.contains(QLatin1String("000002")),
                 qPrintable(m_fixture->messages->shown[0].text));
    }

    // Another workstation stored the number shown while this one sold: the
    // ticket is stored and printed with the next free number, and the
    // operator is told.
    void numberStoredElsewhereMeanwhileIsReplaced()
    {
        open();
        takeNumber();
        QCOMPARE(field(QStringLiteral("Text2"))->text(), QStringLiteral("000001"));
        {
            // A second DocumentTables on the same database stores 000001 after the window has
            // shown that number. It does this in its own block, which ends before the window
            // prints.
            auto db = m_fixture->tickets();
            sales::DocumentTables other(*db);
            sales::Document d;
            d.number = other.nextNumber();
            d.date = QStringLiteral("11/12/2026");
            d.total = QStringLiteral("0");
            // store gives back the document as stored; here it keeps 000001, the number nextNumber
            // offered.
            QCOMPARE(other.store(d).number, QStringLiteral("000001"));
        }
        salestest::typeAndEnter(cell("Text10", 0), QStringLiteral("00003"));
        // setEnvioPago sets the amount tendered directly, and ImpresionTicketFinal prints without
        // the Pago window; it returns true when the sale went through.
        m_ticket->setEnvioPago(QStringLiteral("10,00"));
        QVERIFY(m_ticket->ImpresionTicketFinal());

        // With one row the calls are open, option, code line, item, subtotal, so index 4 is the
        // subtotal. It carries 000002, the number that replaced the taken one.
        QCOMPARE(m_fixture->recorder->calls().at(4), call("SubtotalTicket", {"P", "SUB TOTAL(NumInt:000002)"}));
        // One message names both the number that was taken and the one used instead.
        QCOMPARE(m_fixture->messages->shown.size(), 1);
        QVERIFY2(m_fixture->messages->shown[0].text.contains(QLatin1String("000001"))
                     && m_fixture->messages->shown[0].text.contains(QLatin1String("000002")),
                 qPrintable(m_fixture->messages->shown[0].text));
        auto db = m_fixture->tickets();
        sales::DocumentTables tables(*db);
        // find accepts an unpadded number. 2 finds the sale with its one line, and 1 finds the
        // empty document the other tables stored.
        QCOMPARE(tables.find(QStringLiteral("2"))->lines.size(), 1);
        QVERIFY(tables.find(QStringLiteral("1"))->lines.isEmpty());
    }

    // What cannot be printed is refused before anything is stored or sent.
    void printingIsRefused_data()
    {
        // Each row leaves out something needed to print: a number, any article, or a numeric
        // quantity. The expected column is a piece of the message text.
        QTest::addColumn<bool>("number");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no number taken") << false << "00003" << "" << QStringLiteral("Falta el número");
        QTest::newRow("no articles") << true << "" << "" << QStringLiteral("No hay artículos");
        QTest::newRow("quantity changed to letters") << true << "00003" << "dos" << QStringLiteral("renglón 1");
    }
    void printingIsRefused()
    {
        QFETCH(bool, number);
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, expected);
        open();
        if (number)
            takeNumber();
        if (!code.isEmpty())
            salestest::typeAndEnter(cell("Text10", 0), code);
        if (!quantity.isEmpty())
            cell("Text12", 0)->setText(quantity);

        // The print button and ImpresionTicketFinal are both tried. Each refuses with one critical
        // message, which is why two messages are expected, and the Pago window does not show.
        button("Command1")->click();
        QVERIFY(!m_ticket->pago() || !m_ticket->pago()->isVisible());
        m_ticket->setEnvioPago(QStringLiteral("100,00"));
        QVERIFY(!m_ticket->ImpresionTicketFinal());

        QCOMPARE(m_fixture->messages->shown.size(), 2);
        for (const auto &m : m_fixture->messages->shown) {
            QCOMPARE(m.icon, services::Icon::Critical);
            QVERIFY2(m.text.contains(expected), qPrintable(m.text));
        }
        // Nothing reaches the printer or the tables, and the grid keeps whatever was typed.
        QVERIFY(m_fixture->recorder->calls().isEmpty());
        QCOMPARE(m_fixture->headerCount(), 0);
        QCOMPARE(m_ticket->grid()->hasFilledRows(), !code.isEmpty());
    }

    void ticketIsShownByItsNumber()
    {
        {
            auto db = m_fixture->tickets();
            sales::DocumentTables tables(*db);
            sales::Document d;
            // The document is stored before the window opens, so the window finds it only through
            // the tables.
            d.number = QStringLiteral("000042");
            d.date = QStringLiteral("01/12/2026");
            d.total = QStringLiteral("37,5");
            // Lines are brace-initialised in the field order code, description, quantity, unit
            // price, total, mark. The quantity 1,25 shows that decimal quantities survive the
            // round trip.
            d.lines = {{QStringLiteral("00001"), QStringLiteral("TORNILLO 3/8"), QStringLiteral("2"),
                        QStringLiteral("12,5"), QStringLiteral("25"), {}},
                       {QStringLiteral("00003"), QStringLiteral("PINTURA LATEX 4L"), QStringLiteral("1,25"),
                        QStringLiteral("10"), QStringLiteral("12,5"), {}}};
            tables.store(d);
        }
        open();
        salestest::typeAndEnter(field(QStringLiteral("Text2")), QStringLiteral("42"));
        // Typing 42 finds 000042; unlike taking a new number, loading leaves the focus on the
        // number field.
        QCOMPARE(field(QStringLiteral("Text2"))->text(), QStringLiteral("000042"));
        QCOMPARE(focusName(), QStringLiteral("Ticket.Text2"));
        QCOMPARE(field(QStringLiteral("Text1"))->text(), QStringLiteral("01/12/2026"));
        QCOMPARE(field(QStringLiteral("Text6"))->text(), QStringLiteral("37,50"));
        QCOMPARE(cell("Text12", 1)->text(), QStringLiteral("1,25"));
        // The stored line total 12,5 is shown as 12,50.
        QCOMPARE(cell("Text14", 1)->text(), QStringLiteral("12,50"));
        QVERIFY(m_fixture->messages->shown.isEmpty());

        // A number that is not stored: told, and the window is cleared.
        salestest::typeAndEnter(field(QStringLiteral("Text2")), QStringLiteral("43"));
        // An unknown number gives one information message with this exact title and text, and
        // clears the window.
        QCOMPARE(m_fixture->messages->shown.size(), 1);
        QCOMPARE(m_fixture->messages->shown[0].title, QStringLiteral("Error"));
        QCOMPARE(m_fixture->messages->shown[0].text, QStringLiteral("Ticket no encontrado en la Base de Datos"));
        QCOMPARE(m_fixture->messages->shown[0].icon, services::Icon::Information);
        QVERIFY(windowIsEmpty());
    }

    // Rows 1 and 3 filled, row 2 empty: two lines, shown again on rows 1
    // and 2.
    void emptyRowInBetweenIsNoLine()
    {
        open();
        takeNumber();
        salestest::typeAndEnter(cell("Text10", 0), QStringLiteral("00001"));
        // Row 1 is skipped, so only rows 0 and 2 have codes.
        salestest::typeAndEnter(cell("Text10", 2), QStringLiteral("00003"));
        m_ticket->setEnvioPago(QStringLiteral("22,50"));
        QVERIFY(m_ticket->ImpresionTicketFinal());
        // Only filled rows are stored, so two lines are stored with no gap between them, and the
        // reload puts them in rows 0 and 1.
        QCOMPARE(m_fixture->lineCount(), 2);
        salestest::typeAndEnter(field(QStringLiteral("Text2")), QStringLiteral("1"));
        QCOMPARE(cell("Text10", 0)->text(), QStringLiteral("00001"));
        QCOMPARE(cell("Text10", 1)->text(), QStringLiteral("00003"));
        QVERIFY(cell("Text10", 2)->text().isEmpty());
    }

    // A sale on the grid that was not printed is not thrown away without
    // asking.
    void unprintedSaleIsNotDiscardedWithoutAsking()
    {
        open();
        takeNumber();
        salestest::typeAndEnter(cell("Text10", 0), QStringLiteral("00001"));
        // Taking a new number while a row is filled and unprinted asks a yes/no question.
        salestest::typeAndEnter(field(QStringLiteral("Text2")), QString());  // answered No
        QCOMPARE(m_fixture->messages->shown.size(), 1);
        QVERIFY(m_fixture->messages->shown[0].yesNo);
        // With that answer the row stays, and close() is refused too, so the window remains
        // visible.
        QCOMPARE(cell("Text10", 0)->text(), QStringLiteral("00001"));
        QVERIFY(!m_ticket->close());
        QVERIFY(m_ticket->isVisible());

        // A queued Yes lets the next Enter discard the row and take a number. It is still 000001
        // because nothing was stored.
        m_fixture->messages->answers = {services::Answer::Yes};
        salestest::typeAndEnter(field(QStringLiteral("Text2")), QString());
        QVERIFY(!m_ticket->grid()->hasFilledRows());
        QCOMPARE(field(QStringLiteral("Text2"))->text(), QStringLiteral("000001"));
    }

    void escapeInTheNumberClosesAndFocusesTheToolbarButton()
    {
        // A minimal main window named Principal with an MDI area and a toolbar button named
        // tbTicket. The test expects the focus to land on the button with these names when the
        // ticket closes.
        QMainWindow main;
        main.setObjectName(QStringLiteral("Principal"));
        auto *mdi = new QMdiArea(&main);
        main.setCentralWidget(mdi);
        auto *toolbar = main.addToolBar(QStringLiteral("Barra"));
        auto *tbTicket = new QToolButton(toolbar);
        tbTicket->setObjectName(QStringLiteral("tbTicket"));
        toolbar->addWidget(tbTicket);
        auto *ticket = new sales::Ticket;
        QMdiSubWindow *frame = mdi->addSubWindow(ticket);
        // WA_DeleteOnClose deletes the frame when the ticket closes, so the QPointer becomes null,
        // which QTRY_VERIFY waits for.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QMdiSubWindow> watch(frame);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *number = ticket->findChild<QLineEdit *>(QStringLiteral("Text2"));
        // Escape is sent to the number field, which must hold the focus for the key to reach it.
        number->setFocus();
        QTest::keyClick(number, Qt::Key_Escape);
        QTRY_VERIFY(!watch);
        QTRY_COMPARE(focusName(), QStringLiteral("Principal.tbTicket"));
    }
};

// QTEST_MAIN generates main(), which creates the QApplication the widgets need and runs every
// private slot in order.
QTEST_MAIN(TstTicketWindow)
#include "tst_ticket_window.moc"
