/*
 * Exercises the fiscal-printer layer from three sides. FiscalEmulator enforces document order and
 * argument formats, writes a text tape, and keeps its state beside the tape. FiscalRecorder logs
 * calls and refuses chosen ones. PrinterFiscal forwards each call to whatever device
 * sales::setFiscalDevice installed last. The FiscalCall constants mirror what the sales windows
 * send, and printTicket replays a window's stop-at-first-failure flow. init gives each slot a
 * fresh temporary folder for the tape, and cleanup resets the device configuration and environment
 * so slots do not leak state into each other.
 */
#include "sales/fiscal_backend.h"
#include "sales/fiscal_emulator.h"
#include "sales/fiscal_printer.h"
#include "sales/fiscal_recorder.h"
#include "tape_lines.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using sales::FiscalCall;
using sales::FiscalEmulator;
using sales::FiscalRecorder;
using sales::PrinterFiscal;

// Registering the type lets QList<FiscalCall> serve as a QTest data column and be compared by
// QCOMPARE.
Q_DECLARE_METATYPE(QList<sales::FiscalCall>)

namespace {

// ---- Commands as the sales windows send them --------------------------------

const FiscalCall kOpenTicket{QStringLiteral("AbrirTicket"), {QStringLiteral("G")}};
const FiscalCall kOption{QStringLiteral("OpcionTicket"), {QStringLiteral("1")}};
const FiscalCall kCode{QStringLiteral("LineaCodigo"), {QStringLiteral("00012")}};
// The fixed-width fields decode as the tape shows: quantity 00002000 prints as 2, price 0001250 as
// 12,50 and rate 2100 as 21 %, giving an amount of 25,00.
const FiscalCall kItemTicket{QStringLiteral("ItemTicket"),
                             {QStringLiteral("COCA COLA"), QStringLiteral("00002000"),
                              QStringLiteral("0001250"), QStringLiteral("2100"),
                              QStringLiteral("M"), QStringLiteral("0"), QStringLiteral("0")}};
// The second argument is the caption printed on the subtotal line, before the amount.
const FiscalCall kSubtotalTicket{QStringLiteral("SubtotalTicket"),
                                 {QStringLiteral("P"), QStringLiteral("SUB TOTAL(NumInt:000123)")}};
// The payment amount is sent in display form with a comma, unlike the item fields.
const FiscalCall kPayTicket{QStringLiteral("PagoTicket"),
                            {QStringLiteral("Pago con: "), QStringLiteral("100,00"),
                             QStringLiteral("T")}};
const FiscalCall kCloseTicket{QStringLiteral("CerrarTicket"), {}};

// ItemFactura takes twelve values. Price 0010000 with quantity 00001000 prints as 1 x 100,00.
const FiscalCall kItemFactura{
    QStringLiteral("ItemFactura"),
    {QStringLiteral("YERBA"), QStringLiteral("00001000"), QStringLiteral("0010000"),
     QStringLiteral("2100"), QStringLiteral("M"), QStringLiteral("0"), QStringLiteral("0"),
     QString(), QString(), QString(), QStringLiteral("0000"),
     QStringLiteral("00000000000000000")}};
const FiscalCall kSubtotalFactura{QStringLiteral("SubtotalFactura"),
                                  {QStringLiteral("P"), QStringLiteral("SUB TOTAL(NumInt:000124)")}};
const FiscalCall kPayFactura{QStringLiteral("PagoFactura"),
                             {QStringLiteral("Pago con: "), QStringLiteral("200,00"),
                              QStringLiteral("T")}};
// CerrarFactura takes three values, the last one null.
const FiscalCall kCloseFactura{QStringLiteral("CerrarFactura"),
                               {QStringLiteral("T"), QStringLiteral("A"), QString()}};

const FiscalCall kOpenNonFiscal{QStringLiteral("AbrirNoFiscal"), {}};
const FiscalCall kLineNonFiscal{QStringLiteral("LineaNoFiscal"),
                                {QStringLiteral("----------------------------------------")}};
const FiscalCall kCloseNonFiscal{QStringLiteral("CerrarNoFiscal"), {}};
const FiscalCall kCancel{QStringLiteral("CancelarComprobante"), {}};

// A Z close takes one argument; an X close also needs P, as the argument-count rows require.
const FiscalCall kCloseZ{QStringLiteral("CierreDiario"), {QStringLiteral("Z")}};
const FiscalCall kCloseX{QStringLiteral("CierreDiario"), {QStringLiteral("X"), QStringLiteral("P")}};

// The 19 values of AbrirFactura for documentType "T"/"M", letter and the
// customer's VAT letter.
FiscalCall openFactura(const QString &type, const QString &letter, const QString &customerVat)
{
    // A blank 30-character field, the width the padded name and address fields use.
    const QString blanks30(30, QLatin1Char(' '));
    // leftJustified pads each text to 30 characters. The tape then prints them without the
    // trailing blanks, for example Cliente: PEREZ JUAN.
    return {QStringLiteral("AbrirFactura"),
            {type, QStringLiteral("C"), letter, QStringLiteral("1"), QStringLiteral("P"),
             QStringLiteral("12"), QStringLiteral("I"), customerVat,
             QStringLiteral("PEREZ JUAN").leftJustified(30), blanks30, QStringLiteral("CUIT"),
             QStringLiteral("20123456789"), QStringLiteral("N"),
             QStringLiteral("SAN MARTIN 123").leftJustified(30),
             QStringLiteral("ROSARIO - SANTA FE").leftJustified(30), QString(),
             QChar(127) + QStringLiteral("REM 1"), QChar(127) + QStringLiteral("REM 2"),
             QStringLiteral("G")}};
}

// A factura of letter A for a customer whose VAT letter is I.
const FiscalCall kOpenFacturaA = openFactura(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("I"));

// A copy of call with argument index replaced (or removed when value is null).
FiscalCall with(FiscalCall call, int index, const QString &value)
{
    // isNull, not isEmpty, chooses removal, so an empty but non-null string still replaces the
    // argument. For example, with(kItemTicket, 6, QString()) leaves six arguments.
    if (value.isNull())
        call.args.removeAt(index);
    else
        call.args[index] = value;
    return call;
}

FiscalCall withArgs(FiscalCall call, const QStringList &args)
{
    // Replaces every argument, to build calls with too few or too many.
    call.args = args;
    return call;
}

const QList<FiscalCall> kFullTicket{kOpenTicket, kOption, kCode, kItemTicket,
                                    kSubtotalTicket, kPayTicket, kCloseTicket};
const QList<FiscalCall> kFullFacturaA{kOpenFacturaA, kOption, kCode, kItemFactura,
                                      kSubtotalFactura, kPayFactura, kCloseFactura};

// Takes the list by value so the constant on the left stays unchanged, which lets kFullTicket +
// kCloseX + ... build longer sequences.
QList<FiscalCall> operator+(QList<FiscalCall> a, const FiscalCall &b)
{
    a.append(b);
    return a;
}

// ---- A caller as the sales windows are written ------------------------------

struct Row {
    // Each field is already in the fixed-width form that ItemTicket expects.
    QString code;
    QString description;
    QString quantity;
    QString price;
    QString vat;
};

// One success flag: each operation only while the flag holds, a false result
// ends the document silently.
void printTicket(PrinterFiscal &printer, const QList<Row> &rows)
{
    bool ok = printer.AbrirTicket(QStringLiteral("G"));
    // Once ok turns false, every later step is skipped, so no call after a refusal reaches the
    // device.
    if (ok)
        ok = printer.OpcionTicket(1);
    // After a refusal the loop keeps iterating but sends nothing.
    for (const Row &row : rows) {
        if (ok)
            ok = printer.LineaCodigo(row.code);
        if (ok)
            ok = printer.ItemTicket(row.description, row.quantity, row.price, row.vat,
                                    QStringLiteral("M"), QStringLiteral("0"), QStringLiteral("0"));
    }
    // The && chain sends PagoTicket only if SubtotalTicket succeeded, and CerrarTicket only if
    // both did.
    if (ok && printer.SubtotalTicket(QStringLiteral("P"), QStringLiteral("SUB TOTAL(NumInt:000007)"))
        && printer.PagoTicket(QStringLiteral("Pago con: "), QStringLiteral("50,00"),
                              QStringLiteral("T")))
        printer.CerrarTicket();
}

// The three rows total 1 x 5,00 + 2 x 3,00 + 1 x 10,00 = 21,00, which is the 2100 cents expected
// once such a ticket completes.
const QList<Row> kThreeRows{
    {QStringLiteral("00001"), QStringLiteral("ARROZ"), QStringLiteral("00001000"),
     QStringLiteral("0000500"), QStringLiteral("2100")},
    {QStringLiteral("00002"), QStringLiteral("FIDEOS"), QStringLiteral("00002000"),
     QStringLiteral("0000300"), QStringLiteral("1050")},
    {QStringLiteral("00003"), QStringLiteral("ACEITE"), QStringLiteral("00001000"),
     QStringLiteral("0001000"), QStringLiteral("2100")},
};

} // namespace

