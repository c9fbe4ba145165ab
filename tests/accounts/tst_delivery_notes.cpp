/*
 * Tests delivery notes: the printed text laid out in 40 columns, printing it through the fiscal
 * device as one non-fiscal document, and storing notes with their lines in the accounts files
 * while charging the customer's balance. Helpers create customers, build documents whose line
 * totals are quantity times price, read balances and count rows. The same executable, started with
 * "--child", a folder path and a count, runs storeNotes instead of the tests. Several such
 * children store at once, or one is killed mid-write, to show that every stored note has both
 * lines and the balance equals the sum of the stored totals.
 */
#include "accounts/delivery_notes.h"
#include "common/formats.h"
#include "sales/fiscal_backend.h"
#include "sales/fiscal_printer.h"
#include "sales/fiscal_recorder.h"
#include "store/catalogue.h"
#include "store/record_store.h"
#include "test_support.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

using accounts::RemitoPrint;
using sales::Document;
using sales::DocumentLine;
namespace files = store::files;

namespace {

// The name is "CLIENTE " plus the code, the same text note() puts in customerName. The address
// parts default to empty for tests that do not print.
void addCustomer(const store::DatabaseFolder &folder, const QString &code, const QString &balance,
                 const QString &address = {}, const QString &city = {}, const QString &province = {})
{
    auto db = folder.open(files::Clientes);
    store::TableView c(*db, QStringLiteral("CLIENTES"));
    c.addNew();
    c.setValue(QStringLiteral("COD_CLIENT"), code);
    c.setValue(QStringLiteral("RAZON_SOC"), QStringLiteral("CLIENTE ") + code);
    c.setValue(QStringLiteral("SALDO"), balance);
    c.setValue(QStringLiteral("DOMICILIO"), address);
    c.setValue(QStringLiteral("CIUDAD"), city);
    c.setValue(QStringLiteral("PROVINCIA"), province);
    c.update();
}

// Looks the customer up by the COD_CLIENT index and gives SALDO with two decimals, in the same
// form the tests build from fmt::formatNumber. A missing customer gives a marker text instead, so
// a comparison shows the cause.
QString balanceOf(const store::DatabaseFolder &folder, const QString &code)
{
    auto db = folder.open(files::Clientes);
    store::TableView c(*db, QStringLiteral("CLIENTES"));
    c.setIndex(QStringLiteral("COD_CLIENT"));
    if (!c.seek(code))
        return QStringLiteral("(sin cliente)");
    return fmt::formatNumber(c.number(QStringLiteral("SALDO")), QStringLiteral("0.00"));
}

// Every row is code, quantity, unit price and an optional mark (r.value(3) is empty when absent).
// Line total is quantity times price, and the document total is their sum. Rows ("1", "250,50"),
// ("2", "0") and ("1", "0") give 250,50, 0,00, 0,00 and a total of 250,50. Quantity and price must
// parse, since the results of parseNumber are dereferenced.
Document note(const QString &number, const QString &customer, const QList<QStringList> &rows)
{
    Document d;
    d.number = number;
    d.date = QStringLiteral("13/12/2026");
    d.statementDate = d.date;
    d.customerCode = customer;
    d.customerName = QStringLiteral("CLIENTE ") + customer;
    d.vatCategory = QStringLiteral("CONS. FINAL");
    double total = 0;
    for (const QStringList &r : rows) {
        // code, quantity, unit price, mark
        DocumentLine l;
        l.code = r.at(0);
        l.description = QStringLiteral("ARTICULO ") + r.at(0);
        l.quantity = r.at(1);
        l.unitPrice = r.at(2);
        const double lineTotal = *fmt::parseNumber(r.at(1)) * *fmt::parseNumber(r.at(2));
        l.total = fmt::formatNumber(lineTotal, QStringLiteral("0.00"));
        l.mark = r.value(3);
        total += lineTotal;
        d.lines.append(l);
    }
    d.total = fmt::formatNumber(total, QStringLiteral("0.00"));
    return d;
}

// Runs the query on the CtasCtes database and returns the first column of the first row, or 0 when
// the query returns no rows.
long long countRows(const store::DatabaseFolder &folder, const QString &select, const QStringList &args = {})
{
    auto db = folder.open(files::CtasCtes);
    store::QueryView q(*db, select, args);
    return q.rowCount() ? q.value(0, 0).toLongLong() : 0;
}

// Child process: stores `count` notes of two lines for customer 0001 as fast
// as it can (a count below 0: until it is killed, printing a line once the
// first note is stored, so that the parent knows it is writing).
int storeNotes(const QString &folderPath, int count)
{
    // The parent's shop: the folder, or the server its connection names.
    const store::DatabaseFolder folder = TempDatabaseFolder::at(folderPath);
    QTextStream out(stdout);
    const qint64 pid = QCoreApplication::applicationPid();
    const accounts::DeliveryNoteFiles notes(folder);
    for (int i = 0; count < 0 || i < count; ++i) {
        // Each note takes whatever number the files offer next. Children running together can read
        // the same one, and workstationsStoringAtOnce then expects every stored number to be
        // distinct.
        const QString number = notes.documents().nextNumber();
        // Varies the first line's price by process and by note, so the sums checked in the parent
        // differ from run to run. With pid 1000 and i = 14, the price is 30 + 1 + 1 = 32, and with
        // 2 × 0,5 the note totals 33.
        const int cents = int(pid % 97) + i % 13 + 1;
        const Document d = note(number, QStringLiteral("0001"),
                                {{QStringLiteral("00001"), QStringLiteral("1"), fmt::formatNumber(cents, QStringLiteral("0"))},
                                 {QStringLiteral("00002"), QStringLiteral("2"), QStringLiteral("0,5")}});
        notes.store(d);
        // Printed once, after the first note in the endless mode; the parent waits for this line
        // before it starts the kill timer.
        if (i == 0 && count < 0) {
            out << "escribiendo" << Qt::endl;
        }
    }
    return 0;
}

} // namespace

