/*
 * Tests the statement logic on temporary database folders built by a fixture: reading a date
 * range, re-pricing stored lines against current article prices, summing and listing a customer's
 * lines over an inclusive range, and recording a payment that lowers the balance. Each test
 * function and data row gets a fresh StatementFixture from init, which cleanup drops, so no rows
 * pass from one test to the next. Tests seed articles, customers, headers and lines through the
 * fixture. They then drive StatementFiles (consultar, grabar, paymentExists, customer) or the free
 * functions readRange, repriceLines and sumLines. Finally they read stored columns back to see
 * what was written.
 */
#include "accounts/statement.h"
#include "common/formats.h"
#include "statement_fixture.h"

#include <QFileInfo>
#include <QtTest>
#include <sqlcipher/sqlite3.h>

using accounts::DateRange;
using accounts::StatementFiles;
namespace files = store::files;

namespace {

// The range most tests use; both ends count, as the listing test shows with lines on the first and
// the last day.
DateRange march() { return {QDate(2026, 3, 1), QDate(2026, 3, 31)}; }

// Makes every new record of a table fail, behind the record store's back:
// the folder's file loses the table; on the test server a rule of the table
// refuses every record (a table dropped there would already stop the unit
// from starting). False when that could not be done.
bool refuseNewRecords(const TempDatabaseFolder &temp, const QString &file, const QString &table)
{
    // On the server the file's base name, lower-cased, names the schema; NOT VALID keeps existing
    // rows and makes only new inserts fail.
    if (temp.onServer())
        return test_server::admin(QStringLiteral("ALTER TABLE %1.%2 ADD CHECK (false) NOT VALID")
                                      .arg(QFileInfo(file).completeBaseName().toLower(), table.toLower()),
                                  temp.connection);
    sqlite3 *raw = nullptr;
    // Otherwise the file is opened directly with SQLite at the path the folder gives for it,
    // outside the record store.
    bool done = sqlite3_open(temp.folder().locate(file).toUtf8().constData(), &raw) == SQLITE_OK;
    done = done
           && sqlite3_exec(raw, QStringLiteral("DROP TABLE %1").arg(table).toUtf8().constData(), nullptr, nullptr,
                           nullptr)
                  == SQLITE_OK;
    // Closed on every path, whether opening or dropping worked, before the store opens the same
    // file.
    sqlite3_close(raw);
    return done;
}

// The name, tax number and VAT kind are fixed, so a Pagos record can be compared field by field
// against them.
accounts::StatementCustomer shown(const QString &code)
{
    return {code, QStringLiteral("GOMEZ JUAN"), QStringLiteral("20-17345678-4"), QStringLiteral("CONS. FINAL")};
}

} // namespace

class TestStatement : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readRangeRefusesWhatIsNotARange_data();
    void readRangeRefusesWhatIsNotARange();
    void repricingRewritesEveryLineOfTheArticle();
    void repricingOfAFewLinesRewritesOnlyThem();
    void repricingReachesEveryLineOfALongFile();
    void listingAndSumCountBothEndsOfTheRange();
    void paymentLowersTheBalanceAndIsRecorded();
    void paymentOfAnEmptyRangeRecordsZero();
    void paymentAfterRisenPricesLeavesTheBalanceBelowZero();
    void paymentOfAnUnknownCustomerWritesNothing();
    void balanceAndPaymentAreOneUnit();
    void paymentExistsForTheSameLastDate();
    void consultasKeepsOneRecord();

private:
    std::unique_ptr<StatementFixture> m_f;
};

void TestStatement::init()
{
    m_f = std::make_unique<StatementFixture>();
}

void TestStatement::cleanup()
{
    m_f.reset();
}

void TestStatement::readRangeRefusesWhatIsNotARange_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("problem");   // a word of the message; empty: accepted
    QTest::newRow("both") << "01/03/2026" << "31/03/2026" << "";
    QTest::newRow("one day") << "15/03/2026" << "15/03/2026" << "";
    QTest::newRow("first empty") << "" << "31/03/2026" << "Ingrese la Fecha Inicial";
    QTest::newRow("last blank") << "01/03/2026" << "   " << "Ingrese la Fecha Final";
    // The text has the right shape, but 31 February is no date, so parsing fails.
    QTest::newRow("first not a date") << "31/02/2026" << "31/03/2026" << "«31/02/2026» no es una fecha";
    QTest::newRow("last letters") << "01/03/2026" << "marzo" << "«marzo» no es una fecha";
    // First after last is refused; the same day at both ends, as in "one day", is accepted.
    QTest::newRow("reversed") << "01/04/2026" << "31/03/2026" << "posterior";
}