class TestFiscalPrinter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sequence_data();
    void sequence();
    void refusedCommandLeavesDocumentOpen();

    void tapeTicket();
    void tapeFactura();
    void tapeNonFiscal();
    void tapeClosesXThenZ();

    void injectedRefusalStopsDocument_data();
    void injectedRefusalStopsDocument();
    void injectedRefusalOnEmulatorTape();
    void cancelEndsEveryKindOfDocument_data();
    void cancelEndsEveryKindOfDocument();

    void persistenceAcrossInstances();
    void documentLeftOpenIsCancelledAtStart();
    void unwritableTapeRefuses();

    void printerPassesArgumentsInOrder();
    void instancesShareOneDevice();
    void recorderClearAndRefusedCalls();

    void refusalText_data();
    void refusalText();
    void refusalCountsFromNow();
    void configuration();

private:
    // Builds an emulator on the slot's tape with a fixed clock.
    std::unique_ptr<FiscalEmulator> makeEmulator() const;
    QStringList tape() const;
    // The tape lives inside m_dir, so each slot starts with no tape and no saved state.
    QString tapePath() const { return m_dir->filePath(QStringLiteral("cinta.txt")); }
    // Fails on the first refused call and prints that call in the message.
    static void send(FiscalEmulator &emulator, const QList<FiscalCall> &calls);

    std::unique_ptr<QTemporaryDir> m_dir;
};

// ---- Fixture ------------------------------------------------------------------

void TestFiscalPrinter::initTestCase()
{
    // Nothing here may touch the user's real tape.
    QStandardPaths::setTestModeEnabled(true);
}

