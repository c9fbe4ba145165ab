/*
 * Tests units opened by DatabaseFolder::openUnit, which put several catalogue files behind one
 * Database so tables are reached by plain name, queries join across files and one
 * store::Transaction covers every file. The same executable also serves as a child process: main
 * passes runChild to runTestOrChild, and the tests start children with "--child <folder> <mode>"
 * to write delivery notes endlessly or edit one header once. The crash test starts that writer
 * again and again, kills it after a random delay and uses brokenPairs to check that every stored
 * document still matches its lines and the customer's balance. Each test slot gets a fresh
 * TempDatabaseFolder from init, dropped in cleanup.
 */
#include "common/formats.h"
#include "store/database_folder.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <cstdio>

// Several files of the folder as one unit: plain table names, one
// transaction over all of them, and a writer killed at random moments that
// never leaves a document without its balance or a balance without its
// document.

using store::StoreError;
using store::TableView;
namespace files = store::files;

namespace {

// What a child process does ("--child <folder> <mode>").
enum ChildMode {
    kDeliveryNotesInOneUnit = 1,     // header + lines + balance in one transaction, forever
    kDeliveryNotesInTwoSteps = 2,    // the same in two transactions (what the unit prevents)
    kChangeFirstHeaderTotal = 3,     // another workstation changes document 000001 once
};

// Every note gets exactly this many lines; brokenPairs counts a header with any other number of
// lines as broken.
constexpr int kLinesPerNote = 3;

// Totals and balances are stored as text formatted here, and parsed reads them back as numbers.
QString number(double value)
{
    return fmt::plainNumber(value);
}

// Text that does not parse counts as 0.0.
double parsed(const QString &text)
{
    return fmt::parseNumberOrZero(text).value_or(0.0);
}

// Writes notes in an endless loop and never returns normally; it ends only by an exception or by
// being killed. With oneUnit both files sit behind one Database, otherwise each file gets its own.
int storeNotesForever(const store::DatabaseFolder &folder, bool oneUnit)
{
    std::unique_ptr<store::Database> unit, notes, customers;
    store::Database *notesDb = nullptr;
    store::Database *customersDb = nullptr;
    if (oneUnit) {
        unit = folder.openUnit({files::CtasCtes, files::Clientes});
        // Both pointers alias the unit, so a Transaction on notesDb also covers the CLIENTES
        // write.
        notesDb = customersDb = unit.get();
    } else {
        notes = folder.open(files::CtasCtes);
        customers = folder.open(files::Clientes);
        notesDb = notes.get();
        customersDb = customers.get();
    }
    TableView head(*notesDb, QStringLiteral("CtasCtes"));
    TableView lines(*notesDb, QStringLiteral("CtasCtes1"));
    TableView customer(*customersDb, QStringLiteral("CLIENTES"));
    customer.setIndex(QStringLiteral("COD_CLIENT"));
    head.moveLast();
    // Numbering goes on after the last stored header, so a writer restarted after a kill does not
    // reuse numbers: a last header 000041 gives next 42, and an empty table starts at 1.
    int next = head.eof() ? 1 : head.value(QStringLiteral("numero")).toInt() + 1;
    // This line tells the parent that the files are open and writing is about to start; the flush
    // is needed because stdout to a pipe is buffered and the parent would otherwise wait for
    // nothing.
    std::puts("listo");
    std::fflush(stdout);

    // Adds a note's total to SALDO of customer 0001, throwing NoRecord if that customer is
    // missing.
    auto charge = [&](double total) {
        if (!customer.seek(QStringLiteral("0001")))
            throw StoreError(StoreError::Kind::NoRecord, QStringLiteral("falta el cliente 0001"));
        customer.edit();
        customer.setValue(QStringLiteral("SALDO"), number(customer.number(QStringLiteral("SALDO")) + total));
        customer.update();
    };
    for (;; ++next) {
        // The loop counter becomes a six-digit document number, for example 42 gives 000042.
        const QString numero = fmt::formatNumber(next, QStringLiteral("000000"));
        double total = 0;
        store::Transaction tx(*notesDb);
        head.addNew();
        head.setValue(QStringLiteral("numero"), numero);
        head.setValue(QStringLiteral("cod_cli"), QStringLiteral("0001"));
        head.setValue(QStringLiteral("fecha"), QStringLiteral("01/03/2027"));
        // The total is computed before the lines are written; for next 10, next % 9 is 1, so the
        // lines cost 1, 1,5 and 2 and the total is 4,5, the same values the line loop stores as
        // pr1_art.
        for (int i = 1; i <= kLinesPerNote; ++i)
            total += (next % 9 + i) * 0.5;
        head.setValue(QStringLiteral("total"), number(total));
        head.update();
        for (int i = 1; i <= kLinesPerNote; ++i) {
            lines.addNew();
            lines.setValue(QStringLiteral("numero"), numero);
            lines.setValue(QStringLiteral("cod_art"), fmt::formatNumber(i, QStringLiteral("00000")));
            lines.setValue(QStringLiteral("can_art"), QStringLiteral("1"));
            lines.setValue(QStringLiteral("pr1_art"), number((next % 9 + i) * 0.5));
            lines.update();
        }
        // In one unit the balance is charged inside the same transaction before commit; in two
        // steps the note is committed first and the balance in a second transaction, so a kill
        // between them leaves a document with no matching balance, the case brokenPairs reports.
        if (oneUnit) {
            charge(total);
            tx.commit();
        } else {
            tx.commit();
            store::Transaction second(*customersDb);
            charge(total);
            second.commit();
        }
    }
}

// Exit codes: 0 after the edit, 2 when document 000001 is not there, 4 for an unknown mode; the
// two note modes only end by being killed.
int runChild(const QString &path, int mode)
{
    const store::DatabaseFolder folder = TempDatabaseFolder::at(path);
    switch (mode) {
    case kDeliveryNotesInOneUnit:
        return storeNotesForever(folder, true);
    case kDeliveryNotesInTwoSteps:
        return storeNotesForever(folder, false);
    case kChangeFirstHeaderTotal: {
        auto db = folder.open(files::CtasCtes);
        TableView head(*db, QStringLiteral("CtasCtes"));
        head.setIndex(QStringLiteral("numero"));
        if (!head.seek(QStringLiteral("000001")))
            return 2;
        head.edit();
        // Sets the total to 99, the value the view test waits to see in its own process.
        head.setValue(QStringLiteral("total"), QStringLiteral("99"));
        head.update();
        return 0;
    }
    }
    return 4;
}

void addCustomer(store::Database &db, const QString &code, const QString &saldo)
{
    TableView c(db, QStringLiteral("CLIENTES"));
    c.addNew();
    c.setValue(QStringLiteral("COD_CLIENT"), code);
    c.setValue(QStringLiteral("SALDO"), saldo);
    c.update();
}

// With an empty file the table comes from the unit's first file that has it; otherwise from the
// named file.
void addHeader(store::Database &db, const QString &numero, const QString &total, const QString &file = {})
{
    TableView h(db, QStringLiteral("CtasCtes"), file);
    h.addNew();
    h.setValue(QStringLiteral("numero"), numero);
    h.setValue(QStringLiteral("total"), total);
    h.update();
}

QString saldoOf(const store::DatabaseFolder &folder, const QString &code)
{
    auto db = folder.open(files::Clientes);
    TableView c(*db, QStringLiteral("CLIENTES"));
    c.setIndex(QStringLiteral("COD_CLIENT"));
    // A missing customer yields a placeholder text, so a failed QCOMPARE shows that rather than an
    // empty string.
    return c.seek(code) ? c.value(QStringLiteral("SALDO")) : QStringLiteral("(no está)");
}

long long countIn(const store::DatabaseFolder &folder, const QString &file, const QString &table)
{
    auto db = folder.open(file);
    return TableView(*db, table).recordCount();
}

// What is broken in the folder's delivery notes: empty when every document
// has its lines and the customer's balance is the sum of the documents.
QString brokenPairs(const store::DatabaseFolder &folder, long long *documents)
{
    // One query over both files returns a single row of five columns: document count, sum of
    // header totals, customer 0001's SALDO, headers whose line count differs from kLinesPerNote or
    // whose total differs from their lines' pr1_art sum, and lines with no header.
    auto unit = folder.openUnit({files::CtasCtes, files::Clientes});
    store::QueryView q(*unit,
                       QStringLiteral("SELECT (SELECT count(*) FROM CtasCtes), (SELECT coalesce(sum(total), 0) FROM CtasCtes), "
                                      "(SELECT SALDO FROM CLIENTES WHERE COD_CLIENT = '0001'), "
                                      "(SELECT count(*) FROM CtasCtes h WHERE %1 <> (SELECT count(*) FROM CtasCtes1 l "
                                      "WHERE l.numero = h.numero) OR h.total <> (SELECT coalesce(sum(pr1_art), 0) FROM CtasCtes1 l "
                                      "WHERE l.numero = h.numero)), "
                                      "(SELECT count(*) FROM CtasCtes1 l WHERE NOT EXISTS "
                                      "(SELECT 1 FROM CtasCtes h WHERE h.numero = l.numero))")
                           .arg(kLinesPerNote));
    *documents = q.value(0, 0).toLongLong();
    QStringList broken;
    // Totals are compared as numbers, since the query's sum and the stored SALDO may be formatted
    // differently.
    if (parsed(q.value(0, 1)) != parsed(q.value(0, 2)))
        broken << QStringLiteral("documents total %1, balance %2").arg(q.value(0, 1), q.value(0, 2));
    // Counts come back as text, so a clean folder shows the string "0".
    if (q.value(0, 3) != QLatin1String("0"))
        broken << QStringLiteral("%1 documents without their lines").arg(q.value(0, 3));
    if (q.value(0, 4) != QLatin1String("0"))
        broken << QStringLiteral("%1 lines without their document").arg(q.value(0, 4));
    return broken.join(QStringLiteral("; "));
}

} // namespace