void TestStatement::readRangeRefusesWhatIsNotARange()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, problem);
    const accounts::RangeCheck check = accounts::readRange(first, last);
    if (problem.isEmpty()) {
        QVERIFY(check.range);
        QVERIFY(check.problem.isEmpty());
        // An accepted range holds exactly the dates fmt::parseDate reads from the same text.
        QCOMPARE(check.range->first, *fmt::parseDate(first));
        QCOMPARE(check.range->last, *fmt::parseDate(last));
    } else {
        QVERIFY(!check.range);
        QVERIFY2(check.problem.contains(problem), qPrintable(check.problem));
    }
}

// Repricing covers every line of the file, of any customer and date, not only the asked customer
// or range; the list-1 price is used even for a list-2 line.
void TestStatement::repricingRewritesEveryLineOfTheArticle()
{
    m_f->article(QStringLiteral("A1"), QStringLiteral("12,5"));
    m_f->article(QStringLiteral("A2"), QStringLiteral("3"));
    m_f->article(QStringLiteral("NOPRICE"), QString());
    m_f->customer(QStringLiteral("0001"), QStringLiteral("GOMEZ JUAN"), QStringLiteral("60"));
    m_f->header(QStringLiteral("000001"), QStringLiteral("0001"), QStringLiteral("60"), QStringLiteral("02/01/2025"));
    // Lines of two customers, any date, from lists 1 and 2; one of an article
    // since deleted, one of an article without a list-1 price, one whose
    // code is typed in other letters.
    using L = StatementFixture::Line;
    m_f->line(L{"000001", "0001", "A1", "2", "10", "20", "02/01/2025", "1"});
    m_f->line(L{"000002", "0002", "A1", "3", "10", "30", "15/06/2026", "2"});
    m_f->line(L{"000002", "0002", "A2", "0,333", "2", "0,67", "15/06/2026", "1"});
    m_f->line(L{"000003", "0001", "GONE", "1", "5", "5", "02/01/2025", "1"});
    m_f->line(L{"000003", "0001", "NOPRICE", "1", "7", "7", "02/01/2025", "1"});
    m_f->line(L{"000004", "0001", "a1", "1", "10", "10", "02/01/2025", "1"});

    StatementFiles files(m_f->temp.folder());
    const auto statement = files.consultar(QStringLiteral("0001"), {QDate(2025, 1, 1), QDate(2025, 1, 31)});
    // Four lines are rewritten: both A1 lines, the A2 line and the "a1" line. The deleted article
    // and the one with no price keep their amounts.
    QCOMPARE(statement.repriced, 4);

    QCOMPARE(m_f->column(files::CtasCtes, "CtasCtes1", "pr1_art"),
             QStringList({"12,5", "12,5", "3", "5", "7", "12,5"}));
    QCOMPARE(m_f->column(files::CtasCtes, "CtasCtes1", "pr2_art"),
             QStringList({"25", "37,5", "1", "5", "7", "12,5"}));
    // Price list and quantity are left as they were.
    QCOMPARE(m_f->column(files::CtasCtes, "CtasCtes1", "ref_pre"), QStringList({"1", "2", "1", "1", "1", "1"}));
    QCOMPARE(m_f->column(files::CtasCtes, "CtasCtes1", "can_art"), QStringList({"2", "3", "0,333", "1", "1", "1"}));
    // Neither the note's total nor the balance is re-priced.
    QCOMPARE(m_f->column(files::CtasCtes, "CtasCtes", "total"), QStringList({"60"}));
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("SALDO")), QStringLiteral("60"));

    // The statement shows the new amounts.
    const int total = statement.listing.fields.indexOf(QStringLiteral("pr2_art"));
    QStringList totals;
    for (const QStringList &row : statement.listing.rows)
        totals << row.value(total);
    // The January listing of 0001 holds lines one, four, five and six; the two lines of 0002 are
    // left out.
    QCOMPARE(totals, QStringList({"25", "5", "7", "12,5"}));
    // 25+5+7+12,5 = 49,50, written with two decimals and a comma.
    QCOMPARE(statement.listing.total, QStringLiteral("49,50"));

    // A second pass finds nothing to change.
    QCOMPARE(files.consultar(QStringLiteral("0001"), march()).repriced, 0);
}