void TestFiscalPrinter::init()
{
    // A new folder per slot keeps the emulator's saved state from one slot out of the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFiscalPrinter::cleanup()
{
    // Reconfigures with no kind and no tape, then removes the three variables that configuration()
    // sets, so the next slot starts from defaults.
    sales::configureFiscalDevice(QString(), QString());
    qunsetenv("TORVI_IMPRESORA");
    qunsetenv("TORVI_CINTA");
    qunsetenv("TORVI_IMPRESORA_RECHAZA");
    // Deletes the folder, with its tape and state file.
    m_dir.reset();
}

std::unique_ptr<FiscalEmulator> TestFiscalPrinter::makeEmulator() const
{
    auto emulator = std::make_unique<FiscalEmulator>(tapePath());
    // A fixed clock gives every header on the tape the same date and time, so whole lines can be
    // compared.
    emulator->setClock([] { return QDateTime(QDate(2026, 3, 25), QTime(10, 15, 0)); });
    return emulator;
}

QStringList TestFiscalPrinter::tape() const
{
    // Reads the tape back from disk on each call, so it always reflects everything written up to
    // now.
    return salestest::tapeLines(tapePath());
}

void TestFiscalPrinter::send(FiscalEmulator &emulator, const QList<FiscalCall> &calls)
{
    for (const FiscalCall &call : calls)
        QVERIFY2(emulator.command(call.name, call.args), qPrintable(QDebug::toString(call)));
}

// ---- Sequence rules -------------------------------------------------------------

void TestFiscalPrinter::sequence_data()
{
    // Each row is a sequence of calls sent to a fresh emulator.
    QTest::addColumn<QList<FiscalCall>>("calls");
    // Index of the one refused call (always the last), or -1: all accepted.
    QTest::addColumn<int>("refusedAt");

    auto allowed = [](const char *name, const QList<FiscalCall> &calls) {
        // -1 never equals a call index, so every call in the row must be accepted.
        QTest::newRow(name) << calls << -1;
    };
    auto refused = [](const char *name, const QList<FiscalCall> &calls) {
        // The refused call is the last one, so nothing after it needs checking.
        QTest::newRow(name) << calls << int(calls.size() - 1);
    };

    allowed("full ticket", kFullTicket);
    allowed("ticket without option or code lines",
            {kOpenTicket, kItemTicket, kSubtotalTicket, kPayTicket, kCloseTicket});
    // More than one payment is allowed once the subtotal is done.
    allowed("ticket paid in two payments",
            {kOpenTicket, kItemTicket, kSubtotalTicket, kPayTicket, kPayTicket, kCloseTicket});
    allowed("two tickets in a row", kFullTicket + kFullTicket);
    allowed("full factura A", kFullFacturaA);
    allowed("credit note B",
            {openFactura(QStringLiteral("M"), QStringLiteral("B"), QStringLiteral("M")), kOption,
             kCode, kItemFactura, kSubtotalFactura, kPayFactura, kCloseFactura});
    allowed("non-fiscal document", {kOpenNonFiscal, kLineNonFiscal, kLineNonFiscal, kCloseNonFiscal});
    allowed("empty non-fiscal document", {kOpenNonFiscal, kCloseNonFiscal});
    // With nothing open, X and Z closes are accepted, and a second Z is accepted too.
    allowed("X and Z with nothing open", {kCloseX, kCloseZ, kCloseZ});
    allowed("closes between documents", kFullTicket + kCloseX + kOpenNonFiscal + kCloseNonFiscal + kCloseZ);
    // A cancelled ticket frees the printer for the next document.
    allowed("ticket cancelled after its open, then another", QList<FiscalCall>{kOpenTicket, kCancel} + kFullTicket);
    allowed("ticket cancelled after payment, then a factura",
            QList<FiscalCall>{kOpenTicket, kItemTicket, kSubtotalTicket, kPayTicket, kCancel} + kFullFacturaA);
    allowed("factura cancelled after an item, then a ticket",
            QList<FiscalCall>{kOpenFacturaA, kOption, kCode, kItemFactura, kCancel} + kFullTicket);
    allowed("non-fiscal cancelled, then Z", {kOpenNonFiscal, kLineNonFiscal, kCancel, kCloseZ});

    // Outside an open document of the right kind.
    refused("item without a document", {kItemTicket});
    refused("code line without a document", {kCode});
    refused("option without a document", {kOption});
    refused("subtotal without a document", {kSubtotalTicket});
    refused("payment without a document", {kPayFactura});
    refused("close without a document", {kCloseTicket});
    refused("non-fiscal line without a document", {kLineNonFiscal});
    refused("non-fiscal close without a document", {kCloseNonFiscal});
    refused("factura item in a ticket", {kOpenTicket, kItemFactura});
    refused("ticket item in a factura", {kOpenFacturaA, kItemTicket});
    refused("ticket subtotal in a factura", {kOpenFacturaA, kItemFactura, kSubtotalTicket});
    refused("factura close on a ticket",
            {kOpenTicket, kItemTicket, kSubtotalTicket, kPayTicket, kCloseFactura});
    refused("non-fiscal line in a ticket", {kOpenTicket, kLineNonFiscal});
    refused("ticket item in a non-fiscal document", {kOpenNonFiscal, kItemTicket});
    refused("code line in a non-fiscal document", {kOpenNonFiscal, kCode});
    refused("ticket close on a non-fiscal document", {kOpenNonFiscal, kCloseTicket});
    refused("ticket after a finished ticket's close", kFullTicket + kCloseTicket);
    refused("cancel with nothing open", {kCancel});
    refused("cancel after the close", kFullTicket + kCancel);
    // After the first cancel nothing is open, so the second is refused.
    refused("cancel twice", {kOpenTicket, kCancel, kCancel});
    // CancelarComprobante takes no arguments.
    refused("cancel with an argument", {kOpenTicket, withArgs(kCancel, {QStringLiteral("T")})});

    // One document at a time.
    refused("ticket while a ticket is open", {kOpenTicket, kOpenTicket});
    refused("factura while a ticket is open", {kOpenTicket, kItemTicket, kOpenFacturaA});
    refused("non-fiscal while a factura is open", {kOpenFacturaA, kOpenNonFiscal});
    refused("ticket while a non-fiscal is open", {kOpenNonFiscal, kOpenTicket});
    refused("Z while a ticket is open", {kOpenTicket, kItemTicket, kCloseZ});
    refused("X while a non-fiscal is open", {kOpenNonFiscal, kCloseX});

    // Order inside a document.
    refused("subtotal without items", {kOpenTicket, kOption, kSubtotalTicket});
    refused("payment before subtotal", {kOpenTicket, kItemTicket, kPayTicket});
    refused("close before payment", {kOpenTicket, kItemTicket, kSubtotalTicket, kCloseTicket});
    refused("close right after opening", {kOpenTicket, kCloseTicket});
    refused("item after subtotal", {kOpenTicket, kItemTicket, kSubtotalTicket, kItemTicket});
    refused("code line after subtotal", {kOpenTicket, kItemTicket, kSubtotalTicket, kCode});
    refused("factura payment before subtotal", {kOpenFacturaA, kItemFactura, kPayFactura});
    refused("subtotal after payment",
            {kOpenTicket, kItemTicket, kSubtotalTicket, kPayTicket, kSubtotalTicket});

    // Argument counts.
    refused("ItemTicket with 6 arguments", {kOpenTicket, with(kItemTicket, 6, QString())});
    // ItemFactura with its last value removed has eleven arguments.
    refused("ItemFactura with 11 arguments", {kOpenFacturaA, with(kItemFactura, 11, QString())});
    // AbrirFactura with its last value removed has eighteen of its nineteen.
    refused("AbrirFactura with 18 arguments", {with(kOpenFacturaA, 18, QString())});
    refused("CerrarTicket with an argument",
            {kOpenTicket, kItemTicket, kSubtotalTicket, kPayTicket,
             withArgs(kCloseTicket, {QStringLiteral("T")})});
    refused("LineaNoFiscal without its line", {kOpenNonFiscal, withArgs(kLineNonFiscal, {})});
    refused("CierreDiario without arguments", {withArgs(kCloseZ, {})});
    refused("CierreDiario Z with a second argument",
            {withArgs(kCloseZ, {QStringLiteral("Z"), QStringLiteral("P")})});
    refused("CierreDiario X without P", {withArgs(kCloseX, {QStringLiteral("X")})});
    refused("CierreDiario with three arguments",
            {withArgs(kCloseX, {QStringLiteral("X"), QStringLiteral("P"), QStringLiteral("P")})});

    // Fixed-format numbers.
    refused("quantity too short", {kOpenTicket, with(kItemTicket, 1, QStringLiteral("1000"))});
    refused("quantity with decimal comma", {kOpenTicket, with(kItemTicket, 1, QStringLiteral("0001,000"))});
    refused("negative quantity", {kOpenTicket, with(kItemTicket, 1, QStringLiteral("-0001000"))});
    refused("quantity of 9 digits", {kOpenTicket, with(kItemTicket, 1, QStringLiteral("100000000"))});
    // Price is exactly seven digits, so an eight-digit price is refused.
    refused("price of 8 digits", {kOpenTicket, with(kItemTicket, 2, QStringLiteral("00012500"))});
    refused("price as shown on screen", {kOpenTicket, with(kItemTicket, 2, QStringLiteral("12,50"))});
    // The rate must be four digits, as 2100 is; 21 and 21.0 are refused.
    refused("VAT rate as a percent", {kOpenTicket, with(kItemTicket, 3, QStringLiteral("21"))});
    refused("VAT rate with letters", {kOpenTicket, with(kItemTicket, 3, QStringLiteral("21.0"))});
    refused("factura item with a short price", {kOpenFacturaA, with(kItemFactura, 2, QStringLiteral("100"))});
    refused("payment amount not a number",
            {kOpenTicket, kItemTicket, kSubtotalTicket, with(kPayTicket, 1, QStringLiteral("cien"))});
    // Only T and M are accepted as the document type.
    refused("unknown document type", {with(kOpenFacturaA, 0, QStringLiteral("X"))});
    refused("unknown document letter", {with(kOpenFacturaA, 2, QStringLiteral("Z"))});
    // A command name the emulator does not know is refused.
    refused("unknown command", {FiscalCall{QStringLiteral("AbrirCajon"), {}}});
}

void TestFiscalPrinter::sequence()
{
    QFETCH(QList<FiscalCall>, calls);
    QFETCH(int, refusedAt);

    auto emulator = makeEmulator();
    for (int i = 0; i < calls.size(); ++i) {
        // accepted must be true for every call except the one at refusedAt.
        const bool accepted = emulator->command(calls[i].name, calls[i].args);
        QVERIFY2(accepted == (i != refusedAt),
                 qPrintable(QStringLiteral("call %1 %2 was %3").arg(i).arg(QDebug::toString(calls[i]),
                            accepted ? QStringLiteral("accepted") : QStringLiteral("refused"))));
    }
    if (refusedAt >= 0) {
        const QStringList lines = tape();
        QVERIFY(!lines.isEmpty());
        // Each refusal also writes a line on the tape: a fixed prefix, the command name and an
        // opening parenthesis.
        QVERIFY2(lines.last().startsWith(QStringLiteral("*** RECHAZADO: ") + calls[refusedAt].name + '('),
                 qPrintable(lines.last()));
    }
}

void TestFiscalPrinter::refusedCommandLeavesDocumentOpen()
{
    auto emulator = makeEmulator();
    send(*emulator, {kOpenTicket, kItemTicket});
    // Payment before the subtotal is refused, yet the ticket stays open rather than being aborted.
    QVERIFY(!emulator->command(kPayTicket.name, kPayTicket.args)); // before subtotal
    QVERIFY(emulator->documentOpen());

    // Still the same ticket: it goes on where it stood and closes normally.
    send(*emulator, {kSubtotalTicket, kPayTicket, kCloseTicket});
    QVERIFY(!emulator->documentOpen());
    // Only the completed ticket counts: one document of 2 x 12,50 = 2500 cents.
    QCOMPARE(emulator->dayTotals().salesDocuments, 1);
    QCOMPARE(emulator->dayTotals().salesCents, 2500);
}

// ---- Tape contents ---------------------------------------------------------------

void TestFiscalPrinter::tapeTicket()
{
    auto emulator = makeEmulator();
    // Characters outside ASCII pass to the tape unchanged; this description comes back as a line
    // of its own.
    const QString withYen = QStringLiteral("CA¥A DE AZUCAR ñ");
    // A second code line precedes the second item, so the tape shows two Código lines.
    send(*emulator, {kOpenTicket, kOption, kCode, kItemTicket, with(kCode, 0, QStringLiteral("00031")),
                     FiscalCall{QStringLiteral("ItemTicket"),
                                {withYen, QStringLiteral("00002500"), QStringLiteral("0000199"),
                                 QStringLiteral("1050"), QStringLiteral("M"), QStringLiteral("0"),
                                 QStringLiteral("0")}},
                     kSubtotalTicket, kPayTicket, kCloseTicket});

    // Amounts are right-aligned to end at column 40, the width of the rule line. The totals work
    // out as 25,00 + 2,5 x 1,99 (4,975, printed as 4,98) = 29,98, and the change from 100,00 is
    // 70,02.
    const QStringList expected{
        QStringLiteral("========================================"),
        QStringLiteral("TICKET Nº 00000001  25/03/2026 10:15:00"),
        QStringLiteral("(opción 1)"),
        QStringLiteral("Código: 00012"),
        QStringLiteral("COCA COLA"),
        QStringLiteral("  2 x 12,50  IVA 21 %              25,00"),
        QStringLiteral("Código: 00031"),
        withYen,
        QStringLiteral("  2,5 x 1,99  IVA 10,5 %            4,98"),
        QStringLiteral("SUB TOTAL(NumInt:000123)           29,98"),
        QStringLiteral("Pago con: 100,00"),
        QStringLiteral("Vuelto                             70,02"),
        QStringLiteral("TOTAL                              29,98"),
        QStringLiteral("--- fin de TICKET Nº 00000001 ---"),
    };
    QCOMPARE(tape(), expected);
}

void TestFiscalPrinter::tapeFactura()
{
    auto emulator = makeEmulator();
    // Class A: the price goes without VAT and the printer adds it.
    send(*emulator, kFullFacturaA);
    const QStringList expected{
        QStringLiteral("========================================"),
        QStringLiteral("FACTURA A Nº 00000001  25/03/2026 10:15:00"),
        QStringLiteral("Cliente: PEREZ JUAN"),
        QStringLiteral("IVA: I"),
        QStringLiteral("CUIT 20123456789"),
        QStringLiteral("SAN MARTIN 123"),
        QStringLiteral("ROSARIO - SANTA FE"),
        QStringLiteral("Ref.: <7F>REM 1"),
        QStringLiteral("Ref.: <7F>REM 2"),
        QStringLiteral("(opción 1)"),
        QStringLiteral("Código: 00012"),
        QStringLiteral("YERBA"),
        QStringLiteral("  1 x 100,00  IVA 21 %            100,00"),
        QStringLiteral("Neto gravado                      100,00"),
        QStringLiteral("IVA                                21,00"),
        QStringLiteral("SUB TOTAL(NumInt:000124)          121,00"),
        QStringLiteral("Pago con: 200,00"),
        QStringLiteral("Vuelto                             79,00"),
        QStringLiteral("TOTAL                             121,00"),
        QStringLiteral("--- fin de FACTURA A Nº 00000001 ---"),
    };
    QCOMPARE(tape(), expected);

    // Class B and credit notes are numbered on their own; B prices include VAT.
    send(*emulator, {openFactura(QStringLiteral("M"), QStringLiteral("B"), QStringLiteral("M")),
                     kItemFactura, kSubtotalFactura});
    QVERIFY(tape().contains(QStringLiteral("NOTA DE CREDITO B Nº 00000001  25/03/2026 10:15:00")));
    // The last tape line is the subtotal because no payment has been sent yet.
    QCOMPARE(tape().last(), QStringLiteral("SUB TOTAL(NumInt:000124)          100,00"));
}

void TestFiscalPrinter::tapeNonFiscal()
{
    auto emulator = makeEmulator();
    // The first character of the second and third lines is a non-printing attribute character;
    // each is dropped on the tape while the rest keeps its spacing.
    const QStringList lines{
        QStringLiteral("----------------------------------------"),
        QChar(242) + QStringLiteral("         R  E  M  I  T  O     R        "),
        QChar(241) + QStringLiteral("                      NUM.0000-000123"),
        QStringLiteral("   PEREZ JUAN"),
        QStringLiteral("00012                            2,5"),
    };
    // Ownership moves into the shared pointer installed as the device, so PrinterFiscal writes to
    // this emulator's tape.
    sales::setFiscalDevice(std::shared_ptr<FiscalEmulator>(emulator.release()));
    PrinterFiscal printer;
    printer.AbrirNoFiscal();
    for (const QString &line : lines)
        printer.LineaNoFiscal(line);
    // The non-fiscal calls' results are not checked here; the tape is compared instead.
    printer.CerrarNoFiscal();

    // The lines' attribute characters print nothing of their own.
    const QStringList expected{QStringLiteral("========================================"),
                               QStringLiteral("DOCUMENTO NO FISCAL Nº 00000001  25/03/2026 10:15:00"),
                               QStringLiteral("----------------------------------------"),
                               QStringLiteral("         R  E  M  I  T  O     R        "),
                               QStringLiteral("                      NUM.0000-000123"),
                               QStringLiteral("   PEREZ JUAN"),
                               QStringLiteral("00012                            2,5"),
                               QStringLiteral("--- fin de DOCUMENTO NO FISCAL Nº 00000001 ---")};
    QCOMPARE(tape(), expected);
}

void TestFiscalPrinter::tapeClosesXThenZ()
{
    auto emulator = makeEmulator();
    // A ticket of 25,00 and a factura A of 121,00 make 2 sales totalling 146,00. The credit note's
    // 100,00 is counted apart.
    send(*emulator, kFullTicket);   // 25,00
    send(*emulator, kFullFacturaA); // 121,00
    send(*emulator, {openFactura(QStringLiteral("M"), QStringLiteral("B"), QStringLiteral("M")),
                     kItemFactura, kSubtotalFactura, kPayFactura, kCloseFactura}); // 100,00
    send(*emulator, {kOpenNonFiscal, kLineNonFiscal, kCloseNonFiscal});
    // Only lines written after this point are compared.
    const qsizetype before = tape().size();

    // X and Z reports are numbered separately: X 0001, Z 0001, then X 0002. Z zeroes the day
    // totals, so the second X shows zeros.
    send(*emulator, {kCloseX, kCloseZ, kCloseX});
    const QStringList closes = tape().mid(before);
    const QStringList expected{
        QStringLiteral("========================================"),
        QStringLiteral("INFORME X Nº 0001  25/03/2026 10:15:00"),
        QStringLiteral("Tickets y facturas:                    2"),
        QStringLiteral("Total tickets y facturas:         146,00"),
        QStringLiteral("Notas de crédito:                      1"),
        QStringLiteral("Total notas de crédito:           100,00"),
        QStringLiteral("Documentos no fiscales:                1"),
        QStringLiteral("Totales del día sin cambios"),
        QStringLiteral("========================================"),
        QStringLiteral("CIERRE Z Nº 0001  25/03/2026 10:15:00"),
        QStringLiteral("Tickets y facturas:                    2"),
        QStringLiteral("Total tickets y facturas:         146,00"),
        QStringLiteral("Notas de crédito:                      1"),
        QStringLiteral("Total notas de crédito:           100,00"),
        QStringLiteral("Documentos no fiscales:                1"),
        QStringLiteral("Totales del día puestos a cero"),
        QStringLiteral("========================================"),
        QStringLiteral("INFORME X Nº 0002  25/03/2026 10:15:00"),
        QStringLiteral("Tickets y facturas:                    0"),
        QStringLiteral("Total tickets y facturas:           0,00"),
        QStringLiteral("Notas de crédito:                      0"),
        QStringLiteral("Total notas de crédito:             0,00"),
        QStringLiteral("Documentos no fiscales:                0"),
        QStringLiteral("Totales del día sin cambios"),
    };
    QCOMPARE(closes, expected);
    QCOMPARE(emulator->lastZNumber(), 1);

    // Document numbers run on after a Z.
    send(*emulator, kFullTicket);
    // After the Z, ticket numbering goes on from 2 instead of starting again.
    QVERIFY(tape().contains(QStringLiteral("TICKET Nº 00000002  25/03/2026 10:15:00")));
}

// ---- Refusal injection -------------------------------------------------------------

void TestFiscalPrinter::injectedRefusalStopsDocument_data()
{
    // Which command is refused, which of its occurrences, and the names the recorder must log.
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QStringList>("sent");

    const QString open = QStringLiteral("AbrirTicket");
    const QString option = QStringLiteral("OpcionTicket");
    const QString code = QStringLiteral("LineaCodigo");
    const QString item = QStringLiteral("ItemTicket");
    const QString subtotal = QStringLiteral("SubtotalTicket");
    const QString pay = QStringLiteral("PagoTicket");
    const QString close = QStringLiteral("CerrarTicket");

    QTest::newRow("open refused: nothing else")
        << open << 1 << QStringList{open};
    // The second item of three is refused, so the third row, subtotal, payment and close are never
    // sent.
    QTest::newRow("second item refused: no third row, subtotal, payment, close")
        << item << 2 << QStringList{open, option, code, item, code, item};
    // Refusing the first code line also stops its item.
    QTest::newRow("code line of the first row refused")
        << code << 1 << QStringList{open, option, code};
    QTest::newRow("subtotal refused: no payment, no close")
        << subtotal << 1 << QStringList{open, option, code, item, code, item, code, item, subtotal};
    QTest::newRow("payment refused: no close")
        << pay << 1 << QStringList{open, option, code, item, code, item, code, item, subtotal, pay};
    // Refusing the close still means every call was sent.
    QTest::newRow("close refused: everything sent")
        << close << 1
        << QStringList{open, option, code, item, code, item, code, item, subtotal, pay, close};
}

void TestFiscalPrinter::injectedRefusalStopsDocument()
{
    QFETCH(QString, command);
    QFETCH(int, occurrence);
    QFETCH(QStringList, sent);

    auto recorder = std::make_shared<FiscalRecorder>();
    // Refuses only the given occurrence of the command.
    recorder->refuse(command, occurrence);
    sales::setFiscalDevice(recorder);

    PrinterFiscal printer;
    printTicket(printer, kThreeRows);
    QCOMPARE(recorder->names(), sent);
    // Exactly one call is refused, and it is the last one logged, so nothing followed it.
    QCOMPARE(recorder->refusedCalls().size(), 1);
    QCOMPARE(recorder->refusedCalls().first(), recorder->calls().last());
}

void TestFiscalPrinter::injectedRefusalOnEmulatorTape()
{
    // A raw pointer is kept before release so the test can still query the emulator that the
    // installed shared pointer now owns.
    auto owned = makeEmulator();
    FiscalEmulator *emulator = owned.get();
    // The second ItemTicket is the FIDEOS row.
    emulator->refuse(QStringLiteral("ItemTicket"), 2);
    sales::setFiscalDevice(std::shared_ptr<FiscalEmulator>(owned.release()));

    PrinterFiscal printer;
    printTicket(printer, kThreeRows);
    const QStringList lines = tape();
    // The refusal line lists the quoted arguments, and the suffix marks the refusal as injected.
    QCOMPARE(lines.last(),
             QStringLiteral("*** RECHAZADO: ItemTicket(\"FIDEOS\", \"00002000\", \"0000300\", "
                            "\"1050\", \"M\", \"0\", \"0\") - rechazo provocado"));
    // Nothing after the refused row reached the tape.
    QCOMPARE(lines.filter(QStringLiteral("ACEITE")).size(), 0);
    QCOMPARE(lines.filter(QStringLiteral("SUB TOTAL")).size(), 0);

    // The ticket stays open, as on a real printer: the next sale cannot open.
    QVERIFY(emulator->documentOpen());
    // The ticket left open blocks both a new ticket and a Z close.
    QVERIFY(!printer.AbrirTicket(QStringLiteral("G")));
    QVERIFY(tape().last().contains(QStringLiteral("ya hay un documento abierto (TICKET Nº 00000001)")));
    QVERIFY(!printer.CierreDiario(QStringLiteral("Z")));
    QCOMPARE(emulator->dayTotals().salesDocuments, 0);

    // Until it is cancelled: then the next ticket prints whole, under the
    // next number, and only it counts in the day.
    QVERIFY(printer.CancelarComprobante());
    QCOMPARE(tape().last(), QStringLiteral("*** TICKET Nº 00000001 CANCELADO"));
    QVERIFY(!emulator->documentOpen());
    printTicket(printer, kThreeRows);
    QCOMPARE(tape().last(), QStringLiteral("--- fin de TICKET Nº 00000002 ---"));
    // Three refusal lines: the item, the open attempt and the Z.
    QCOMPARE(tape().filter(QStringLiteral("RECHAZADO")).size(), 3); // the item, the open and the Z
    QCOMPARE(emulator->dayTotals().salesDocuments, 1);
    // Only the second, complete ticket counts: 21,00 from kThreeRows.
    QCOMPARE(emulator->dayTotals().salesCents, 2100);
}

// Every kind of document can be cancelled at any point; the cancelled one
// counts in no total, and a cancellation survives a restart.
void TestFiscalPrinter::cancelEndsEveryKindOfDocument_data()
{
    // The calls that leave a document open, and how the tape names it when it is cancelled.
    QTest::addColumn<QList<FiscalCall>>("opened");
    QTest::addColumn<QString>("cancelled");
    QTest::newRow("ticket with an item")
        << QList<FiscalCall>{kOpenTicket, kOption, kCode, kItemTicket} << "TICKET Nº 00000001";
    QTest::newRow("paid ticket") << QList<FiscalCall>{kOpenTicket, kItemTicket, kSubtotalTicket, kPayTicket}
                                 << "TICKET Nº 00000001";
    QTest::newRow("factura A after its subtotal")
        << QList<FiscalCall>{kOpenFacturaA, kOption, kCode, kItemFactura, kSubtotalFactura}
        << "FACTURA A Nº 00000001";
    QTest::newRow("credit note B just opened")
        << QList<FiscalCall>{openFactura(QStringLiteral("M"), QStringLiteral("B"), QStringLiteral("M"))}
        << "NOTA DE CREDITO B Nº 00000001";
    QTest::newRow("non-fiscal document with lines")
        << QList<FiscalCall>{kOpenNonFiscal, kLineNonFiscal, kLineNonFiscal} << "DOCUMENTO NO FISCAL Nº 00000001";
}

void TestFiscalPrinter::cancelEndsEveryKindOfDocument()
{
    QFETCH(QList<FiscalCall>, opened);
    QFETCH(QString, cancelled);
    {
        auto emulator = makeEmulator();
        send(*emulator, opened + kCancel);
        QVERIFY(!emulator->documentOpen());
        QCOMPARE(tape().last(), QStringLiteral("*** %1 CANCELADO").arg(cancelled));
    }
    auto restarted = makeEmulator();
    QVERIFY(!restarted->documentOpen());
    // The restart finds nothing open, so it adds no line after the cancellation.
    QCOMPARE(tape().last(), QStringLiteral("*** %1 CANCELADO").arg(cancelled)); // nothing cancelled at start
    send(*restarted, kFullTicket + kCloseZ);
    const QStringList lines = tape();
    const qsizetype z = lines.indexOf(QStringLiteral("CIERRE Z Nº 0001  25/03/2026 10:15:00"));
    QVERIFY(z > 0);
    // The Z counts only the full ticket sent after the restart, 25,00; the cancelled document
    // appears in none of the rows.
    QCOMPARE(lines.at(z + 1), QStringLiteral("Tickets y facturas:                    1"));
    QCOMPARE(lines.at(z + 2), QStringLiteral("Total tickets y facturas:          25,00"));
    QCOMPARE(lines.at(z + 3), QStringLiteral("Notas de crédito:                      0"));
    QCOMPARE(lines.at(z + 5), QStringLiteral("Documentos no fiscales:                0"));
}

// ---- Persistence ---------------------------------------------------------------------

void TestFiscalPrinter::persistenceAcrossInstances()
{
    {
        // The inner block ends this emulator before a new one reads the same tape and state.
        auto first = makeEmulator();
        send(*first, kFullTicket);                 // 25,00
        send(*first, {kCloseZ});                    // Z 1, totals to zero
        send(*first, kFullTicket);                  // 25,00 after the Z
        send(*first, {kOpenNonFiscal, kCloseNonFiscal, kCloseX});
    }
    auto second = makeEmulator();
    // The restored state holds Z 1, X 1, the one 25,00 sale made after that Z, and one non-fiscal
    // document.
    QCOMPARE(second->lastZNumber(), 1);
    QCOMPARE(second->lastXNumber(), 1);
    QCOMPARE(second->dayTotals().salesDocuments, 1);
    QCOMPARE(second->dayTotals().salesCents, 2500);
    QCOMPARE(second->dayTotals().nonFiscalDocuments, 1);

    send(*second, kFullTicket);
    // Two earlier tickets mean the next one is number 3.
    QVERIFY(tape().contains(QStringLiteral("TICKET Nº 00000003  25/03/2026 10:15:00")));
    send(*second, {kCloseZ});
    const QStringList lines = tape();
    const qsizetype z = lines.indexOf(QStringLiteral("CIERRE Z Nº 0002  25/03/2026 10:15:00"));
    QVERIFY(z > 0);
    // Z 2 counts the ticket from before the restart plus this one: 2 documents, 50,00.
    QCOMPARE(lines.at(z + 1), QStringLiteral("Tickets y facturas:                    2"));
    QCOMPARE(lines.at(z + 2), QStringLiteral("Total tickets y facturas:          50,00"));
    // The Z returns the day totals to zero.
    QCOMPARE(second->dayTotals().salesDocuments, 0);
}

void TestFiscalPrinter::documentLeftOpenIsCancelledAtStart()
{
    {
        auto first = makeEmulator();
        send(*first, {kOpenTicket, kItemTicket});
    }
    // Building a new emulator on a tape whose last document was left open cancels it, with its own
    // message.
    auto second = makeEmulator();
    QVERIFY(!second->documentOpen());
    QCOMPARE(tape().last(),
             QStringLiteral("*** TICKET Nº 00000001 CANCELADO AL ENCENDER LA IMPRESORA"));
    send(*second, kFullTicket);
    // The cancelled ticket used up number 1.
    QVERIFY(tape().contains(QStringLiteral("TICKET Nº 00000002  25/03/2026 10:15:00")));
    QCOMPARE(second->dayTotals().salesDocuments, 1); // the cancelled one does not count
}

void TestFiscalPrinter::unwritableTapeRefuses()
{
    // The tape's folder is a plain file: nothing can be printed.
    QFile blocker(m_dir->filePath(QStringLiteral("bloqueo")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FiscalEmulator emulator(m_dir->filePath(QStringLiteral("bloqueo/cinta.txt")));
    // Two matching warnings are expected; each ignoreMessage covers one occurrence.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Impresora fiscal: .*")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Impresora fiscal: .*")));
    QVERIFY(!emulator.command(kOpenTicket.name, kOpenTicket.args));
    // A failed open leaves no document open.
    QVERIFY(!emulator.documentOpen());
}

// ---- PrinterFiscal and the recorder ---------------------------------------------------

void TestFiscalPrinter::printerPassesArgumentsInOrder()
{
    auto recorder = std::make_shared<FiscalRecorder>();
    sales::setFiscalDevice(recorder);
    // The recorder applies no document rules here, so every call succeeds and is logged as sent.
    PrinterFiscal p;

    // Distinct values show any swapped or dropped argument.
    auto v = [](int i) { return QStringLiteral("a%1").arg(i); };
    QVERIFY(p.CierreDiario(QStringLiteral("Z")));
    QVERIFY(p.CierreDiario(QStringLiteral("X"), QStringLiteral("P")));
    QVERIFY(p.AbrirTicket(v(1)));
    // The integer option is recorded as the text 1.
    QVERIFY(p.OpcionTicket(1));
    QVERIFY(p.LineaCodigo(v(1)));
    QVERIFY(p.ItemTicket(v(1), v(2), v(3), v(4), v(5), v(6), v(7)));
    QVERIFY(p.SubtotalTicket(v(1), v(2)));
    QVERIFY(p.PagoTicket(v(1), v(2), v(3)));
    QVERIFY(p.CerrarTicket());
    QVERIFY(p.AbrirFactura(v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10), v(11),
                           v(12), v(13), v(14), v(15), v(16), v(17), v(18), v(19)));
    QVERIFY(p.ItemFactura(v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10), v(11),
                          v(12)));
    QVERIFY(p.SubtotalFactura(v(1), v(2)));
    QVERIFY(p.PagoFactura(v(1), v(2), v(3)));
    // A null last argument is still passed and recorded as one.
    QVERIFY(p.CerrarFactura(v(1), v(2), QString()));
    p.AbrirNoFiscal();
    p.LineaNoFiscal(v(1));
    p.CerrarNoFiscal();

    // args(n) builds the list a1 through an, matching the values sent.
    auto args = [&v](int n) {
        QStringList list;
        for (int i = 1; i <= n; ++i)
            list << v(i);
        return list;
    };
    const QList<FiscalCall> expected{
        {QStringLiteral("CierreDiario"), {QStringLiteral("Z")}},
        {QStringLiteral("CierreDiario"), {QStringLiteral("X"), QStringLiteral("P")}},
        {QStringLiteral("AbrirTicket"), args(1)},
        {QStringLiteral("OpcionTicket"), {QStringLiteral("1")}},
        {QStringLiteral("LineaCodigo"), args(1)},
        {QStringLiteral("ItemTicket"), args(7)},
        {QStringLiteral("SubtotalTicket"), args(2)},
        {QStringLiteral("PagoTicket"), args(3)},
        {QStringLiteral("CerrarTicket"), {}},
        {QStringLiteral("AbrirFactura"), args(19)},
        {QStringLiteral("ItemFactura"), args(12)},
        {QStringLiteral("SubtotalFactura"), args(2)},
        {QStringLiteral("PagoFactura"), args(3)},
        {QStringLiteral("CerrarFactura"), args(2) << QString()},
        {QStringLiteral("AbrirNoFiscal"), {}},
        {QStringLiteral("LineaNoFiscal"), args(1)},
        {QStringLiteral("CerrarNoFiscal"), {}},
    };
    QCOMPARE(recorder->calls(), expected);
}

void TestFiscalPrinter::instancesShareOneDevice()
{
    auto recorder = std::make_shared<FiscalRecorder>();
    sales::setFiscalDevice(recorder);
    // Two PrinterFiscal objects, as two windows would hold, write to the one installed device.
    PrinterFiscal mainWindow;
    PrinterFiscal salesWindow;
    salesWindow.AbrirTicket(QStringLiteral("G"));
    mainWindow.CierreDiario(QStringLiteral("Z"));
    QCOMPARE(recorder->names(), (QStringList{QStringLiteral("AbrirTicket"), QStringLiteral("CierreDiario")}));

    // A device installed later is used by instances made before it.
    auto other = std::make_shared<FiscalRecorder>();
    // setFiscalDevice returns the device it replaced.
    QCOMPARE(sales::setFiscalDevice(other), recorder);
    mainWindow.CierreDiario(QStringLiteral("X"), QStringLiteral("P"));
    // Later calls from an existing instance reach the new device, and the old one keeps its two
    // calls.
    QCOMPARE(other->calls().size(), 1);
    QCOMPARE(recorder->calls().size(), 2);
}

void TestFiscalPrinter::recorderClearAndRefusedCalls()
{
    FiscalRecorder recorder;
    // Without a count, only the first occurrence is refused.
    recorder.refuse(QStringLiteral("LineaCodigo"));
    QVERIFY(recorder.command(kOpenTicket.name, kOpenTicket.args));
    QVERIFY(!recorder.command(kCode.name, kCode.args));
    QVERIFY(recorder.command(kCode.name, kCode.args)); // only the first
    // Refused calls stay in calls() as well as in refusedCalls().
    QCOMPARE(recorder.calls(), (QList<FiscalCall>{kOpenTicket, kCode, kCode}));
    QCOMPARE(recorder.refusedCalls(), QList<FiscalCall>{kCode});

    recorder.refuse(QStringLiteral("CerrarTicket"));
    // clear drops the log and any pending refusal.
    recorder.clear();
    QVERIFY(recorder.calls().isEmpty());
    QVERIFY(recorder.refusedCalls().isEmpty());
    QVERIFY(recorder.command(kCloseTicket.name, {})); // pending refusal cleared too
}

// ---- Refusal plans and configuration -----------------------------------------------------

void TestFiscalPrinter::refusalText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Which of four ItemTicket calls the plan refuses; 0 means none.
    QTest::addColumn<int>("refusedItemCall"); // which ItemTicket call fails, 0: none

    QTest::newRow("command and occurrence") << "ItemTicket:2" << true << 2;
    QTest::newRow("command alone means the first") << "ItemTicket" << true << 1;
    // Names match in any case, blanks around entries are ignored, and a comma separates entries.
    QTest::newRow("list with blanks, any case") << " cerrarticket , itemticket:3 " << true << 3;
    // A plan for another command never refuses ItemTicket.
    QTest::newRow("other command only") << "CerrarTicket:1" << true << 0;
    QTest::newRow("zero occurrence") << "ItemTicket:0" << false << 0;
    QTest::newRow("occurrence not a number") << "ItemTicket:dos" << false << 0;
    QTest::newRow("missing command") << ":2" << false << 0;
    // One bad entry makes the whole text invalid, yet the good entry is still added and refuses
    // call 2.
    QTest::newRow("good item kept beside a bad one") << "ItemTicket:x,ItemTicket:2" << false << 2;
}