class TstDeliveryNotes : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh empty folder, so customers and notes from one test never reach
    // another.
    void init() { m_folder = std::make_unique<TempDatabaseFolder>(); }
    void cleanup() { m_folder.reset(); }

    void numberText_data();
    void numberText();
    void cuitText_data();
    void cuitText();
    void valuesAreLaidIntoFortyColumns();
    void printoutOfRowsOneTwoAndFive();
    void missingAddressPrintsBlankLines_data();
    void missingAddressPrintsBlankLines();
    void printedAsOneNonFiscalDocument();

    void storedWithItsLinesAndCharged();
    void aTakenNumberTakesTheNextOne();
    void problemsAreFoundBeforeAnything_data();
    void problemsAreFoundBeforeAnything();
    void aCustomerGoneByThenStoresNothing();
    void storedCopyIsRecognised();

    void workstationsStoringAtOnce();
    void killedWhileStoringLeavesWholeNotesOnly();

private:
    std::unique_ptr<TempDatabaseFolder> m_folder;
};

// The expected texts put "0000-" and "000" before the number's integer value: 012345 → 12345 →
// 0000-00012345, 7 → 0000-0007. Empty or non-numeric input leaves just 0000-000.
void TstDeliveryNotes::numberText_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("printed");
    QTest::newRow("000123") << "000123" << "0000-000123";
    QTest::newRow("012345") << "012345" << "0000-00012345";
    QTest::newRow("7") << "7" << "0000-0007";
    QTest::newRow("empty") << "" << "0000-000";
    QTest::newRow("not a number") << "12A" << "0000-000";
}

void TstDeliveryNotes::numberText()
{
    QFETCH(QString, number);
    QFETCH(QString, printed);
    QCOMPARE(accounts::remitoNumberText(number), printed);
}

