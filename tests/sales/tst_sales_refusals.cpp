// What the sales windows refuse, and what they do when the printer refuses:
// a document the printer refused halfway is cancelled on the printer and the
// next sale of the same session prints whole; a quantity or price the
// printer cannot take stops the document before anything is stored or sent.
#include "sales/fiscal_emulator.h"
#include "sales/fiscal_tape.h"
#include "sales/item_grid.h"
#include "sales/ticket_a_window.h"
#include "sales/ticket_n_window.h"
#include "sales/ticket_window.h"
#include "sales_fixture.h"
#include "tape_lines.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using salestest::focusName;
using sales::tape::columns;

// The customer of the ticket-invoices: class A, with an address.
void addCustomer(const store::DatabaseFolder &folder)
{
    // The record is added to CLIENTES in the fixture's database folder; its code 0001 is what
    // startSale types into the invoice windows.
    auto db = folder.open(store::files::Clientes);
    store::TableView v(*db, QStringLiteral("CLIENTES"));
    v.addNew();
    v.setValue(QStringLiteral("COD_CLIENT"), QStringLiteral("0001"));
    v.setValue(QStringLiteral("RAZON_SOC"), QStringLiteral("CONSTRUCTORA RIVADAVIA S.A."));
    // The CUIT is stored with dashes, while the invoice tape expects it printed without them, as
    // 30706543219.
    v.setValue(QStringLiteral("CUIT"), QStringLiteral("30-70654321-9"));
    v.setValue(QStringLiteral("TIPO_IVA"), QStringLiteral("RESP. INSCRIPTO"));
    v.setValue(QStringLiteral("DOMICILIO"), QStringLiteral("AV. RIVADAVIA 12450"));
    v.setValue(QStringLiteral("CIUDAD"), QStringLiteral("RAMOS MEJIA"));
    v.setValue(QStringLiteral("PROVINCIA"), QStringLiteral("BUENOS AIRES"));
    v.update();
}

// Pads a printer document number to eight digits with zeros: 1 gives 00000001, as in the tape
// headers and the CANCELADO line.
QString printerNumber(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// The sale of TORNILLO 3/8 (12,50) and PINTURA LATEX 4L (10,00), both at
// 21 %, paid with 100,00, as the tape shows it.
QStringList ticketOnTape(int printerNo, const QString &number)
{
    const QString no = printerNumber(printerNo);
    // 12,50 plus 10,00 is 22,50, and 100,00 tendered leaves 77,50 in change. The header time is
    // the emulator clock fixed in useEmulator.
    return {
        QString(40, QLatin1Char('=')),
        QStringLiteral("TICKET Nº %1  25/03/2026 10:15:00").arg(no),
        QStringLiteral("(opción 1)"),
        QStringLiteral("Código: 00001"),
        QStringLiteral("TORNILLO 3/8"),
        columns(QStringLiteral("  1 x 12,50  IVA 21 %"), QStringLiteral("12,50")),
        QStringLiteral("Código: 00003"),
        QStringLiteral("PINTURA LATEX 4L"),
        columns(QStringLiteral("  1 x 10,00  IVA 21 %"), QStringLiteral("10,00")),
        columns(QStringLiteral("SUB TOTAL(NumInt:%1)").arg(number), QStringLiteral("22,50")),
        QStringLiteral("Pago con: 100,00"),
        columns(QStringLiteral("Vuelto"), QStringLiteral("77,50")),
        columns(QStringLiteral("TOTAL"), QStringLiteral("22,50")),
        QStringLiteral("--- fin de TICKET Nº %1 ---").arg(no),
    };
}

// The same sale on a ticket-invoice A: prices without VAT, the printer adds
// it per line.
QStringList invoiceOnTape(int printerNo, const QString &number)
{
    const QString no = printerNumber(printerNo);
    // 12,50 and 10,00 divided by 1,21 and rounded to cents give net prices of 10,33 and 8,26, a
    // net of 18,59. Its 21 % is 3,90, so the total is 22,49, a cent below the ticket's 22,50, and
    // the change is 77,51.
    return {
        QString(40, QLatin1Char('=')),
        QStringLiteral("FACTURA A Nº %1  25/03/2026 10:15:00").arg(no),
        QStringLiteral("Cliente: CONSTRUCTORA RIVADAVIA S.A."),
        QStringLiteral("IVA: I"),
        QStringLiteral("CUIT 30706543219"),
        QStringLiteral("AV. RIVADAVIA 12450"),
        QStringLiteral("RAMOS MEJIA - BUENOS AIRES"),
        QStringLiteral("Ref.: <7F>REM 1"),
        QStringLiteral("Ref.: <7F>REM 2"),
        QStringLiteral("(opción 1)"),
        QStringLiteral("Código: 00001"),
        QStringLiteral("TORNILLO 3/8"),
        columns(QStringLiteral("  1 x 10,33  IVA 21 %"), QStringLiteral("10,33")),
        QStringLiteral("Código: 00003"),
        QStringLiteral("PINTURA LATEX 4L"),
        columns(QStringLiteral("  1 x 8,26  IVA 21 %"), QStringLiteral("8,26")),
        columns(QStringLiteral("Neto gravado"), QStringLiteral("18,59")),
        columns(QStringLiteral("IVA"), QStringLiteral("3,90")),
        columns(QStringLiteral("SUB TOTAL(NumInt:%1)").arg(number), QStringLiteral("22,49")),
        QStringLiteral("Pago con: 100,00"),
        columns(QStringLiteral("Vuelto"), QStringLiteral("77,51")),
        columns(QStringLiteral("TOTAL"), QStringLiteral("22,49")),
        QStringLiteral("--- fin de FACTURA A Nº %1 ---").arg(no),
    };
}

} // namespace