class TestUnitOfWork : public QObject {
    Q_OBJECT
private slots:
    // Each test slot starts from a fresh temporary folder.
    void init();
    void cleanup();

    void unitHoldsFilesInCatalogueOrderWithPlainTableNames();
    void transactionCommitsEveryFileOrNone();
    void sameNamedTableIsTheFirstFilesOrTheNamedOnes();
    void passwordFilesJoinWithTheirOwnPasswords();
    void viewOfAnAttachedFileSeesAnotherWorkstationsWrite();
    void killedWriterLeavesEveryDocumentWithItsBalance();

private:
    std::unique_ptr<TempDatabaseFolder> m_folder;
};

void TestUnitOfWork::init()
{
    m_folder = std::make_unique<TempDatabaseFolder>();
}

void TestUnitOfWork::cleanup()
{
    m_folder.reset();
}

void TestUnitOfWork::unitHoldsFilesInCatalogueOrderWithPlainTableNames()
{
    // Files are passed out of order on purpose.
    auto unit = m_folder->folder().openUnit({files::CtasCtes, files::Clientes, files::Articulos});
    // fileNames follows the catalogue order, not the order the files were passed in.
    QCOMPARE(unit->fileNames(), (QStringList{files::Articulos, files::Clientes, files::CtasCtes}));
    // Table names resolve without their file and without regard to case, as the lower-case
    // "clientes" shows.
    for (const char *table : {"Articulos", "CLIENTES", "clientes", "CtasCtes1", "Consultas"})
        QVERIFY2(unit->hasTable(QString::fromLatin1(table)), table);
    // Pagos lives in a file outside this unit, so the unit does not report it.
    QVERIFY(!unit->hasTable(QStringLiteral("Pagos")));

    TableView articles(*unit, QStringLiteral("Articulos"));
    articles.addNew();
    articles.setValue(QStringLiteral("ART"), QStringLiteral("00007"));
    articles.setValue(QStringLiteral("NE1"), QStringLiteral("12,5"));
    articles.update();
    TableView lines(*unit, QStringLiteral("CtasCtes1"));
    lines.addNew();
    lines.setValue(QStringLiteral("numero"), QStringLiteral("000001"));
    lines.setValue(QStringLiteral("cod_art"), QStringLiteral("00007"));
    lines.setValue(QStringLiteral("pr1_art"), QStringLiteral("10"));
    lines.update();
    // The definition carries the plain table name, with no file prefix.
    QCOMPARE(lines.definition().name, QStringLiteral("CtasCtes1"));

    // The statement's re-pricing: stored lines read against today's prices.
    store::QueryView repriced(*unit, QStringLiteral("SELECT l.numero, a.NE1 FROM CtasCtes1 l "
                                                    "JOIN Articulos a ON a.ART = l.cod_art WHERE l.numero = ?1"),
                              {QStringLiteral("000001")});
    QCOMPARE(repriced.rowCount(), 1);
    QCOMPARE(repriced.value(QStringLiteral("NE1")), QStringLiteral("12,5"));
    // Lists ART values of Articulos ordered by ART; row 0, column 0 is the article just written.
    store::OrderedList list(*unit, QStringLiteral("Articulos"), {QStringLiteral("ART")}, QStringLiteral("ART"));
    QCOMPARE(list.value(0, 0), QStringLiteral("00007"));

    // Each write went to its own file.
    QCOMPARE(countIn(m_folder->folder(), files::Articulos, QStringLiteral("Articulos")), 1LL);
    QCOMPARE(countIn(m_folder->folder(), files::CtasCtes, QStringLiteral("CtasCtes1")), 1LL);

    try {
        TableView missing(*unit, QStringLiteral("Pagos"));
        QFAIL("opened a table of a file outside the unit");
    } catch (const StoreError &e) {
        QCOMPARE(e.kind(), StoreError::Kind::Schema);
        // The error must name the missing table and the CtasCtes file.
        QVERIFY2(e.message().contains(QStringLiteral("Pagos")) && e.message().contains(files::CtasCtes),
                 qPrintable(e.message()));
    }
    try {
        // A unit refuses to open when any of its files is missing, naming that file in a
        // MissingFile error.
        m_folder->folder().openUnit({files::Clientes, QStringLiteral("Nada.mdb")});
        QFAIL("opened a unit with a missing file");
    } catch (const StoreError &e) {
        QCOMPARE(e.kind(), StoreError::Kind::MissingFile);
        QVERIFY(e.message().contains(QStringLiteral("Nada.mdb")));
    }
}