// Blanks and dashes are dropped and the digits are laid out as 2-8-1. Fewer than eleven digits are
// padded with zeros on the left: 12345678 → 00012345678 → 00-01234567-8. Empty input gives all
// zeros.
void TstDeliveryNotes::cuitText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("printed");
    QTest::newRow("eleven digits") << "20123456786" << "20-12345678-6";
    QTest::newRow("with dashes") << "20-12345678-6" << "20-12345678-6";
    QTest::newRow("with blanks") << "30 71234567 1" << "30-71234567-1";
    QTest::newRow("DNI") << "12345678" << "00-01234567-8";
    QTest::newRow("empty") << "" << "00-00000000-0";
}

void TstDeliveryNotes::cuitText()
{
    QFETCH(QString, typed);
    QFETCH(QString, printed);
    QCOMPARE(accounts::remitoCuitText(typed), printed);
}

// Shorter values are padded with blanks to 40, longer ones are cut at 40, and empty gives 40
// blanks.
void TstDeliveryNotes::valuesAreLaidIntoFortyColumns()
{
    QCOMPARE(accounts::remitoColumn(QStringLiteral("PEREZ JUAN")), QStringLiteral("PEREZ JUAN").leftJustified(40));
    const QString longName = QStringLiteral("DISTRIBUIDORA DE MATERIALES ELECTRICOS DEL NOROESTE S.A.");
    QCOMPARE(accounts::remitoColumn(longName), longName.left(40));
    QCOMPARE(accounts::remitoColumn(QString()), QString(40, QLatin1Char(' ')));
}

void TstDeliveryNotes::printoutOfRowsOneTwoAndFive()
{
    RemitoPrint p;
    p.number = QStringLiteral("000123");
    p.customerName = QStringLiteral("PEREZ MARIA ESTHER");
    p.vatCategory = QStringLiteral("RESP. INSCRIPTO");
    p.cuit = QStringLiteral("27-12345678-1");
    p.address = QStringLiteral("SAN MARTIN 1234");
    p.city = QStringLiteral("SALTA");
    p.province = QStringLiteral("SALTA");
    // Rows 1, 2 and 5 of the grid; the quantity exactly as typed.
    p.rows = {{QStringLiteral("00012"), QStringLiteral("2,5"), QStringLiteral("CLAVOS 2 PULGADAS x KG")},
              {QStringLiteral("7790001000012"), QStringLiteral("1"), QStringLiteral("TORNILLO")},
              {QStringLiteral("00500"), QStringLiteral("10"), QStringLiteral("ARANDELA")}};

    // Attribute characters that start some lines of the printout; the test takes them as given.
    const QString F1(QChar(0xF1)), F2(QChar(0xF2));
    const QString dash(40, QLatin1Char('-')), blank(40, QLatin1Char(' '));
    // The fixed lines are padded to 40, but the CUIT line and each code line are not. A code line
    // is the code, a run of blanks and the quantity as typed. City and province share one line,
    // joined by " - ".
    const QStringList expected = {
        dash,
        F2 + "         R  E  M  I  T  O     R        ",
        F1 + "                      NUM.0000-000123",
        F1 + "DOCUMENTO NO VALIDO COMO FACTURA        ",
        dash,
        "PEREZ MARIA ESTHER                      ",
        "RESP. INSCRIPTO                         ",
        "27-12345678-1",
        "SAN MARTIN 1234                         ",
        "SALTA - SALTA                           ",
        dash,
        "CODIGO                            CANT. ",
        "DESCRIPCION                             ",
        dash,
        "00012                            2,5",
        "CLAVOS 2 PULGADAS x KG                  ",
        "7790001000012                            1",
        "TORNILLO                                ",
        "00500                            10",
        "ARANDELA                                ",
        dash,
        blank,
        F1 + "FIRMA:__________________________________",
        blank,
        F1 + "ACLARACION:_____________________________",
        blank,
        dash,
    };
    const QStringList lines = accounts::remitoLines(p);
    // Sizes are checked first, then line by line, so a failure names the first line that differs.
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(lines.at(i), expected.at(i));
    // Every fixed line is 40 columns after its attribute character; no
    // price, no total anywhere.
    QCOMPARE(lines.at(1).size(), 40);
    QCOMPARE(lines.at(3).size(), 41);
    QCOMPARE(lines.at(22).size(), 41);
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QLatin1Char('$')));
}