void TestFiscalPrinter::refusalText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, refusedItemCall);

    sales::RefusalPlan plan;
    QString error;
    // addFromText reports validity, and fills the error text exactly when the text is invalid.
    QCOMPARE(plan.addFromText(text, &error), valid);
    QCOMPARE(error.isEmpty(), valid);
    int refused = 0;
    // takeCall counts each ItemTicket call and returns true on a refused one; the last refused
    // call number is kept.
    for (int call = 1; call <= 4; ++call)
        if (plan.takeCall(QStringLiteral("ItemTicket")))
            refused = call;
    QCOMPARE(refused, refusedItemCall);
}

void TestFiscalPrinter::refusalCountsFromNow()
{
    FiscalRecorder recorder;
    // Calls made before refuse do not count toward its occurrences.
    recorder.command(kItemTicket.name, kItemTicket.args);
    recorder.command(kItemTicket.name, kItemTicket.args);
    // Both refusals count from this moment, so occurrences 2 and 1 refuse the next two calls and
    // the rest succeed.
    recorder.refuse(QStringLiteral("ItemTicket"), 2);
    recorder.refuse(QStringLiteral("ItemTicket"), 1);
    QList<bool> results;
    for (int i = 0; i < 4; ++i)
        results << recorder.command(kItemTicket.name, kItemTicket.args);
    QCOMPARE(results, (QList<bool>{false, false, true, true}));
}