void TestUnitOfWork::transactionCommitsEveryFileOrNone()
{
    const store::DatabaseFolder folder = m_folder->folder();
    {
        auto db = folder.open(files::Clientes);
        addCustomer(*db, QStringLiteral("0001"), QStringLiteral("100"));
    }
    // Customer and payment files in one unit, so one transaction spans both.
    auto unit = folder.openUnit({files::Clientes, files::Pagos});
    TableView customer(*unit, QStringLiteral("CLIENTES"));
    customer.setIndex(QStringLiteral("COD_CLIENT"));
    TableView payments(*unit, QStringLiteral("Pagos"));
    auto pay = [&](const QString &amount) {
        QVERIFY(customer.seek(QStringLiteral("0001")));
        customer.edit();
        customer.setValue(QStringLiteral("SALDO"), number(customer.number(QStringLiteral("SALDO")) - parsed(amount)));
        customer.update();
        payments.addNew();
        payments.setValue(QStringLiteral("cod_cli"), QStringLiteral("0001"));
        payments.setValue(QStringLiteral("total"), amount);
        payments.update();
    };
    {
        store::Transaction tx(*unit);
        pay(QStringLiteral("30"));
        // Inside the transaction the view already sees the new balance.
        QCOMPARE(customer.value(QStringLiteral("SALDO")), QStringLiteral("70"));
        // no commit: the payment failed half way
    }
    // Leaving the scope without commit rolled back both the balance and the payment, as a fresh
    // open of each file shows.
    QCOMPARE(saldoOf(folder, QStringLiteral("0001")), QStringLiteral("100"));
    QCOMPARE(countIn(folder, files::Pagos, QStringLiteral("Pagos")), 0LL);
    // The unit's own views read again what is stored.
    QCOMPARE(customer.value(QStringLiteral("SALDO")), QStringLiteral("100"));
    QCOMPARE(payments.recordCount(), 0LL);

    {
        store::Transaction tx(*unit);
        pay(QStringLiteral("30"));
        tx.commit();
    }
    // With commit both writes are stored: 100 minus 30 gives 70, and one payment.
    QCOMPARE(saldoOf(folder, QStringLiteral("0001")), QStringLiteral("70"));
    QCOMPARE(countIn(folder, files::Pagos, QStringLiteral("Pagos")), 1LL);

    // A failure in the second file undoes the first one's write as well.
    {
        store::Transaction tx(*unit);
        QVERIFY(customer.seek(QStringLiteral("0001")));
        customer.edit();
        customer.setValue(QStringLiteral("SALDO"), QStringLiteral("0"));
        customer.update();
        payments.addNew();
        // "ayer" is refused as a date.
        QVERIFY_THROWS_EXCEPTION(StoreError, payments.setValue(QStringLiteral("fecha"), QStringLiteral("ayer")));
        QVERIFY_THROWS_EXCEPTION(StoreError, payments.update());
        // After the failed write the commit itself throws, so the scope ends uncommitted and the
        // SALDO set to 0 is rolled back along with it.
        QVERIFY_THROWS_EXCEPTION(StoreError, tx.commit());
    }
    QCOMPARE(saldoOf(folder, QStringLiteral("0001")), QStringLiteral("70"));
    QCOMPARE(countIn(folder, files::Pagos, QStringLiteral("Pagos")), 1LL);
    // Attaching a file the unit already holds throws.
    QVERIFY_THROWS_EXCEPTION(StoreError, unit->attach(folder.locate(files::Pagos)));
}

