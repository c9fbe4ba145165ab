/*
 * Runs kProcesses copies of this test binary with --child. Each child adds 0.25 to the SALDO of
 * customer 0001 kAdditionsEach times, using one transaction per addition. The parent creates the
 * customer with a balance of 100 and waits until every child has started. It then creates a go
 * file that the children poll for, so their additions overlap. The final balance must be 100 + 4 ×
 * 150 × 0.25 = 250, which holds only if no read-modify-write overwrites another process's
 * addition. main passes runChild to runTestOrChild together with the arguments.
 */
#include "common/formats.h"
#include "store/database_folder.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

// Several processes add to one customer's balance at the same time, each in
// its own read-modify-write; none of the additions may be lost.

namespace {

constexpr int kProcesses = 4;
constexpr int kAdditionsEach = 150;

int runChild(const QString &folder, int additions)
{
    // Everybody starts together once the parent says so.
    QElapsedTimer waited;
    waited.start();
    // Polls every millisecond for the go file; after 60 s the child stops waiting and goes on
    // anyway.
    while (!QFile::exists(folder + QStringLiteral("/go")) && waited.elapsed() < 60000)
        QThread::msleep(1);
    auto db = TempDatabaseFolder::at(folder).open(store::files::Clientes);
    store::TableView c(*db, QStringLiteral("CLIENTES"));
    c.setIndex(QStringLiteral("COD_CLIENT"));
    for (int i = 0; i < additions; ++i) {
        // The seek, the read of SALDO and the write all happen inside one transaction, so the
        // other processes cannot slip an addition in between.
        store::Transaction tx(*db);
        // Exit code 2 tells the parent the customer was not found; the parent expects 0.
        if (!c.seek(QStringLiteral("0001")))
            return 2;
        c.edit();
        c.setValue(QStringLiteral("SALDO"), fmt::plainNumber(c.number(QStringLiteral("SALDO")) + 0.25));
        c.update();
        tx.commit();
    }
    return 0;
}

} // namespace

class TestConcurrentBalance : public QObject {
    Q_OBJECT
private slots:
    void additionsFromSeveralProcessesAreAllKept();
};

void TestConcurrentBalance::additionsFromSeveralProcessesAreAllKept()
{
    TempDatabaseFolder f;
    {
        auto db = f.open(store::files::Clientes);
        store::TableView c(*db, QStringLiteral("CLIENTES"));
        c.addNew();
        c.setValue(QStringLiteral("COD_CLIENT"), QStringLiteral("0001"));
        c.setValue(QStringLiteral("SALDO"), QStringLiteral("100"));
        c.update();
    }
    QList<QProcess *> children;
    for (int i = 0; i < kProcesses; ++i) {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--child"), f.path, QString::number(kAdditionsEach)});
        children << p;
    }
    for (QProcess *p : children)
        QVERIFY(p->waitForStarted());
    // A pause after the processes start, so the children reach their polling loop before the go
    // file appears.
    QThread::msleep(300);
    QFile go(f.path + QStringLiteral("/go"));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    for (QProcess *p : children) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    auto db = f.open(store::files::Clientes);
    store::TableView c(*db, QStringLiteral("CLIENTES"));
    c.setIndex(QStringLiteral("COD_CLIENT"));
    QVERIFY(c.seek(QStringLiteral("0001")));
    // 100 + 4 × 150 × 0.25 = 250, formatted the same way the children wrote it.
    QCOMPARE(c.value(QStringLiteral("SALDO")), fmt::plainNumber(100 + kProcesses * kAdditionsEach * 0.25));
}

int main(int argc, char **argv)
{
    return runTestOrChild<TestConcurrentBalance>(argc, argv, runChild);
}
#include "tst_concurrent_balance.moc"
