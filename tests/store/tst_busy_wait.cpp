/*
 * Checks how the store behaves when another workstation's SQLite connection holds a file locked.
 * OtherWorkstation opens the same file through the raw engine and takes an immediate or exclusive
 * transaction. The store's connection then keeps retrying until the limit set by setBusyWaitLimit
 * runs out, calling the hook set by setBusyWaitHook with true while it waits and with false when
 * the wait ends. With ui::busyWait as the hook, Espere appears after the delay and events keep
 * running, so timers can release the lock in the middle of the wait. cleanup puts the hook, a 60 s
 * limit and a hidden Espere back, because each test changes them and they outlive it.
 */
#include "common/ui/busy_wait.h"
#include "common/ui/espere.h"
#include "store/database_folder.h"
#include "test_support.h"

#include <sqlcipher/sqlite3.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

// A file held by another workstation: the store waits, tells its hook,
// shows Espere and keeps the windows painting, and gives up in the shop's
// words with nothing stored.

using namespace std::chrono_literals;
using store::StoreError;
using store::TableView;
namespace files = store::files;

namespace {

// Another workstation's connection to a file, holding it locked.
class OtherWorkstation {
public:
    // Opens a separate raw connection, read-write and without creating the file, so the path must
    // already exist; callers pass it from locate.
    explicit OtherWorkstation(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherWorkstation()
    {
        // Tests may already have called release, and a second ROLLBACK then finds no transaction;
        // its result is ignored either way.
        release();
        sqlite3_close(m_db);
    }
    // Writers wait; with `readersToo`, readers wait as well (as while a
    // commit is written).
    void hold(bool readersToo)
    {
        // BEGIN IMMEDIATE takes the write lock at once, which stops other writers but still lets
        // readers in. BEGIN EXCLUSIVE shuts readers out as well, and the read row of the data
        // table relies on that.
        QCOMPARE(sqlite3_exec(m_db, readersToo ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }
    void release() { sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    sqlite3 *m_db = nullptr;
};

// Counts paint events, so a test can tell whether the window kept repainting while the store
// waited.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// What the waiting hook was told.
struct HookLog {
    int waiting = 0;
    int ended = 0;
    // Whether the most recent hook call was the false one, so the test can check that the wait
    // closes with its end call.
    bool lastWasEnd = false;
};

// Inserts one customer through a TableView; it is this write to CLIENTES that meets the held lock.
void addCustomer(store::Database &db, const QString &code)
{
    TableView c(db, QStringLiteral("CLIENTES"));
    c.addNew();
    c.setValue(QStringLiteral("COD_CLIENT"), code);
    c.update();
}

// Counts customers on a fresh connection from the folder, so only committed rows are seen.
long long customers(const store::DatabaseFolder &folder)
{
    auto db = folder.open(files::Clientes);
    return TableView(*db, QStringLiteral("CLIENTES")).recordCount();
}

// Fails if the text contains any engine term, ignoring case, so messages use only the shop's own
// wording.
void expectWordsOfTheShop(const QString &text)
{
    for (const char *engine : {"lock", "database", "SQL", "sqlite", "BEGIN", "COMMIT"})
        QVERIFY2(!text.contains(QLatin1String(engine), Qt::CaseInsensitive), qPrintable(text));
}

} // namespace

class TestBusyWait : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void givingUpNamesTheHeldFileAndStoresNothing_data();
    void givingUpNamesTheHeldFileAndStoresNothing();
    void waitEndsWhenTheOtherWorkstationLetsGo();
    void espereIsHiddenWhenTheWaitGivesUp_data();
    void espereIsHiddenWhenTheWaitGivesUp();
    void waitingConnectionRefusesCallsFromTheHook();

private:
    std::unique_ptr<TempDatabaseFolder> m_folder;
};

void TestBusyWait::init()
{
    m_folder = std::make_unique<TempDatabaseFolder>();
}

void TestBusyWait::cleanup()
{
    store::setBusyWaitHook({});
    store::setBusyWaitLimit(60s);
    ui::Espere::hide();
    m_folder.reset();
}

void TestBusyWait::givingUpNamesTheHeldFileAndStoresNothing_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("unit");
    QTest::addColumn<bool>("readersToo");
    QTest::addColumn<bool>("read");
    QTest::newRow("a write to one file") << files::Clientes << false << false << false;
    // Pagos is held while the unit opens Clientes too, so the error must name Pagos and must not
    // mention Clientes.
    QTest::newRow("a unit whose second file is held") << files::Pagos << true << false << false;
    // Exclusive hold combined with a read: only opening the view is tried, so the wait happens on
    // a read.
    QTest::newRow("a read while the other writes its commit") << files::Clientes << false << true << true;
}

void TestBusyWait::givingUpNamesTheHeldFileAndStoresNothing()
{
    QFETCH(QString, held);
    QFETCH(bool, unit);
    QFETCH(bool, readersToo);
    QFETCH(bool, read);
    HookLog log;
    // Counts true calls as waiting and false calls as ended, and records which kind came last.
    store::setBusyWaitHook([&log](bool waiting) {
        ++(waiting ? log.waiting : log.ended);
        log.lastWasEnd = !waiting;
    });
    // A short limit keeps the test quick; the elapsed check later accepts 290 ms to allow for
    // timer slack.
    store::setBusyWaitLimit(300ms);
    const store::DatabaseFolder folder = m_folder->folder();
    // Opened before the other workstation takes its lock, so any failure comes from the wait and
    // not from opening.
    auto db = unit ? folder.openUnit({files::Clientes, files::Pagos}) : folder.open(files::Clientes);
    OtherWorkstation other(folder.locate(held));
    other.hold(readersToo);

    QElapsedTimer waited;
    waited.start();
    try {
        if (read) {
            TableView c(*db, QStringLiteral("CLIENTES"));
        } else {
            // The transaction adds a customer and then opens Pagos, so in the unit row the held
            // second file is reached inside the same transaction.
            store::Transaction tx(*db);
            addCustomer(*db, QStringLiteral("0001"));
            TableView payments(*db, QStringLiteral("Pagos"));
            tx.commit();
        }
        QFAIL("went on while another workstation held the file");
    } catch (const StoreError &e) {
        QCOMPARE(e.kind(), StoreError::Kind::Busy);
        QCOMPARE(e.file(), held);
        QVERIFY2(e.message().contains(QStringLiteral("«") + held + QStringLiteral("»")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("otra estación"), Qt::CaseInsensitive), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("no se guardó nada")), qPrintable(e.message()));
        // When some other file is held, the message must not mention Clientes, so it points only
        // at the file really held.
        if (held != files::Clientes)
            QVERIFY2(!e.message().contains(files::Clientes), qPrintable(e.message()));
        expectWordsOfTheShop(e.message());
    }
    QVERIFY2(waited.elapsed() >= 290 && waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
    // More than three waiting calls within 300 ms show that the hook is called again and again
    // during the wait.
    QVERIFY(log.waiting > 3);
    QCOMPARE(log.ended, 1);
    QVERIFY(log.lastWasEnd);
    // Released first so the fresh connection can read Clientes; zero customers proves the
    // abandoned transaction stored nothing.
    other.release();
    QCOMPARE(customers(folder), 0LL);
}

void TestBusyWait::waitEndsWhenTheOtherWorkstationLetsGo()
{
    // A delay of 50 lets Espere appear well before the release at 400 ms.
    ui::setBusyWaitDelay(50);
    // The real UI hook: it shows Espere and keeps events running while the store waits.
    store::setBusyWaitHook(&ui::busyWait);
    store::setBusyWaitLimit(10s);
    const store::DatabaseFolder folder = m_folder->folder();
    auto db = folder.open(files::Clientes);
    OtherWorkstation other(folder.locate(files::Clientes));
    other.hold(false);

    PaintCounter window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool espereSeen = false;
    QTimer ticks;
    // Every 20 ms this notes whether Espere is up and asks for a repaint; both happen only if the
    // wait processes events.
    connect(&ticks, &QTimer::timeout, this, [&] {
        espereSeen = espereSeen || ui::Espere::isShown();
        window.update();
    });
    ticks.start(20);
    // The other workstation lets go while this one waits: only events run
    // during the wait can do that.
    QTimer::singleShot(400, this, [&] { other.release(); });
    const int paintsBefore = window.paints;

    QElapsedTimer waited;
    waited.start();
    // Blocks in the busy wait until the single shot releases the lock at about 400 ms, then
    // completes the insert.
    addCustomer(*db, QStringLiteral("0001"));
    QVERIFY2(waited.elapsed() >= 390 && waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
    QVERIFY(espereSeen);
    // About 400 ms of 20 ms ticks gives roughly twenty update requests, so five repaints is a
    // loose floor.
    QVERIFY2(window.paints - paintsBefore >= 5, qPrintable(QString::number(window.paints - paintsBefore)));
    QVERIFY(!ui::Espere::isShown());
    QVERIFY(!ui::busyWaitInProgress());
    QCOMPARE(customers(folder), 1LL);
}

void TestBusyWait::espereIsHiddenWhenTheWaitGivesUp_data()
{
    QTest::addColumn<bool>("shownByTheOperation");
    QTest::newRow("shown for the wait") << false;
    QTest::newRow("already shown by the operation") << true;
}

void TestBusyWait::espereIsHiddenWhenTheWaitGivesUp()
{
    QFETCH(bool, shownByTheOperation);
    ui::setBusyWaitDelay(50);
    store::setBusyWaitHook(&ui::busyWait);
    store::setBusyWaitLimit(400ms);
    const store::DatabaseFolder folder = m_folder->folder();
    auto db = folder.open(files::Clientes);
    OtherWorkstation other(folder.locate(files::Clientes));
    other.hold(false);
    bool espereSeen = false;
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, this, [&] { espereSeen = espereSeen || ui::Espere::isShown(); });
    ticks.start(20);
    // In the second row Espere is already showing before the wait starts, and the wait must leave
    // it showing.
    if (shownByTheOperation)
        ui::Espere::show();
    QVERIFY_THROWS_EXCEPTION(StoreError, addCustomer(*db, QStringLiteral("0001")));
    QVERIFY(espereSeen);
    // Espere ends as it began: hidden in the first row, still shown in the second.
    QCOMPARE(ui::Espere::isShown(), shownByTheOperation);
}

void TestBusyWait::waitingConnectionRefusesCallsFromTheHook()
{
    const store::DatabaseFolder folder = m_folder->folder();
    auto waiting = folder.open(files::Clientes);
    auto another = folder.open(files::Articulos);
    std::optional<StoreError::Kind> refused;
    bool anotherWorked = false;
    // On the first waiting call, the hook tries to use the waiting connection again, which must
    // fail with Busy, and then uses a connection to another file, which must work.
    store::setBusyWaitHook([&](bool isWaiting) {
        // Only the first waiting call makes the attempt; once refused is set, later calls return
        // at once.
        if (!isWaiting || refused)
            return;
        try {
            TableView c(*waiting, QStringLiteral("CLIENTES"));
        } catch (const StoreError &e) {
            refused = e.kind();
        }
        // The test expects the freshly created Articulos to be empty, so a count of zero shows the
        // other connection answered.
        anotherWorked = TableView(*another, QStringLiteral("Articulos")).recordCount() == 0;
    });
    store::setBusyWaitLimit(200ms);
    OtherWorkstation other(folder.locate(files::Clientes));
    other.hold(false);
    QVERIFY_THROWS_EXCEPTION(StoreError, addCustomer(*waiting, QStringLiteral("0001")));
    QCOMPARE(refused, std::optional(StoreError::Kind::Busy));
    QVERIFY(anotherWorked);
    other.release();
    addCustomer(*waiting, QStringLiteral("0001"));  // the connection works again
    QCOMPARE(customers(folder), 1LL);
}

QTEST_MAIN(TestBusyWait)
#include "tst_busy_wait.moc"