void TestUnitOfWork::sameNamedTableIsTheFirstFilesOrTheNamedOnes()
{
    const store::DatabaseFolder folder = m_folder->folder();
    auto unit = folder.openUnit({files::Tickets, files::CtasCtes});
    // The order given is again replaced by catalogue order, so CtasCtes.mdb is the unit's first
    // file.
    QCOMPARE(unit->fileNames(), (QStringList{files::CtasCtes, files::Tickets}));
    // Without a file name the header goes to CtasCtes.mdb; by files::Tickets and by "TICKETS.MDB"
    // both reach the tickets file, so file names match without regard to case, and the same numero
    // may exist in both files.
    addHeader(*unit, QStringLiteral("000001"), QStringLiteral("10"));
    addHeader(*unit, QStringLiteral("000001"), QStringLiteral("20"), files::Tickets);
    addHeader(*unit, QStringLiteral("000002"), QStringLiteral("30"), QStringLiteral("TICKETS.MDB"));
    QCOMPARE(countIn(folder, files::CtasCtes, QStringLiteral("CtasCtes")), 1LL);
    QCOMPARE(countIn(folder, files::Tickets, QStringLiteral("CtasCtes")), 2LL);
    // Plain SQL reaches only the first file's CtasCtes: one row with total 10.
    store::QueryView plain(*unit, QStringLiteral("SELECT total FROM CtasCtes"));
    QCOMPARE(plain.rowCount(), 1);
    QCOMPARE(plain.value(0, 0), QStringLiteral("10"));
    // Passing the file reaches the tickets' CtasCtes; ordered by numero, row 1 is 000002 with
    // total 30.
    store::OrderedList tickets(*unit, QStringLiteral("CtasCtes"), {QStringLiteral("total")}, QStringLiteral("numero"),
                               files::Tickets);
    QCOMPARE(tickets.rowCount(), 2);
    QCOMPARE(tickets.value(1, 0), QStringLiteral("30"));
    try {
        // Naming a file that lacks the table gives a Schema error that names that file.
        TableView wrong(*unit, QStringLiteral("Consultas"), files::Tickets);
        QFAIL("found a table in a file that lacks it");
    } catch (const StoreError &e) {
        QCOMPARE(e.kind(), StoreError::Kind::Schema);
        QVERIFY2(e.message().contains(files::Tickets), qPrintable(e.message()));
    }
}