void TestFiscalPrinter::configuration()
{
    // Command line: the recorder, with the refusals of the environment.
    qputenv("TORVI_IMPRESORA_RECHAZA", "AbrirTicket");
    // Blanks and mixed case in the kind are accepted and select the recorder, which takes its
    // refusals from TORVI_IMPRESORA_RECHAZA.
    QVERIFY(sales::configureFiscalDevice(QStringLiteral(" Registro "), QString()));
    auto *recorder = dynamic_cast<FiscalRecorder *>(&sales::fiscalDevice());
    QVERIFY(recorder);
    PrinterFiscal printer;
    // Only the first AbrirTicket is refused; the second succeeds.
    QVERIFY(!printer.AbrirTicket(QStringLiteral("G")));
    QVERIFY(printer.AbrirTicket(QStringLiteral("G")));
    qunsetenv("TORVI_IMPRESORA_RECHAZA");

    // An unknown kind changes nothing and says why.
    QString error;
    // An unknown kind is rejected, named in the error, and leaves the recorder installed.
    QVERIFY(!sales::configureFiscalDevice(QStringLiteral("epson"), QString(), &error));
    QVERIFY(error.contains(QStringLiteral("epson")));
    QCOMPARE(&sales::fiscalDevice(), static_cast<sales::FiscalDevice *>(recorder));

    // Environment: emulator on TORVI_CINTA; the command line's tape wins.
    const QString envTape = m_dir->filePath(QStringLiteral("env/cinta.txt"));
    const QString cliTape = m_dir->filePath(QStringLiteral("cli/cinta.txt"));
    qputenv("TORVI_IMPRESORA", "emulador");
    qputenv("TORVI_CINTA", envTape.toUtf8());
    // With empty arguments, the kind and tape come from TORVI_IMPRESORA and TORVI_CINTA.
    QVERIFY(sales::configureFiscalDevice(QString(), QString()));
    auto *emulator = dynamic_cast<FiscalEmulator *>(&sales::fiscalDevice());
    QVERIFY(emulator);
    QCOMPARE(emulator->tapePath(), envTape);
    // Printing creates the tape file, and the state file at statePathFor beside it.
    QVERIFY(printer.CierreDiario(QStringLiteral("X"), QStringLiteral("P")));
    QVERIFY(QFile::exists(envTape));
    QVERIFY(QFile::exists(FiscalEmulator::statePathFor(envTape)));

    // A tape given as an argument takes precedence over TORVI_CINTA.
    QVERIFY(sales::configureFiscalDevice(QStringLiteral("emulador"), cliTape));
    emulator = dynamic_cast<FiscalEmulator *>(&sales::fiscalDevice());
    QVERIFY(emulator);
    QCOMPARE(emulator->tapePath(), cliTape);

    // Environment kind, built lazily after a test device is removed.
    qputenv("TORVI_IMPRESORA", "registro");
    QVERIFY(sales::configureFiscalDevice(QString(), QString()));
    // Removing the installed device makes fiscalDevice build one from the configured kind, here
    // the recorder.
    sales::setFiscalDevice(nullptr);
    QVERIFY(dynamic_cast<FiscalRecorder *>(&sales::fiscalDevice()));

    // Checks only the file name of the default tape.
    QCOMPARE(QFileInfo(sales::defaultTapePath()).fileName(), QStringLiteral("cinta-fiscal.txt"));
}

// No widgets are needed, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestFiscalPrinter)
#include "tst_fiscal_printer.moc"
