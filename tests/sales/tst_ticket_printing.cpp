/*
 * Checks how a sales document becomes fiscal printer calls: the argument formats, the exact call
 * sequence for a three-line consumer ticket, what is sent and reported when the printer refuses a
 * command, and that an article without a VAT rate stops the ticket before any call. init installs
 * a FiscalRecorder as the fiscal device and keeps the one it replaced, which cleanup puts back, so
 * every call through PrinterFiscal is captured in order. buildConsumerTicket runs first, and
 * printConsumerTicket only on the ticket it built.
 */
#include "sales/fiscal_backend.h"
#include "sales/fiscal_printer.h"
#include "sales/fiscal_recorder.h"
#include "sales/ticket_printing.h"

#include <QtTest>

using sales::FiscalCall;

namespace {

// Three lines with their totals already worked out; the last member of each is left default. The
// second description mixes Ñ and ñ to exercise the description format.
sales::Document threeRows()
{
    sales::Document d;
    d.number = QStringLiteral("000123");
    d.lines = {
        {QStringLiteral("00001"), QStringLiteral("TORNILLO 3/8"), QStringLiteral("1"), QStringLiteral("12,50"),
         QStringLiteral("12,50"), {}},
        {QStringLiteral("00002"), QStringLiteral("CAÑO ñandú"), QStringLiteral("2,5"), QStringLiteral("100"),
         QStringLiteral("250,00"), {}},
        {QStringLiteral("00003"), QStringLiteral("PINTURA"), QStringLiteral("3"), QStringLiteral("10"),
         QStringLiteral("30,00"), {}},
    };
    return d;
}

// Rate lookup passed to buildConsumerTicket: 00002 is 10,5 %, 00009 has no rate and any other code
// gets 21 %.
std::optional<double> vat(const QString &code)
{
    if (code == QLatin1String("00002"))
        return 10.5;
    if (code == QLatin1String("00009"))
        return std::nullopt;
    return 21.0;
}

// Arguments default to none, as CerrarTicket takes.
FiscalCall call(const char *name, const QStringList &args = {}) { return {QString::fromLatin1(name), args}; }

} // namespace

class TstTicketPrinting : public QObject {
    Q_OBJECT

    std::shared_ptr<sales::FiscalRecorder> m_recorder;
    // The device in place before init, restored by cleanup.
    std::shared_ptr<sales::FiscalDevice> m_previous;

private slots:
    void init()
    {
        m_recorder = std::make_shared<sales::FiscalRecorder>();
        m_previous = sales::setFiscalDevice(m_recorder);
    }
    void cleanup() { sales::setFiscalDevice(m_previous); }