void TestUnitOfWork::passwordFilesJoinWithTheirOwnPasswords()
{
    const store::DatabaseFolder folder = m_folder->folder();
    {
        // The main file plain, the others encrypted each with its own password.
        auto unit = folder.openUnit({files::Rubros, files::Articulos, files::Opcion});
        QCOMPARE(unit->fileNames(), (QStringList{files::Opcion, files::Articulos, files::Rubros}));
        TableView users(*unit, QStringLiteral("Usuarios"));
        users.setIndex(QStringLiteral("usuario"));
        // A new folder already holds the ADMIN user.
        QVERIFY(users.seek(QStringLiteral("ADMIN")));
        // One transaction over the plain file and the two password files.
        store::Transaction tx(*unit);
        TableView rubros(*unit, QStringLiteral("Rubros"));
        rubros.addNew();
        rubros.setValue(QStringLiteral("COD_RUB"), QStringLiteral("0001"));
        rubros.update();
        TableView articles(*unit, QStringLiteral("Articulos"));
        articles.addNew();
        articles.setValue(QStringLiteral("ART"), QStringLiteral("00001"));
        articles.setValue(QStringLiteral("CRU"), QStringLiteral("0001"));
        articles.update();
        tx.commit();
    }
    {
        // A plain file as the main one, an encrypted one attached.
        auto unit = folder.openUnit({files::Articulos, files::Rubros});
        // A plain main file can attach a password file and join across it.
        store::QueryView joined(*unit, QStringLiteral("SELECT a.ART FROM Articulos a JOIN Rubros r ON r.COD_RUB = a.CRU"));
        QCOMPARE(joined.rowCount(), 1);
    }
    QCOMPARE(countIn(folder, files::Rubros, QStringLiteral("Rubros")), 1LL);
    if (m_folder->onServer())
        return;  // the server's own login guards its files, not their passwords
    // Opened alone without its password, the file refuses to open.
    QVERIFY_THROWS_EXCEPTION(StoreError, store::Database::open(folder.locate(files::Rubros)));
    auto plain = store::Database::open(folder.locate(files::Articulos));
    try {
        // A wrong password gives a Password error naming the file.
        plain->attach(folder.locate(files::Rubros), QStringLiteral("otra"));
        QFAIL("attached an encrypted file with a wrong password");
    } catch (const StoreError &e) {
        QCOMPARE(e.kind(), StoreError::Kind::Password);
        QVERIFY(e.message().contains(files::Rubros));
    }
    // The failed attach leaves the connection with only its own file.
    QCOMPARE(plain->fileNames(), QStringList{files::Articulos});
}