// Each test opens one sales window over a fresh fixture. The emulator and its tape directory exist
// only in tests that call useEmulator.
class TstSalesRefusals : public QObject {
    Q_OBJECT

    std::unique_ptr<salestest::SalesFixture> m_fixture;
    // Holds the emulator's tape file. The directory is deleted when it is released at cleanup.
    std::unique_ptr<QTemporaryDir> m_tapeDir;
    std::shared_ptr<sales::FiscalEmulator> m_emulator;
    std::unique_ptr<sales::SalesWindow> m_window;

    // Anything other than TicketA or TicketN opens the consumer Ticket window. Waiting for
    // activation matters because the tests drive the window with key clicks and check where focus
    // lands.
    void open(const QString &which)
    {
        if (which == QLatin1String("TicketA"))
            m_window = std::make_unique<sales::TicketA>();
        else if (which == QLatin1String("TicketN"))
            m_window = std::make_unique<sales::TicketN>();
        else
            m_window = std::make_unique<sales::Ticket>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    // Any window whose object name is not Ticket counts as an invoice window, so TicketN gets a
    // customer too.
    bool isInvoice() const { return m_window->objectName() != QLatin1String("Ticket"); }

    QLineEdit *field(const QString &name) const { return m_window->findChild<QLineEdit *>(name); }
    // Grid cells are line edits named column_row, so cell("Text10", 2) finds Text10_2.
    QLineEdit *cell(const char *array, int row) const
    {
        return field(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(row));
    }

    // The printer of the till is the emulator, on a tape of its own.
    void useEmulator()
    {
        m_tapeDir = std::make_unique<QTemporaryDir>();
        m_emulator = std::make_shared<sales::FiscalEmulator>(m_tapeDir->filePath(QStringLiteral("cinta.txt")));
        // A fixed clock makes the time in each tape header match the expected lines.
        m_emulator->setClock([] { return QDateTime(QDate(2026, 3, 25), QTime(10, 15, 0)); });
        sales::setFiscalDevice(m_emulator);
    }
    QStringList tape() const { return salestest::tapeLines(m_emulator->tapePath()); }

    // A new number, the customer on the invoice windows, the first article.
    void startSale()
    {
        salestest::typeAndEnter(field(QStringLiteral("Text2")), QString());
        if (isInvoice())
            salestest::typeAndEnter(field(QStringLiteral("Text7")), QStringLiteral("0001"));
        salestest::typeAndEnter(cell("Text10", 0), QStringLiteral("00001"));
    }

    // TORNILLO 3/8 and PINTURA LATEX 4L, paid with 100 in the payment window.
    void sellTwoArticles()
    {
        startSale();
        salestest::typeAndEnter(cell("Text10", 1), QStringLiteral("00003"));
        // Enter on the empty third code cell ends the entry and moves focus to Command1, which the
        // next line checks.
        QTest::keyClick(cell("Text10", 2), Qt::Key_Return);
        auto *imprimir = m_window->findChild<QPushButton *>(QStringLiteral("Command1"));
        QCOMPARE(focusName(), m_window->objectName() + QStringLiteral(".Command1"));
        QTest::keyClick(imprimir, Qt::Key_Return);
        sales::Pago *pago = m_window->pago();
        QVERIFY(pago);
        // The payment window is only waited for until it is active; typing into it before then
        // could reach another widget.
        QTRY_VERIFY(pago->isActiveWindow());
        auto *tendered = pago->findChild<QLineEdit *>(QStringLiteral("Text2"));
        tendered->setFocus();
        // 100 is typed into the payment window's Text2. Enter on Text3 and then on its Command1
        // confirms the payment, after which the window must be hidden.
        QTest::keyClicks(tendered, QStringLiteral("100"));
        QTest::keyClick(tendered, Qt::Key_Return);
        QTest::keyClick(pago->findChild<QLineEdit *>(QStringLiteral("Text3")), Qt::Key_Return);
        QTest::keyClick(pago->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::Key_Return);
        QVERIFY(!pago->isVisible());
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<salestest::SalesFixture>();
        // Every test starts with the class-A customer already stored.
        addCustomer(m_fixture->folder.folder());
    }
    void cleanup()
    {
        m_window.reset();
        m_fixture.reset(); // puts the device from before back
        // The emulator is released only after the fixture has put the previous device back, and
        // its tape directory last.
        m_emulator.reset();
        m_tapeDir.reset();
    }

    // Each command of a ticket and of a ticket-invoice refused in turn: the
    // operator is told, the document is cancelled on the printer, and the
    // next sale in the same window prints whole.
    void nextSalePrintsAfterARefusal_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("occurrence");
        // Each command of the two-article document in send order, with its occurrence. LineaCodigo
        // and the item command are sent once per article, so occurrence 2 refuses them for the
        // second article.
        const QList<QPair<const char *, int>> ticket{
            {"AbrirTicket", 1},    {"OpcionTicket", 1},   {"LineaCodigo", 1}, {"ItemTicket", 1}, {"LineaCodigo", 2},
            {"ItemTicket", 2},     {"SubtotalTicket", 1}, {"PagoTicket", 1},  {"CerrarTicket", 1},
        };
        const QList<QPair<const char *, int>> invoice{
            {"AbrirFactura", 1},    {"OpcionTicket", 1},    {"LineaCodigo", 1},  {"ItemFactura", 1}, {"LineaCodigo", 2},
            {"ItemFactura", 2},     {"SubtotalFactura", 1}, {"PagoFactura", 1},  {"CerrarFactura", 1},
        };
        for (const auto &[command, n] : ticket)
            QTest::addRow("Ticket %s %d", command, n) << "Ticket" << QString::fromLatin1(command) << n;
        for (const auto &[command, n] : invoice)
            QTest::addRow("TicketA %s %d", command, n) << "TicketA" << QString::fromLatin1(command) << n;
    }
    void nextSalePrintsAfterARefusal()
    {
        QFETCH(QString, window);
        QFETCH(QString, command);
        QFETCH(int, occurrence);
        useEmulator();
        open(window);
        // A refused opening leaves no document on the printer. Nothing is cancelled then, and the
        // message must not say lo anuló.
        const bool opening = command.startsWith(QLatin1String("Abrir"));
        const QString kind = isInvoice() ? QStringLiteral("FACTURA A") : QStringLiteral("TICKET");

        // Only that occurrence of that command is refused, so the second sale is expected to go
        // through.
        m_emulator->refuse(command, occurrence);
        sellTwoArticles();

        // The refused sale shows exactly one message, naming the refused command and document
        // number 000001.
        QCOMPARE(m_fixture->messages->shown.size(), 1);
        const services::Message told = m_fixture->messages->shown.takeFirst();
        QCOMPARE(told.title, QStringLiteral("Impresora Fiscal"));
        QVERIFY2(told.text.contains(QStringLiteral("rechazó «%1»").arg(command)) && told.text.contains(QLatin1String("000001")),
                 qPrintable(told.text));
        // Comparing with != opening requires that the cancellation is mentioned exactly when the
        // refusal came after the document was opened.
        QVERIFY2(told.text.contains(QStringLiteral("lo anuló")) != opening, qPrintable(told.text));
        QVERIFY(!m_emulator->documentOpen());
        // A refused opening never took a printer number, so the second sale prints as number 1
        // instead of 2, as chosen below.
        QCOMPARE(tape().contains(QStringLiteral("*** %1 Nº 00000001 CANCELADO").arg(kind)), !opening);

        sellTwoArticles();

        QVERIFY2(m_fixture->messages->shown.isEmpty(), qPrintable(m_fixture->messages->shown.value(0).text));
        const QStringList expected = isInvoice() ? invoiceOnTape(opening ? 1 : 2, QStringLiteral("000002"))
                                                 : ticketOnTape(opening ? 1 : 2, QStringLiteral("000002"));
        const QStringList lines = tape();
        QVERIFY(lines.size() >= expected.size());
        // Only the tail of the tape is compared, since the earlier lines hold the refused first
        // attempt.
        QCOMPARE(lines.mid(lines.size() - expected.size()), expected);
        QCOMPARE(tape().filter(QStringLiteral("RECHAZADO")).size(), 1);
        // Only the printed sale counts in the day totals, while two headers and four lines show
        // that both attempts were stored.
        QCOMPARE(m_emulator->dayTotals().salesDocuments, 1);
        QCOMPARE(m_fixture->headerCount(), 2);
        QCOMPARE(m_fixture->lineCount(), 4);
    }