void TstDeliveryNotes::missingAddressPrintsBlankLines_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("line9");
    QTest::addColumn<QString>("line10");
    const QString blank(40, QLatin1Char(' '));
    QTest::newRow("no address") << "" << "SALTA" << "SALTA" << blank << "SALTA - SALTA                           ";
    QTest::newRow("no city") << "MITRE 1" << "" << "SALTA" << "MITRE 1                                 " << blank;
    QTest::newRow("no province") << "MITRE 1" << "SALTA" << "" << "MITRE 1                                 " << blank;
}

void TstDeliveryNotes::missingAddressPrintsBlankLines()
{
    QFETCH(QString, address);
    QFETCH(QString, city);
    QFETCH(QString, province);
    QFETCH(QString, line9);
    QFETCH(QString, line10);
    RemitoPrint p;
    p.address = address;
    p.city = city;
    p.province = province;
    const QStringList lines = accounts::remitoLines(p);
    QCOMPARE(lines.at(8), line9);
    QCOMPARE(lines.at(9), line10);
}

// The recorder takes the fiscal device's place only while the note prints. The previous device
// goes back before any QCOMPARE, which returns early when it fails.
void TstDeliveryNotes::printedAsOneNonFiscalDocument()
{
    auto recorder = std::make_shared<sales::FiscalRecorder>();
    sales::PrinterFiscal printer;
    auto previous = sales::setFiscalDevice(recorder);
    RemitoPrint p;
    p.number = QStringLiteral("000001");
    p.rows = {{QStringLiteral("00001"), QStringLiteral("1"), QStringLiteral("A")}};
    accounts::printRemito(printer, p);
    sales::setFiscalDevice(previous);

    const auto calls = recorder->calls();
    const QStringList lines = accounts::remitoLines(p);
    // One AbrirNoFiscal, one LineaNoFiscal per printed line with that line as its only argument,
    // and one CerrarNoFiscal, hence lines + 2.
    QCOMPARE(calls.size(), lines.size() + 2);
    QCOMPARE(calls.first().name, QStringLiteral("AbrirNoFiscal"));
    QCOMPARE(calls.last().name, QStringLiteral("CerrarNoFiscal"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(calls.at(i + 1).name, QStringLiteral("LineaNoFiscal"));
        QCOMPARE(calls.at(i + 1).args, QStringList{lines.at(i)});
    }
}

// A balance of 100 plus a note total of 250,50 gives 350,50. The header is read back with its
// total as "250,5", without the trailing zero, and each line keeps its mark, including the empty
// one.
void TstDeliveryNotes::storedWithItsLinesAndCharged()
{
    const auto folder = m_folder->folder();
    addCustomer(folder, QStringLiteral("0001"), QStringLiteral("100"));
    Document d = note(QStringLiteral("000001"), QStringLiteral("0001"),
                      {{QStringLiteral("00001"), QStringLiteral("1"), QStringLiteral("250,50"), QStringLiteral("1")},
                       {QStringLiteral("00002"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("X")},
                       {QStringLiteral("00003"), QStringLiteral("1"), QStringLiteral("0"), QString()}});
    QCOMPARE(d.total, QStringLiteral("250,50"));
    const auto stored = accounts::DeliveryNoteFiles(folder).store(d);
    QCOMPARE(stored.number, QStringLiteral("000001"));
    QVERIFY(!stored.renumbered);
    QCOMPARE(balanceOf(folder, QStringLiteral("0001")), QStringLiteral("350,50"));

    auto db = folder.open(files::CtasCtes);
    sales::DocumentTables tables(*db);
    const auto back = tables.find(QStringLiteral("1"));
    QVERIFY(back);
    QCOMPARE(back->customerCode, QStringLiteral("0001"));
    QCOMPARE(back->total, QStringLiteral("250,5"));
    QCOMPARE(back->lines.size(), 3);
    QCOMPARE(back->lines.at(0).mark, QStringLiteral("1"));
    QCOMPARE(back->lines.at(1).mark, QStringLiteral("X"));
    QCOMPARE(back->lines.at(2).mark, QString());
    // Every stored line carries pagado "no", the note's date in fechaf and the customer's code.
    store::QueryView paid(*db, QStringLiteral("SELECT pagado, fechaf, cod_cli FROM CtasCtes1 WHERE numero = ?1"),
                          {QStringLiteral("000001")});
    QCOMPARE(paid.rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(paid.value(r, 0), QStringLiteral("no"));
        QCOMPARE(paid.value(r, 1), QStringLiteral("13/12/2026"));
        QCOMPARE(paid.value(r, 2), QStringLiteral("0001"));
    }
    // The Tickets file is not touched.
    auto tickets = folder.open(files::Tickets);
    QCOMPARE(store::TableView(*tickets, QStringLiteral("CtasCtes")).recordCount(), 0LL);
}

// The second note arrives with the number the first already took. store() moves it to 000002,
// reports renumbered, and still charges it: 10 + 5 = 15,00.
void TstDeliveryNotes::aTakenNumberTakesTheNextOne()
{
    const auto folder = m_folder->folder();
    addCustomer(folder, QStringLiteral("0001"), QStringLiteral("0"));
    const Document first = note(QStringLiteral("000001"), QStringLiteral("0001"),
                                {{QStringLiteral("00001"), QStringLiteral("1"), QStringLiteral("10")}});
    accounts::DeliveryNoteFiles(folder).store(first);
    // Another workstation showed the same number before the first stored it.
    const Document second = note(QStringLiteral("000001"), QStringLiteral("0001"),
                                 {{QStringLiteral("00002"), QStringLiteral("1"), QStringLiteral("5")}});
    const auto stored = accounts::DeliveryNoteFiles(folder).store(second);
    QCOMPARE(stored.number, QStringLiteral("000002"));
    QVERIFY(stored.renumbered);
    QCOMPARE(balanceOf(folder, QStringLiteral("0001")), QStringLiteral("15,00"));
}

// Each row holds one fault and a piece of text the problem message must contain; "all fine"
// expects no message at all.
void TstDeliveryNotes::problemsAreFoundBeforeAnything_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("says");
    const QStringList fine = {QStringLiteral("00001"), QStringLiteral("1"), QStringLiteral("10")};
    QTest::newRow("no number") << "" << "0001" << fine << "número";
    QTest::newRow("no customer") << "000001" << "" << fine << "código del cliente";
    QTest::newRow("unknown customer") << "000001" << "0099" << fine << "0099";
    QTest::newRow("no rows") << "000001" << "0001" << QStringList{} << "no tiene artículos";
    QTest::newRow("quantity not a number") << "000001" << "0001"
                                           << QStringList{"00001", "dos", "10"} << "cantidad";
    QTest::newRow("price not a number") << "000001" << "0001" << QStringList{"00001", "1", "1.0.0"} << "precio";
    QTest::newRow("all fine") << "000001" << "0001" << fine << "";
}

void TstDeliveryNotes::problemsAreFoundBeforeAnything()
{
    QFETCH(QString, number);
    QFETCH(QString, customer);
    QFETCH(QStringList, row);
    QFETCH(QString, says);
    const auto folder = m_folder->folder();
    addCustomer(folder, QStringLiteral("0001"), QStringLiteral("0"));
    // note() gets no rows here and the line is built by hand, since note() would dereference the
    // parsed "dos" or "1.0.0".
    Document d = note(number, customer, {});
    if (!row.isEmpty()) {
        DocumentLine l;
        l.code = row.at(0);
        l.quantity = row.at(1);
        l.unitPrice = row.at(2);
        l.total = QStringLiteral("10");
        d.lines = {l};
        d.total = QStringLiteral("10");
    }
    // problem() is only asked, nothing is stored, so every case starts from the same one-customer
    // folder.
    const QString problem = accounts::DeliveryNoteFiles(folder).problem(d);
    if (says.isEmpty())
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    else
        QVERIFY2(problem.contains(says), qPrintable(problem));
}

// Customer 0007 was never added, so store() throws StoreError. Afterwards neither CtasCtes nor
// CtasCtes1 holds a row: no header or line is left behind.
void TstDeliveryNotes::aCustomerGoneByThenStoresNothing()
{
    const auto folder = m_folder->folder();
    const Document d = note(QStringLiteral("000001"), QStringLiteral("0007"),
                            {{QStringLiteral("00001"), QStringLiteral("1"), QStringLiteral("10")}});
    QVERIFY_THROWS_EXCEPTION(store::StoreError, accounts::DeliveryNoteFiles(folder).store(d));
    QCOMPARE(countRows(folder, QStringLiteral("SELECT COUNT(*) FROM CtasCtes")), 0LL);
    QCOMPARE(countRows(folder, QStringLiteral("SELECT COUNT(*) FROM CtasCtes1")), 0LL);
}

// A copy is recognised only when number, customer and lines agree with what was stored. Another
// customer, a quantity of 3 instead of 2,5, or an unstored number each give false.
void TstDeliveryNotes::storedCopyIsRecognised()
{
    const auto folder = m_folder->folder();
    addCustomer(folder, QStringLiteral("0001"), QStringLiteral("0"));
    addCustomer(folder, QStringLiteral("0002"), QStringLiteral("0"));
    const Document d = note(QStringLiteral("000001"), QStringLiteral("0001"),
                            {{QStringLiteral("00001"), QStringLiteral("2,5"), QStringLiteral("10")}});
    const accounts::DeliveryNoteFiles files(folder);
    files.store(d);
    QVERIFY(files.isStoredCopy(d));
    Document otherCustomer = d;
    otherCustomer.customerCode = QStringLiteral("0002");
    QVERIFY(!files.isStoredCopy(otherCustomer));
    Document otherLines = note(QStringLiteral("000001"), QStringLiteral("0001"),
                               {{QStringLiteral("00001"), QStringLiteral("3"), QStringLiteral("10")}});
    QVERIFY(!files.isStoredCopy(otherLines));
    Document notStored = d;
    notStored.number = QStringLiteral("000002");
    QVERIFY(!files.isStoredCopy(notStored));
}

// Four workstations store notes for one customer at the same moment: every
// number once, every header with exactly its two lines, and the balance
// the sum of all the totals.
void TstDeliveryNotes::workstationsStoringAtOnce()
{
    const auto folder = m_folder->folder();
    addCustomer(folder, QStringLiteral("0001"), QStringLiteral("0"));
    constexpr int kProcesses = 4;
    constexpr int kNotes = 25;
    QList<QProcess *> children;
    for (int i = 0; i < kProcesses; ++i) {
        auto *p = new QProcess(this);
        // Children's error output goes into the test's own output, so a failing child can be seen.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--child"), m_folder->path, QString::number(kNotes)});
        children << p;
    }
    for (QProcess *p : children) {
        // Each child gets up to three minutes, and every child must exit with 0.
        QVERIFY(p->waitForFinished(180000));
        QCOMPARE(p->exitCode(), 0);
    }

    auto db = folder.open(files::CtasCtes);
    store::QueryView headers(*db, QStringLiteral("SELECT numero, total FROM CtasCtes ORDER BY numero"));
    QCOMPARE(headers.rowCount(), kProcesses * kNotes);
    QSet<QString> numbers;
    double sum = 0;
    for (int r = 0; r < headers.rowCount(); ++r) {
        numbers.insert(headers.value(r, 0));
        sum += *fmt::parseNumber(headers.value(r, 1));
    }
    // 100 headers and 100 distinct numbers: no number was used twice.
    QCOMPARE(numbers.size(), kProcesses * kNotes);
    // The LEFT JOIN counts 0 for a header with no lines at all, so both missing and extra lines
    // show up as rows here.
    store::QueryView orphans(*db, QStringLiteral("SELECT h.numero, COUNT(l.numero) FROM CtasCtes h "
                                                 "LEFT JOIN CtasCtes1 l ON l.numero = h.numero "
                                                 "GROUP BY h.numero HAVING COUNT(l.numero) <> 2"));
    QCOMPARE(orphans.rowCount(), 0);
    QCOMPARE(countRows(folder, QStringLiteral("SELECT COUNT(*) FROM CtasCtes1")), 2LL * kProcesses * kNotes);
    // The balance started at 0, so it must equal the sum of all stored totals, formatted the same
    // way as balanceOf.
    QCOMPARE(balanceOf(folder, QStringLiteral("0001")), fmt::formatNumber(sum, QStringLiteral("0.00")));
}

// A workstation killed at a random moment while it stores notes: whatever
// it left, every note has both lines and the balance is exactly the sum of
// the stored totals, never a note without its charge or a charge without
// its note.
void TstDeliveryNotes::killedWhileStoringLeavesWholeNotesOnly()
{
    const auto folder = m_folder->folder();
    addCustomer(folder, QStringLiteral("0001"), QStringLiteral("0"));
    // A fixed seed gives the same kill delays on every run.
    QRandomGenerator random(20261213);
    constexpr int kKills = 40;
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess writer;
        writer.setReadChannel(QProcess::StandardOutput);
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--child"), m_folder->path, QStringLiteral("-1")});
        QVERIFY(writer.waitForStarted());
        // Waiting for the child's "escribiendo" line ensures at least one note was stored before
        // each kill, so 40 kills leave at least 40 notes.
        QVERIFY2(writer.waitForReadyRead(30000), writer.readAllStandardError().constData());
        // bounded(1, 40) excludes 40, so the delay is 1 to 39 ms, landing the kill at various
        // points of a write.
        QThread::msleep(random.bounded(1, 40));
        writer.kill();
        QVERIFY(writer.waitForFinished(30000));
    }
    auto db = folder.open(files::CtasCtes);
    store::QueryView sum(*db, QStringLiteral("SELECT COUNT(*), SUM(total) FROM CtasCtes"));
    const long long notes = sum.value(0, 0).toLongLong();
    QVERIFY(notes >= kKills);
    store::QueryView broken(*db, QStringLiteral("SELECT h.numero FROM CtasCtes h "
                                                "LEFT JOIN CtasCtes1 l ON l.numero = h.numero "
                                                "GROUP BY h.numero HAVING COUNT(l.numero) <> 2"));
    QCOMPARE(broken.rowCount(), 0);
    // Two lines per stored note, with none left over from a note that was cut short.
    QCOMPARE(countRows(folder, QStringLiteral("SELECT COUNT(*) FROM CtasCtes1")), 2 * notes);
    // The balance started at 0, so it must equal the SUM of the surviving totals, formatted as
    // balanceOf does.
    QCOMPARE(balanceOf(folder, QStringLiteral("0001")),
             fmt::formatNumber(*fmt::parseNumber(sum.value(0, 1)), QStringLiteral("0.00")));
}

// runTestOrChild gets both the test class and storeNotes, which the children started with
// "--child" run instead of the tests.
int main(int argc, char **argv)
{
    return runTestOrChild<TstDeliveryNotes>(argc, argv, storeNotes);
}

#include "tst_delivery_notes.moc"