void TestUnitOfWork::viewOfAnAttachedFileSeesAnotherWorkstationsWrite()
{
    const store::DatabaseFolder folder = m_folder->folder();
    {
        auto db = folder.open(files::CtasCtes);
        addHeader(*db, QStringLiteral("000001"), QStringLiteral("10"));
    }
    // Clientes.mdb comes first in the unit: CtasCtes.mdb is the attached one.
    auto unit = folder.openUnit({files::CtasCtes, files::Clientes});
    // The last file in the unit is the attached one.
    QCOMPARE(unit->fileNames().last(), files::CtasCtes);
    TableView head(*unit, QStringLiteral("CtasCtes"));
    QCOMPARE(head.value(QStringLiteral("total")), QStringLiteral("10"));
    QThread::msleep(5);  // past the short trust of a fresh row
    // After the wait the value is read again and is still 10.
    QCOMPARE(head.value(QStringLiteral("total")), QStringLiteral("10"));

    // Another process: nothing in this process counts its write.
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    // Mode kChangeFirstHeaderTotal makes the child set document 000001's total to 99 and exit with
    // 0.
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), m_folder->path, QString::number(kChangeFirstHeaderTotal)});
    QVERIFY(other.waitForFinished(30000));
    QCOMPARE(other.exitCode(), 0);
    // The same view, with no move, now shows the other process's value, so a read goes back to the
    // stored row rather than keeping it.
    QCOMPARE(head.value(QStringLiteral("total")), QStringLiteral("99"));
}