    // Quantities and prices the printer cannot take are refused as the line
    // is totalled, on "&Imprimir" and again when printing is asked for, with
    // the row and the fault named, the field focused, nothing stored,
    // nothing sent and the entry kept for correction.
    void impossibleAmountIsRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("fault");
        // Rows with no price keep the price the window filled in for article 00001, so only the
        // quantity is at fault.
        QTest::newRow("ticket, negative quantity") << "Ticket" << "-3" << "" << "es negativa";
        QTest::newRow("ticket, zero quantity") << "Ticket" << "0" << "" << "es cero";
        QTest::newRow("ticket, fourteen nines") << "Ticket" << "99999999999999" << "" << "mayor que 99999,999";
        QTest::newRow("ticket, four decimals") << "Ticket" << "1,2345" << "" << "más de tres decimales";
        QTest::newRow("ticket, price too large") << "Ticket" << "1" << "100000" << "mayor que 99999,99";
        QTest::newRow("ticket-invoice, negative quantity") << "TicketA" << "-3" << "" << "es negativa";
        QTest::newRow("ticket-invoice, zero price") << "TicketA" << "1" << "0" << "es cero";
        QTest::newRow("credit note, negative quantity") << "TicketN" << "-3" << "" << "es negativa";
        QTest::newRow("credit note, negative price") << "TicketN" << "1" << "-12,50" << "es negativo";
        QTest::newRow("credit note, zero quantity") << "TicketN" << "0" << "" << "es cero";
    }
    void impossibleAmountIsRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, fault);
        open(window);
        startSale();
        salestest::typeAndEnter(cell("Text12", 0), quantity);
        // With no price given, the cell's own text is entered again, so Enter still totals the
        // line.
        salestest::typeAndEnter(cell("Text13", 0), price.isEmpty() ? cell("Text13", 0)->text() : price);
        // Focus must land on the field at fault: the quantity cell when no price was typed, the
        // price cell otherwise.
        const QString faultyField = window + (price.isEmpty() ? QStringLiteral(".Text12_0") : QStringLiteral(".Text13_0"));
        QCOMPARE(focusName(), faultyField);
        // The line stays untotalled and Text6 stays at 0,00.
        QVERIFY(cell("Text14", 0)->text().isEmpty());
        QCOMPARE(field(QStringLiteral("Text6"))->text(), QStringLiteral("0,00"));

        // click() is used instead of a key press; the button must refuse without showing the
        // payment window, which may not exist yet.
        m_window->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QVERIFY(!m_window->pago() || !m_window->pago()->isVisible());
        QCOMPARE(focusName(), faultyField);
        // The tendered amount is set directly, so ImpresionTicketFinal can be called without the
        // payment window; it must still refuse.
        m_window->setEnvioPago(QStringLiteral("100,00"));
        QVERIFY(!m_window->ImpresionTicketFinal());

        // Three critical messages, one per refusal: on Enter in the cell, on Command1 and on
        // ImpresionTicketFinal. Each names row 1 and the fault.
        QCOMPARE(m_fixture->messages->shown.size(), 3);
        for (const services::Message &m : m_fixture->messages->shown) {
            QCOMPARE(m.icon, services::Icon::Critical);
            QVERIFY2(m.text.contains(QStringLiteral("renglón 1 ")) && m.text.contains(fault), qPrintable(m.text));
        }
        // Nothing reached the printer and no header was stored. The typed quantity and the
        // document number in Text2 are kept.
        QVERIFY(m_fixture->recorder->calls().isEmpty());
        QCOMPARE(m_fixture->headerCount(), 0);
        QCOMPARE(cell("Text12", 0)->text(), quantity);
        QVERIFY(!field(QStringLiteral("Text2"))->text().isEmpty());

        // Corrected, the same document prints and is stored.
        m_fixture->messages->shown.clear();
        // After correcting the line to 2 x 12,50, the same document prints with no message and is
        // stored once.
        salestest::typeAndEnter(cell("Text12", 0), QStringLiteral("2"));
        salestest::typeAndEnter(cell("Text13", 0), QStringLiteral("12,50"));
        QVERIFY(m_window->ImpresionTicketFinal());
        QVERIFY2(m_fixture->messages->shown.isEmpty(), qPrintable(m_fixture->messages->shown.value(0).text));
        QCOMPARE(m_fixture->headerCount(), 1);
        // Either close command counts, as the windows differ in which one they send.
        QVERIFY(m_fixture->recorder->names().contains(QStringLiteral("CerrarFactura"))
                || m_fixture->recorder->names().contains(QStringLiteral("CerrarTicket")));
    }
};

// QTEST_MAIN builds a full application, since these tests show and drive widgets.
QTEST_MAIN(TstSalesRefusals)
#include "tst_sales_refusals.moc"