// Nine B1 lines at 1×7 match the price already; the A1 line of 2×4=8 becomes 2×5=10, and the GONE
// line keeps its 3.
void TestStatement::repricingOfAFewLinesRewritesOnlyThem()
{
    // Most lines are at the present prices already; one of note 000002 is not.
    m_f->article(QStringLiteral("A1"), QStringLiteral("5"));
    m_f->article(QStringLiteral("B1"), QStringLiteral("7"));
    using L = StatementFixture::Line;
    for (const char *numero : {"000001", "000002", "000003"})
        for (int i = 0; i < 3; ++i)
            m_f->line(L{numero, "0001", "B1", "1", "7", "7", "10/03/2026"});
    m_f->line(L{"000002", "0001", "A1", "2", "4", "8", "10/03/2026"});
    m_f->line(L{"000004", "0001", "GONE", "1", "3", "3", "10/03/2026"});

    StatementFiles files(m_f->temp.folder());
    QCOMPARE(files.consultar(QStringLiteral("0001"), march()).repriced, 1);
    QCOMPARE(m_f->column(files::CtasCtes, "CtasCtes1", "pr2_art"),
             QStringList({"7", "7", "7", "7", "7", "7", "7", "7", "7", "10", "3"}));
    // Position nine is the A1 line, which comes after the nine B1 lines in the column.
    QCOMPARE(m_f->column(files::CtasCtes, "CtasCtes1", "pr1_art").at(9), QStringLiteral("5"));
}