void TestUnitOfWork::killedWriterLeavesEveryDocumentWithItsBalance()
{
    // TORVI_KILL_SPLIT=1 makes the writer store the document and the balance
    // in two transactions, to see this test catch the broken pairs.
    const int mode = qEnvironmentVariableIntValue("TORVI_KILL_SPLIT") ? kDeliveryNotesInTwoSteps
                                                                       : kDeliveryNotesInOneUnit;
    constexpr int kKills = 120;
    const store::DatabaseFolder folder = m_folder->folder();
    {
        auto db = folder.open(files::Clientes);
        addCustomer(*db, QStringLiteral("0001"), QStringLiteral("0"));
    }
    // A journal file next to either database after a kill shows a write was under way at that
    // moment.
    const QStringList journals = {folder.locate(files::CtasCtes) + QStringLiteral("-journal"),
                                  folder.locate(files::Clientes) + QStringLiteral("-journal")};
    // A fixed seed makes the kill delays the same on every run.
    QRandomGenerator random(20270301);
    int midWrite = 0;
    long long documents = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.setReadChannel(QProcess::StandardOutput);
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--child"), m_folder->path, QString::number(mode)});
        QVERIFY(writer.waitForStarted());
        // Waiting for the writer's first output line means the kill only lands once its files are
        // open; on timeout its stderr is shown.
        QVERIFY2(writer.waitForReadyRead(30000), writer.readAllStandardError().constData());
        // The delay is 1 to 79 ms, since the upper bound is excluded.
        QThread::msleep(random.bounded(1, 80));
        // Had the writer already died on its own, the kill would test nothing.
        QCOMPARE(writer.state(), QProcess::Running);  // still writing, not failed
        writer.kill();  // SIGKILL; TerminateProcess on Windows
        QVERIFY(writer.waitForFinished(10000));
        // A journal left behind: the kill came in the middle of a write (a
        // server leaves nothing to see).
        midWrite += QFile::exists(journals[0]) || QFile::exists(journals[1]);
        // documents is updated each round, so the last count is the one reported after the loop.
        const QString broken = brokenPairs(folder, &documents);
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("after kill %1 of %2 (%3 documents): %4")
                                                  .arg(kill)
                                                  .arg(kKills)
                                                  .arg(documents)
                                                  .arg(broken)));
    }
    qInfo("%d kills, %d in the middle of a write, %lld documents stored", kKills, midWrite, documents);
    // With 120 kills at least 12 documents must be stored, proving the writer did real work.
    QVERIFY(documents >= kKills / 10);
    if (!m_folder->onServer())
        QVERIFY(midWrite > kKills / 10);
}

int main(int argc, char **argv)
{
    // runChild handles the "--child" runs that the tests start from this same executable.
    return runTestOrChild<TestUnitOfWork>(argc, argv, runChild);
}
#include "tst_unit_of_work.moc"