    // Quantities are thousandths in eight zero-padded digits: 2,5 gives 00002500. Prices are cents
    // in seven digits: 0,07 gives 0000007. Rates are hundredths in four digits: 10,5 gives 1050.
    void argumentFormats_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quantity 1") << sales::fiscalQuantity(1) << "00001000";
        QTest::newRow("quantity 2,5") << sales::fiscalQuantity(2.5) << "00002500";
        QTest::newRow("quantity 0,333") << sales::fiscalQuantity(0.333) << "00000333";
        QTest::newRow("price 12,50") << sales::fiscalPrice(12.5) << "0001250";
        QTest::newRow("price 0,07") << sales::fiscalPrice(0.07) << "0000007";
        QTest::newRow("vat 21") << sales::fiscalVatRate(21) << "2100";
        QTest::newRow("vat 10,5") << sales::fiscalVatRate(10.5) << "1050";
        // Only the capital Ñ is replaced, by ¥; the lower-case ñ and the ú pass unchanged.
        QTest::newRow("capital Ñ only") << sales::fiscalDescription(QStringLiteral("CAÑO ñandú"))
                                        << QStringLiteral("CA¥O ñandú");
        QTest::newRow("subtotal") << sales::subtotalText(QStringLiteral("000123")) << "SUB TOTAL(NumInt:000123)";
    }
    void argumentFormats()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void threeRowsPrintTheWholeSequence()
    {
        // 300,00 is the amount tendered against totals of 292,50; it reaches PagoTicket as
        // written.
        const auto build = sales::buildConsumerTicket(threeRows(), QStringLiteral("300,00"), vat);
        QVERIFY(build.ticket);
        sales::PrinterFiscal printer;
        const auto out = sales::printConsumerTicket(printer, *build.ticket);
        QVERIFY(out.completed);
        QCOMPARE(out.cancellation, sales::PrintOutcome::Cancellation::NotNeeded);
        // Each article sends its code line before its item. The item carries description,
        // quantity, price and rate in fiscal format, followed by the fixed M, 0 and 0.
        const QList<FiscalCall> expected{
            call("AbrirTicket", {"G"}),
            call("OpcionTicket", {"1"}),
            call("LineaCodigo", {"00001"}),
            call("ItemTicket", {"TORNILLO 3/8", "00001000", "0001250", "2100", "M", "0", "0"}),
            call("LineaCodigo", {"00002"}),
            call("ItemTicket", {QStringLiteral("CA¥O ñandú"), "00002500", "0010000", "1050", "M", "0", "0"}),
            call("LineaCodigo", {"00003"}),
            call("ItemTicket", {"PINTURA", "00003000", "0001000", "2100", "M", "0", "0"}),
            call("SubtotalTicket", {"P", "SUB TOTAL(NumInt:000123)"}),
            call("PagoTicket", {"Pago con: ", "300,00", "T"}),
            call("CerrarTicket"),
        };
        QCOMPARE(m_recorder->calls(), expected);
    }

    // The first refusal ends the document: nothing after it is sent but the
    // cancellation of the ticket it left open on the printer.
    void refusalEndsTheDocument_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("cancelRefused");
        // Every command of the three-line ticket in send order. Each row expects the prefix up to
        // and including the refused command, plus CancelarComprobante unless the opening itself
        // was refused.
        const QStringList all{"AbrirTicket",  "OpcionTicket",   "LineaCodigo", "ItemTicket",
                              "LineaCodigo",  "ItemTicket",     "LineaCodigo", "ItemTicket",
                              "SubtotalTicket", "PagoTicket", "CerrarTicket"};
        const QString cancel = QStringLiteral("CancelarComprobante");
        QTest::newRow("open: nothing else") << "AbrirTicket" << 1 << all.mid(0, 1) << false;
        QTest::newRow("option") << "OpcionTicket" << 1 << all.mid(0, 2) + QStringList{cancel} << false;
        QTest::newRow("second item") << "ItemTicket" << 2 << all.mid(0, 6) + QStringList{cancel} << false;
        QTest::newRow("third code line") << "LineaCodigo" << 3 << all.mid(0, 7) + QStringList{cancel} << false;
        QTest::newRow("subtotal") << "SubtotalTicket" << 1 << all.mid(0, 9) + QStringList{cancel} << false;
        QTest::newRow("payment") << "PagoTicket" << 1 << all.mid(0, 10) + QStringList{cancel} << false;
        QTest::newRow("close") << "CerrarTicket" << 1 << all + QStringList{cancel} << false;
        // The cancellation is still sent when it too is refused, and the outcome then reports
        // Refused.
        QTest::newRow("second item, and the cancellation") << "ItemTicket" << 2 << all.mid(0, 6) + QStringList{cancel} << true;
    }
    void refusalEndsTheDocument()
    {
        QFETCH(QString, command);
        QFETCH(int, occurrence);
        QFETCH(QStringList, sent);
        QFETCH(bool, cancelRefused);
        m_recorder->refuse(command, occurrence);
        if (cancelRefused)
            m_recorder->refuse(QStringLiteral("CancelarComprobante"));
        const auto build = sales::buildConsumerTicket(threeRows(), QStringLiteral("300,00"), vat);
        sales::PrinterFiscal printer;
        const auto out = sales::printConsumerTicket(printer, *build.ticket);
        QVERIFY(!out.completed);
        QCOMPARE(out.refused, command);
        QCOMPARE(m_recorder->names(), sent);

        using Cancellation = sales::PrintOutcome::Cancellation;
        // A refused opening needs no cancellation. Otherwise the outcome is Done, or Refused when
        // CancelarComprobante was refused too.
        const Cancellation expected = command == QLatin1String("AbrirTicket") ? Cancellation::NotNeeded
                                      : cancelRefused                          ? Cancellation::Refused
                                                                               : Cancellation::Done;
        QCOMPARE(out.cancellation, expected);

        // What the operator reads of it.
        const QString told = sales::incompleteDocumentText(out, QStringLiteral("El ticket fiscal"));
        QVERIFY2(told.startsWith(QStringLiteral("El ticket fiscal no se completó: la impresora fiscal rechazó «%1».")
                                     .arg(command)),
                 qPrintable(told));
        QCOMPARE(told.contains(QStringLiteral("lo anuló")), expected == Cancellation::Done);
        QCOMPARE(told.contains(QStringLiteral("apáguela")), expected == Cancellation::Refused);
    }

    void articleWithoutVatRateIsNotPrinted()
    {
        sales::Document d = threeRows();
        d.lines[1].code = QStringLiteral("00009");
        const auto build = sales::buildConsumerTicket(d, QStringLiteral("300,00"), vat);
        // A missing rate fails the build, the error names the article code, and the printer
        // receives no call at all.
        QVERIFY(!build.ticket);
        QVERIFY(build.error.contains(QLatin1String("00009")));
        QVERIFY(m_recorder->calls().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstTicketPrinting)
#include "tst_ticket_printing.moc"