void TestStatement::repricingReachesEveryLineOfALongFile()
{
    // The lines are gone through a stretch at a time: none may fall between
    // two stretches, nor be rewritten twice.
    m_f->article(QStringLiteral("A1"), QStringLiteral("2,5"));
    // Numbers group ten lines per note: i=0..9 gives 000001, i=10 gives 000002. Every line starts
    // at price 1 while the article costs 2,5, so every one must change.
    constexpr int count = 20000;
    {
        auto db = m_f->temp.open(files::CtasCtes);
        store::Transaction tx(*db);
        store::TableView v(*db, QStringLiteral("CtasCtes1"));
        for (int i = 0; i < count; ++i) {
            v.addNew();
            v.setValue(QStringLiteral("numero"), QString::number(i / 10 + 1).rightJustified(6, QLatin1Char('0')));
            v.setValue(QStringLiteral("cod_cli"), QStringLiteral("0001"));
            v.setValue(QStringLiteral("cod_art"), QStringLiteral("A1"));
            v.setValue(QStringLiteral("can_art"), QString::number(i % 7 + 1));
            v.setValue(QStringLiteral("pr1_art"), QStringLiteral("1"));
            v.setValue(QStringLiteral("pr2_art"), QString::number(i % 7 + 1));
            v.update();
        }
        tx.commit();
    }
    StatementFiles files(m_f->temp.folder());
    int ticks = 0;
    int repriced = 0;
    {
        // repriceLines works inside the caller's transaction on the unit and calls the callback
        // between stretches.
        store::Transaction tx(files.unit());
        repriced = accounts::repriceLines(files.unit(), [&] { ++ticks; });
        tx.commit();
    }
    QCOMPARE(repriced, count);
    // The callback must run at least twice, so 20000 lines take more than one stretch.
    QVERIFY2(ticks >= 2, "the window is let paint between stretches");
    const QStringList totals = m_f->column(files::CtasCtes, "CtasCtes1", "pr2_art");
    QCOMPARE(totals.size(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(totals.at(i), fmt::plainNumber((i % 7 + 1) * 2.5));
    // A second run returns zero, so no line was left at its old price.
    QCOMPARE(accounts::repriceLines(files.unit()), 0);
}

// Each amount is a different power of ten, so the sum names the lines counted: 10+100+1000 = 1110
// means 01/03, 15/03 and 31/03. The 28/02 (1) and 01/04 (10000) lines and the 0002 line (100000)
// are left out.
void TestStatement::listingAndSumCountBothEndsOfTheRange()
{
    // Amounts that tell which lines were counted; written out of date order.
    using L = StatementFixture::Line;
    m_f->line(L{"000005", "0001", "X", "1", "1000", "1000", "31/03/2026"});
    m_f->line(L{"000001", "0001", "X", "1", "1", "1", "28/02/2026"});
    m_f->line(L{"000002", "0001", "X", "1", "10", "10", "01/03/2026"});
    m_f->line(L{"000006", "0001", "X", "1", "10000", "10000", "01/04/2026"});
    m_f->line(L{"000003", "0001", "X", "1", "100", "100", "15/03/2026"});
    m_f->line(L{"000004", "0002", "X", "1", "100000", "100000", "15/03/2026"});

    StatementFiles files(m_f->temp.folder());
    // sumLines reads the unit directly, without re-pricing.
    QCOMPARE(accounts::sumLines(files.unit(), QStringLiteral("0001"), march()), 1110.0);

    const auto statement = files.consultar(QStringLiteral("0001"), march());
    QCOMPARE(statement.listing.fields,
             QStringList({"numero", "fecha", "cod_art", "des_art", "can_art", "pr1_art", "pr2_art"}));
    QStringList numbers, dates;
    for (const QStringList &row : statement.listing.rows) {
        numbers << row.value(0);
        dates << row.value(1);
    }
    // Rows come in date order although they were written out of order.
    QCOMPARE(numbers, QStringList({"000002", "000003", "000005"}));
    QCOMPARE(dates, QStringList({"01/03/2026", "15/03/2026", "31/03/2026"}));
    QCOMPARE(statement.listing.total, QStringLiteral("1110,00"));
}

// Balance 200 minus 100+50 gives 50; ULT_PAGO takes the range's last day, and the Pagos record
// copies the shown customer's fields.
void TestStatement::paymentLowersTheBalanceAndIsRecorded()
{
    m_f->customer(QStringLiteral("0001"), QStringLiteral("GOMEZ JUAN"), QStringLiteral("200"));
    using L = StatementFixture::Line;
    m_f->line(L{"000001", "0001", "X", "1", "100", "100,00", "01/03/2026"});
    m_f->line(L{"000002", "0001", "X", "2", "25", "50,00", "31/03/2026"});

    StatementFiles files(m_f->temp.folder());
    const auto payment = files.grabar(shown(QStringLiteral("0001")), march());
    QVERIFY(payment.customerFound);
    QCOMPARE(payment.total, 150.0);
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("SALDO")), QStringLiteral("50"));
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("ULT_PAGO")), QStringLiteral("31/03/2026"));
    QCOMPARE(m_f->column(files::Pagos, "Pagos", "total"), QStringList({"150"}));
    QCOMPARE(m_f->column(files::Pagos, "Pagos", "fecha"), QStringList({"31/03/2026"}));
    QCOMPARE(m_f->column(files::Pagos, "Pagos", "cod_cli || '|' || des_cli || '|' || cuit || '|' || tipo_iva"),
             QStringList({"0001|GOMEZ JUAN|20-17345678-4|CONS. FINAL"}));

    // Paying the same range again is possible and lowers the balance again.
    QVERIFY(files.paymentExists(QStringLiteral("0001"), QDate(2026, 3, 31)));
    // grabar itself does not refuse a repeat: 50−150 = −100 and a second record is written.
    files.grabar(shown(QStringLiteral("0001")), march());
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("SALDO")), QStringLiteral("-100"));
    QCOMPARE(m_f->column(files::Pagos, "Pagos", "total"), QStringList({"150", "150"}));
}

// The 28/02 line is outside the range and the 15/03 line belongs to 0002, so the total is 0. The
// balance stays 200, yet a zero payment is still recorded and ULT_PAGO is set.
void TestStatement::paymentOfAnEmptyRangeRecordsZero()
{
    m_f->customer(QStringLiteral("0001"), QStringLiteral("GOMEZ JUAN"), QStringLiteral("200"));
    using L = StatementFixture::Line;
    m_f->line(L{"000001", "0001", "X", "1", "100", "100", "28/02/2026"});
    m_f->line(L{"000002", "0002", "X", "1", "50", "50", "15/03/2026"});

    StatementFiles files(m_f->temp.folder());
    const auto payment = files.grabar(shown(QStringLiteral("0001")), march());
    QVERIFY(payment.customerFound);
    QCOMPARE(payment.total, 0.0);
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("SALDO")), QStringLiteral("200"));
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("ULT_PAGO")), QStringLiteral("31/03/2026"));
    QCOMPARE(m_f->column(files::Pagos, "Pagos", "total"), QStringList({"0"}));
}

void TestStatement::paymentAfterRisenPricesLeavesTheBalanceBelowZero()
{
    // Charged at 10 each; the price has risen to 15 since.
    m_f->article(QStringLiteral("A1"), QStringLiteral("15"));
    m_f->customer(QStringLiteral("0001"), QStringLiteral("GOMEZ JUAN"), QStringLiteral("20"));
    using L = StatementFixture::Line;
    m_f->line(L{"000001", "0001", "A1", "2", "10", "20", "10/03/2026"});

    StatementFiles files(m_f->temp.folder());
    // consultar rewrites the line from 2×10=20 to 2×15=30 before the payment, so grabar takes 30
    // and 20−30 leaves −10.
    files.consultar(QStringLiteral("0001"), march());
    QCOMPARE(files.grabar(shown(QStringLiteral("0001")), march()).total, 30.0);
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("SALDO")), QStringLiteral("-10"));
}

// Only a line exists for 9999, no customer row.
void TestStatement::paymentOfAnUnknownCustomerWritesNothing()
{
    using L = StatementFixture::Line;
    m_f->line(L{"000001", "9999", "X", "1", "100", "100", "15/03/2026"});
    StatementFiles files(m_f->temp.folder());
    QVERIFY(!files.customer(QStringLiteral("9999")));
    const auto payment = files.grabar(shown(QStringLiteral("9999")), march());
    QVERIFY(!payment.customerFound);
    QVERIFY(m_f->column(files::Pagos, "Pagos", "total").isEmpty());
}

// The customer's balance update and the Pagos insert share one transaction; when the insert fails,
// both are undone.
void TestStatement::balanceAndPaymentAreOneUnit()
{
    m_f->customer(QStringLiteral("0001"), QStringLiteral("GOMEZ JUAN"), QStringLiteral("200"));
    using L = StatementFixture::Line;
    m_f->line(L{"000001", "0001", "X", "1", "100", "100", "15/03/2026"});
    // The payment cannot be recorded: it fails after the balance was
    // lowered inside the unit.
    QVERIFY(refuseNewRecords(m_f->temp, files::Pagos, QStringLiteral("Pagos")));

    StatementFiles files(m_f->temp.folder());
    // The store's error reaches the caller of grabar, and both customer fields are checked
    // afterwards.
    QVERIFY_THROWS_EXCEPTION(store::StoreError, files.grabar(shown(QStringLiteral("0001")), march()));
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("SALDO")), QStringLiteral("200"));
    QCOMPARE(m_f->customerField(QStringLiteral("0001"), QStringLiteral("ULT_PAGO")), QString());
}

void TestStatement::paymentExistsForTheSameLastDate()
{
    // With no lines the payment totals 0 but is still recorded, which is all paymentExists looks
    // at.
    m_f->customer(QStringLiteral("0001"), QStringLiteral("GOMEZ JUAN"), QStringLiteral("0"));
    StatementFiles files(m_f->temp.folder());
    QVERIFY(!files.paymentExists(QStringLiteral("0001"), QDate(2026, 3, 31)));
    files.grabar(shown(QStringLiteral("0001")), march());
    QVERIFY(files.paymentExists(QStringLiteral("0001"), QDate(2026, 3, 31)));
    // The match needs both the customer code and the exact last date: a day earlier or another
    // code gives false.
    QVERIFY(!files.paymentExists(QStringLiteral("0001"), QDate(2026, 3, 30)));
    QVERIFY(!files.paymentExists(QStringLiteral("0002"), QDate(2026, 3, 31)));
}

// After consultar the Consultas table holds one record, for the asked customer and range, whatever
// extra records it held before.
void TestStatement::consultasKeepsOneRecord()
{
    using L = StatementFixture::Line;
    m_f->line(L{"000001", "0001", "X", "1", "100", "100", "15/03/2026"});
    {
        // A second parameters record, as a damaged file might hold.
        auto db = m_f->temp.open(files::CtasCtes);
        store::TableView v(*db, QStringLiteral("Consultas"));
        v.addNew();
        v.setValue(QStringLiteral("cod_cli"), QStringLiteral("0001"));
        v.setValue(QStringLiteral("fecha1"), QStringLiteral("01/01/2026"));
        v.setValue(QStringLiteral("fecha2"), QStringLiteral("31/12/2026"));
        v.update();
    }
    StatementFiles files(m_f->temp.folder());
    const auto statement = files.consultar(QStringLiteral("0001"), march());
    QCOMPARE(statement.listing.rows.size(), 1);
    QCOMPARE(m_f->column(files::CtasCtes, "Consultas", "cod_cli || '|' || fecha1 || '|' || fecha2"),
             QStringList({"0001|2026-03-01|2026-03-31"}));
}

// No widget is built, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestStatement)

#include "tst_statement.moc"
