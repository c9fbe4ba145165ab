/*
 * Tests the backup's folder walk and the checks made on what it copies. The areas covered are the
 * dated day folder, reproducing a tree with its status lines, the subfolder limit, skipping hidden
 * entries, database files copied as snapshots that pass their check, failures counted and named
 * per file, unusable folders, and the command-line run that prunes old days. Each test gets its
 * sink from recorder(), which first clears m_status, so the lines read belong to that run alone.
 * The concurrent test starts this same executable as a writer. The two processes coordinate only
 * through the files started and stop, placed in the parent of the database folder.
 */
#include "backup_fixture.h"
#include "common/formats.h"
#include "sales/documents.h"
#include "store/backup_copy.h"
#include "store/database_folder.h"
#include "store/record_store.h"
#include "test_support.h"
#include "utilities/backup.h"
#include "utilities/demo_data.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <QtTest>

using namespace backup_test;

// The backup's folder walk and its checks, without a window.

namespace {

// A fixed day for every dated call, so the day folder names and the pruning below do not depend on
// the clock.
const QDate kToday(2026, 12, 9);

// A writer at a till: stores tickets into Tickets.mdb of `folder` as fast
// as it can until the file "stop" appears. Ticket i has 1 + i % 10 lines of
// 1,00 each and that many as its total; "started" appears after the first.
int storeTicketsUntilStopped(const QString &folder, int)
{
    // The second argument is ignored. The parent of `folder` is where the test looks for started
    // and creates stop, which it reaches as shop.dir.
    auto db = store::DatabaseFolder(folder).open(store::files::Tickets);
    sales::DocumentTables tables(*db);
    QElapsedTimer running;
    running.start();
    // Besides the stop file, the loop ends after 120000 ms, so a writer whose test never makes
    // stop still finishes.
    for (int i = 0; !QFile::exists(folder + QStringLiteral("/../stop")) && running.elapsed() < 120000; ++i) {
        sales::Document d;
        d.number = tables.nextNumber();
        d.date = QStringLiteral("09/12/2026");
        d.customerCode = QStringLiteral("0001");
        d.customerName = QStringLiteral("CONSUMIDOR FINAL");
        // For example, i = 13 gives 1 + 13 % 10 = 4 lines, each of quantity 1 at 1,00, and a total
        // of 4. wholeTickets later compares exactly that total with the count of stored lines.
        const int lines = 1 + i % 10;
        for (int l = 0; l < lines; ++l)
            d.lines.append({QStringLiteral("%1").arg(l + 1, 5, 10, QLatin1Char('0')), QStringLiteral("ARTICULO"),
                            QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1,00"), QString()});
        d.total = QString::number(lines);
        tables.store(d);
        // started is made only after the first ticket is stored, so the test copies while the
        // writer is really writing. If it cannot be made, the child exits with 2, which fails the
        // test's exit-code check.
        if (i == 0) {
            QFile started(folder + QStringLiteral("/../started"));
            if (!started.open(QIODevice::WriteOnly))
                return 2;
        }
    }
    return 0;
}

// Turns a decimal with a comma into the nearest whole number. For example, "4,00" becomes 4.00 and
// then 4. A plain count such as "7" gives 7.
int wholeNumber(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return qRound(text.toDouble());
}

// Every ticket of a Tickets.mdb is whole: its header's total is its number
// of lines, and no line lacks its header. Returns the number of tickets.
int wholeTickets(const QString &ticketsFile)
{
    auto db = store::Database::open(ticketsFile);
    // expected maps each ticket number to its header total, and found maps it to the number of its
    // line rows. Comparing the two maps catches lines whose header is missing, because that adds a
    // key. It also catches a header whose lines are incomplete, because that changes a value.
    QMap<QString, int> expected;
    store::QueryView headers(*db, QStringLiteral("SELECT numero, total FROM CtasCtes"));
    for (headers.moveFirst(); !headers.eof(); headers.moveNext())
        expected.insert(headers.value(QStringLiteral("numero")), wholeNumber(headers.value(QStringLiteral("total"))));
    QMap<QString, int> found;
    store::QueryView lines(*db, QStringLiteral("SELECT numero, count(*) AS n FROM CtasCtes1 GROUP BY numero"));
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        found.insert(lines.value(QStringLiteral("numero")), wholeNumber(lines.value(QStringLiteral("n"))));
    if (found != expected) {
        // Only the headers whose line count differs are listed one by one. The -1 returned is
        // rejected by the caller's whole > 0 check.
        qWarning() << "headers and lines differ:" << expected.size() << "headers," << found.size() << "numbers in lines";
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (found.value(it.key()) != it.value())
                qWarning() << it.key() << "total" << it.value() << "lines" << found.value(it.key());
        return -1;
    }
    return int(expected.size());
}

// Paths in status lines and messages are compared in the platform's separators.
QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

class TstBackup : public QObject {
    Q_OBJECT

private slots:
    void dayFolder_data();
    void dayFolder();
    void twoLevelTreeIsReproducedAndAnnounced();
    void subfolderLimit_data();
    void subfolderLimit();
    void hiddenEntriesAreLeftOut();
    void databaseFilesAreSnapshotsThatPassTheirCheck();
    void failedFilesAreCountedAndNamed_data();
    void failedFilesAreCountedAndNamed();
    void foldersThatCannotBeUsed_data();
    void foldersThatCannotBeUsed();
    void backupWhileAnotherProcessStoresDocuments();
    void restoredFolderOpensWithTheCountsOfTheBackup();
    void commandLineBackupKeepsTheLastDays();
    void commandLineFailureKeepsOldDaysAndSaysWhy();

private:
    QStringList m_status;
    // Clears the lines of the earlier run and returns a sink that appends each status line to
    // m_status. The sink captures this.
    backup::FolderCopy::StatusSink recorder()
    {
        m_status.clear();
        return [this](const QString &line) { m_status << line; };
    }
};

void TstBackup::dayFolder_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("state");
    // Created needs the root to exist, AlreadyThere needs the day folder already made,
    // ParentMissing has no root, and CannotCreate has a file taking the day folder's name.
    QTest::newRow("first opening makes it") << "root" << int(backup::DayFolder::State::Created);
    QTest::newRow("second opening finds it") << "day" << int(backup::DayFolder::State::AlreadyThere);
    QTest::newRow("target folder missing") << "none" << int(backup::DayFolder::State::ParentMissing);
    QTest::newRow("a file has its name") << "file" << int(backup::DayFolder::State::CannotCreate);
}

void TstBackup::dayFolder()
{
    QFETCH(QString, setup);
    QFETCH(int, state);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Copias"));
    if (setup != QLatin1String("none"))
        QDir().mkpath(root);
    if (setup == QLatin1String("day"))
        QDir().mkpath(root + QStringLiteral("/09-12-2026"));
    if (setup == QLatin1String("file"))
        writeFile(root + QStringLiteral("/09-12-2026"), "x");

    const backup::DayFolder day = backup::prepareDayFolder(root, kToday);
    QCOMPARE(day.name, QStringLiteral("09-12-2026"));
    QCOMPARE(day.path, root + QStringLiteral("/09-12-2026"));
    QCOMPARE(int(day.state), state);
    // Only Created and AlreadyThere count as success. A failing state must carry a message naming
    // the root when the root is missing, and the day folder otherwise.
    const bool failed = state != int(backup::DayFolder::State::Created)
                        && state != int(backup::DayFolder::State::AlreadyThere);
    QCOMPARE(!day.message.isEmpty(), failed);
    if (failed)
        QVERIFY2(day.message.contains(nativePath(setup == QLatin1String("none") ? root : day.path)),
                 qPrintable(day.message));
    else
        QVERIFY(QFileInfo(day.path).isDir());
    // Checked on every row, since the text depends only on the day's name.
    QCOMPARE(backup::alreadyDoneText(day.name), QStringLiteral("YA SE HIZO BACKUP EL DIA 09-12-2026"));
}

void TstBackup::twoLevelTreeIsReproducedAndAnnounced()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Bases"));
    const QString target = dir.filePath(QStringLiteral("Copias/09-12-2026"));
    writeFile(source + QStringLiteral("/leame.txt"), "raiz");
    writeFile(source + QStringLiteral("/Sub1/uno.txt"), "primer nivel");
    writeFile(source + QStringLiteral("/Sub1/Sub2/dos.bin"), QByteArray(300000, '\x7f'));
    QDir().mkpath(source + QStringLiteral("/Sub3"));
    QDir().mkpath(target);

    backup::FolderCopy copy(recorder());
    QVERIFY(copy.run(source, target));
    QVERIFY(copy.done());
    // Status lines come only for folders made, each parent before its child and the empty Sub3
    // included, then kDone. Copied files add no line.
    QCOMPARE(m_status, (QStringList{backup::kMakingDirectory + nativePath(target + QStringLiteral("/Sub1")),
                                    backup::kMakingDirectory + nativePath(target + QStringLiteral("/Sub1/Sub2")),
                                    backup::kMakingDirectory + nativePath(target + QStringLiteral("/Sub3")),
                                    backup::kDone}));
    QCOMPARE(treeOf(target), treeOf(source));
    // Three files: leame.txt, uno.txt and dos.bin. Folders are not counted.
    QCOMPARE(copy.filesCopied(), 3);

    // Again on the same day: the folders are there, the files replaced.
    writeFile(source + QStringLiteral("/Sub1/uno.txt"), "cambiado");
    m_status.clear();
    // The second run makes no folder, so kDone is its only line, and the changed uno.txt is
    // written over in the copy.
    QVERIFY(copy.run(source, target));
    QCOMPARE(m_status, QStringList{backup::kDone});
    QCOMPARE(treeOf(target), treeOf(source));
}

void TstBackup::subfolderLimit_data()
{
    QTest::addColumn<QString>("parent");   // where the sub-folders are made, under the source
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fileBeside");  // a file in the folder that holds them
    QTest::addColumn<bool>("completed");   // the outermost walk ended
    QTest::addColumn<bool>("done");
    // The limit applies to each folder. With 101 subfolders directly under the source, run itself
    // returns false and Articulos.txt is never copied.
    QTest::newRow("101 directly under the source") << "" << 101 << false << false << false;
    // With 101 subfolders one level down, only that level stops. The outer walk ends and the run
    // still counts as done.
    QTest::newRow("101 one level down") << "/Nivel" << 101 << false << true << true;
    // A file in the stopped folder is left uncopied and counted as a failure, so done turns false.
    QTest::newRow("101 one level down, a file beside") << "/Nivel" << 101 << true << true << false;
    // 100 subfolders stay within the limit.
    QTest::newRow("100 directly under the source") << "" << 100 << false << true << true;
}

void TstBackup::subfolderLimit()
{
    QFETCH(QString, parent);
    QFETCH(int, count);
    QFETCH(bool, fileBeside);
    QFETCH(bool, completed);
    QFETCH(bool, done);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Bases"));
    const QString target = dir.filePath(QStringLiteral("Copia"));
    QDir().mkpath(target);
    writeFile(source + QStringLiteral("/Articulos.txt"), "a");
    for (int i = 0; i < count; ++i)
        QDir().mkpath(source + parent + QStringLiteral("/S%1").arg(i, 3, 10, QLatin1Char('0')));
    if (fileBeside)
        writeFile(source + parent + QStringLiteral("/notas.txt"), "n");

    backup::FolderCopy copy(recorder());
    QCOMPARE(copy.run(source, target), completed);
    QCOMPARE(copy.done(), done);
    QCOMPARE(m_status.contains(backup::kDone), done);
    // Whenever the limit is passed, an Error line names the folder holding too many subfolders,
    // whether or not the run counts as done.
    if (count > backup::kMaxSubfolders) {
        const auto errors = m_status.filter(QRegularExpression(QStringLiteral("^Error: ")));
        QVERIFY2(!errors.isEmpty(), qPrintable(m_status.join(QLatin1Char('\n'))));
        QVERIFY(errors.first().contains(nativePath(source + parent)));
    }
    // The final status begins with kError exactly when the run is not done.
    QCOMPARE(copy.status().startsWith(backup::kError), !done);
    if (fileBeside) {
        QCOMPARE(copy.failures().size(), 1);
        QCOMPARE(copy.failures().first().path, nativePath(source + parent + QStringLiteral("/notas.txt")));
    }
    // The folder above the stopped one went on with its own files.
    QCOMPARE(QFile::exists(target + QStringLiteral("/Articulos.txt")), completed);
}

void TstBackup::hiddenEntriesAreLeftOut()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Bases"));
    const QString target = dir.filePath(QStringLiteral("Copia"));
    QDir().mkpath(target);
    writeFile(source + QStringLiteral("/visible.txt"), "v");
    writeFile(source + QStringLiteral("/.oculto"), "h");
    writeFile(source + QStringLiteral("/.carpeta/dentro.txt"), "h");
    backup::FolderCopy copy(recorder());
    QVERIFY(copy.run(source, target));
    // Only visible.txt reaches the copy. A dot file, and a dot folder together with its contents,
    // are both left out.
    QCOMPARE(treeOf(target).keys(), QStringList{QStringLiteral("visible.txt")});
#else
    QSKIP("hidden entries are marked by the file system's attribute here");
#endif
}

void TstBackup::databaseFilesAreSnapshotsThatPassTheirCheck()
{
    TempDatabaseFolder shop;
    demo::fillDemo(shop.path);
    // A journal beside a file (a workstation stopped in the middle of a
    // save) is not copied: played back into the snapshot it would spoil it.
    writeFile(shop.path + QStringLiteral("/Articulos.mdb-journal"), QByteArray(4096, '\x01'));
    writeFile(shop.path + QStringLiteral("/Viejos/leame.txt"), "copias viejas");
    const QString target = shop.dir.filePath(QStringLiteral("Copia"));
    QDir().mkpath(target);

    QStringList databases;
    // The second callback reports each copied file with whether it was handled as a database. Here
    // it collects the database names.
    backup::FolderCopy copy(recorder(), [&](const QString &path, bool database) {
        if (database)
            databases << QFileInfo(path).fileName();
    });
    QVERIFY(copy.run(shop.path, target));
    QVERIFY2(copy.done(), qPrintable(copy.status()));
    // Every catalogue file is checked as a database. filesCopied adds one more for
    // Viejos/leame.txt, and the journal is neither copied nor counted.
    QCOMPARE(copy.databasesChecked(), int(store::catalogue().size()));
    QCOMPARE(copy.filesCopied(), int(store::catalogue().size()) + 1);
    QCOMPARE(databases.size(), int(store::catalogue().size()));
    QVERIFY(!QFile::exists(target + QStringLiteral("/Articulos.mdb-journal")));

    // The copy is a database folder the program works on, password files
    // still closed without their passwords.
    QCOMPARE(store::DatabaseFolder(target).check(), QStringList());
    // Record counts must match table by table between the live folder and the copy.
    QCOMPARE(rowCounts(target), rowCounts(shop.path));
    // Opening the password file without its password must still throw. checkDatabaseFile with the
    // password is the other half of the same check.
    QVERIFY_THROWS_EXCEPTION(store::StoreError, store::Database::open(target + QStringLiteral("/Rubros.mdb")));
    store::checkDatabaseFile(target + QStringLiteral("/Opcion.mdb"), QStringLiteral(";PWD=Kex_Uv72"));
}

void TstBackup::failedFilesAreCountedAndNamed_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("a damaged database file") << "damaged";
    QTest::newRow("a password file that is not the shop's") << "password";
    QTest::newRow("a file that cannot be read") << "unreadable";
    QTest::newRow("a copy that cannot be written") << "blocked";
}

void TstBackup::failedFilesAreCountedAndNamed()
{
    QFETCH(QString, fault);
    TempDatabaseFolder shop;
    const QString target = shop.dir.filePath(QStringLiteral("Copia"));
    QDir().mkpath(target);
    writeFile(shop.path + QStringLiteral("/notas.txt"), "notas");
    QString bad;
    // Each branch spoils one file and keeps its path in bad, which the failure must name.
    if (fault == QLatin1String("damaged")) {
        bad = shop.path + QStringLiteral("/Articulos.mdb");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // 8192 bytes are written over the file from offset 1024, leaving the file present but
        // failing its check.
        f.seek(1024);
        f.write(QByteArray(8192, '\xA5'));
    } else if (fault == QLatin1String("password")) {
        bad = shop.path + QStringLiteral("/Rubros.mdb");
        QFile::remove(bad);
        // Rubros.mdb is made again with the same tables under another password.
        store::Database::create(bad, {store::files::Rubros, QStringLiteral("otra"), store::fileDef(store::files::Rubros)->tables});
    } else if (fault == QLatin1String("unreadable")) {
        bad = shop.path + QStringLiteral("/notas.txt");
        // All permissions are removed. The probe then shows whether that alone stops this user
        // reading the file.
        QFile::setPermissions(bad, QFileDevice::Permissions());
        QFile probe(bad);
        if (probe.open(QIODevice::ReadOnly)) {
            // This user reads files whatever their permissions: a file whose
            // reading fails all the same stands in for it.
#ifdef Q_OS_LINUX
            QFile::remove(bad);
            // notas.txt becomes a link to /proc/self/mem, whose reading the backup is expected to
            // fail.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), bad));
#else
            QSKIP("this user reads files whatever their permissions");
#endif
        }
    } else {
        bad = shop.path + QStringLiteral("/notas.txt");
        // A folder sitting where the copy of notas.txt would go makes writing that file fail.
        QDir().mkpath(target + QStringLiteral("/notas.txt/ocupado"));
    }

    backup::FolderCopy copy(recorder());
    // A failure of one file does not end the walk early. run returns true, while done is false and
    // the status is the count text.
    QVERIFY(copy.run(shop.path, target));
    QVERIFY(!copy.done());
    QVERIFY(!m_status.contains(backup::kDone));
    QCOMPARE(copy.status(), backup::failureCountText(1));
    QCOMPARE(copy.status(), QStringLiteral("Error: 1 archivo no se pudo copiar o verificar"));
    QCOMPARE(copy.failures().size(), 1);
    QCOMPARE(copy.failures().first().path, nativePath(bad));
    QVERIFY(copy.failures().first().reason.contains(QFileInfo(bad).fileName()));
    // The other files were copied all the same.
    QCOMPARE(copy.filesCopied(), int(store::catalogue().size()));
    QFile::setPermissions(bad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TstBackup::foldersThatCannotBeUsed_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("named");
    QTest::newRow("missing source") << "Nada" << "Copia" << "Nada";
    QTest::newRow("target inside the source") << "Bases" << "Bases/Copia" << "Bases/Copia";
    QTest::newRow("target and its parent missing") << "Bases" << "Disco/Copia" << "Disco";
}

void TstBackup::foldersThatCannotBeUsed()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, named);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Bases/a.txt")), "a");
    backup::FolderCopy copy(recorder());
    QVERIFY(!copy.run(dir.filePath(source), dir.filePath(target)));
    QVERIFY(!copy.done());
    // An unusable folder ends the run at once with a single Error line. It names the missing
    // source, the target lying inside the source, or the missing parent of the target.
    QCOMPARE(m_status.size(), 1);
    QVERIFY(m_status.first().startsWith(backup::kError));
    QVERIFY2(m_status.first().contains(nativePath(dir.filePath(named))), qPrintable(m_status.first()));
    // In no row is a Copia folder left inside Bases.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Bases/Copia"))));
}

void TstBackup::backupWhileAnotherProcessStoresDocuments()
{
    TempDatabaseFolder shop;
    // Old tickets make the file big enough for a copy to take a while.
    {
        auto db = shop.open(store::files::Tickets);
        sales::DocumentTables tables(*db);
        store::Transaction tx(*db);
        // 400 tickets of 10 lines, each line with a 2000-character description, come to 8,000,000
        // characters of line text.
        const QString filler(2000, QLatin1Char('X'));
        for (int i = 0; i < 400; ++i) {
            sales::Document d;
            d.number = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            d.date = QStringLiteral("01/12/2026");
            d.total = QStringLiteral("10");
            for (int l = 0; l < 10; ++l)
                d.lines.append({QStringLiteral("00001"), filler, QStringLiteral("1"), QStringLiteral("1"),
                                QStringLiteral("1,00"), QString()});
            tables.store(d);
        }
        tx.commit();
    }
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedChannels);
    // The child gets the database folder, plus 0 for the argument the writer ignores.
    // ForwardedChannels lets its output reach the test log.
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), shop.path, QStringLiteral("0")});
    QVERIFY(writer.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shop.dir.filePath(QStringLiteral("started"))), 30000);

    const QString tickets = shop.path + QStringLiteral("/Tickets.mdb");
    QList<int> counts;
    for (int round = 0; round < 5; ++round) {
        // The pause lets the writer store more tickets between copies.
        QThread::msleep(50);
        const QString target = shop.dir.filePath(QStringLiteral("Copia%1").arg(round));
        QDir().mkpath(target);
        backup::FolderCopy copy(recorder());
        QVERIFY(copy.run(shop.path, target));
        QVERIFY2(copy.done(), qPrintable(copy.status()));
        QCOMPARE(store::DatabaseFolder(target).check(), QStringList());
        // Every copy must hold at least one ticket, and every ticket in it must be whole, even
        // though the writer never paused.
        const int whole = wholeTickets(target + QStringLiteral("/Tickets.mdb"));
        QVERIFY2(whole > 0, "the copy holds torn or no tickets");
        counts << whole;
    }
    QFile stop(shop.dir.filePath(QStringLiteral("stop")));
    QVERIFY(stop.open(QIODevice::WriteOnly));
    stop.close();
    QVERIFY(writer.waitForFinished(60000));
    QCOMPARE(writer.exitCode(), 0);
    // The writer kept storing while the copies were taken.
    QVERIFY2(counts.last() > counts.first(), qPrintable(QStringLiteral("%1 .. %2").arg(counts.first()).arg(counts.last())));
    QVERIFY(wholeTickets(tickets) >= counts.last());
}

void TstBackup::restoredFolderOpensWithTheCountsOfTheBackup()
{
    TempDatabaseFolder shop;
    demo::fillDemo(shop.path);
    const QMap<QString, long long> atBackup = rowCounts(shop.path);
    const QString root = shop.dir.filePath(QStringLiteral("Copias"));
    QDir().mkpath(root);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    QCOMPARE(backup::runCommandLine(shop.path, root, 0, kToday, outStream, errStream), 0);

    // Work goes on after the backup.
    {
        auto db = shop.open(store::files::Tickets);
        sales::DocumentTables tables(*db);
        sales::Document d;
        d.number = tables.nextNumber();
        d.date = QStringLiteral("09/12/2026");
        d.total = QStringLiteral("1");
        d.lines.append({QStringLiteral("00001"), QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("1"),
                        QStringLiteral("1,00"), QString()});
        tables.store(d);
    }
    // The live counts have changed, so the restored counts can only match atBackup if they come
    // from the copy.
    QVERIFY(rowCounts(shop.path) != atBackup);

    // Restoring as the operator does: the day's folder copied back as the
    // database folder, the files just as they are in it.
    const QString restored = shop.dir.filePath(QStringLiteral("Restaurada/Bases"));
    QDir().mkpath(restored);
    const QDir day(root + QStringLiteral("/09-12-2026"));
    // Only the plain files of the day folder are copied back, just as the operator would copy
    // them.
    for (const QString &name : day.entryList(QDir::Files))
        QVERIFY(QFile::copy(day.filePath(name), restored + QLatin1Char('/') + name));
    QCOMPARE(store::DatabaseFolder(restored).check(), QStringList());
    QCOMPARE(rowCounts(restored), atBackup);
}

void TstBackup::commandLineBackupKeepsTheLastDays()
{
    TempDatabaseFolder shop;
    const QString root = shop.dir.filePath(QStringLiteral("Copias"));
    // Three dated folders of this month, one dated folder with an impossible date, a plain word,
    // and one dated folder of the year before.
    for (const char *name : {"01-12-2026", "05-12-2026", "08-12-2026", "31-02-2026", "notas", "10-12-2025"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(name));
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    QCOMPARE(backup::runCommandLine(shop.path, root, 2, kToday, outStream, errStream), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    QVERIFY(out.contains(backup::kMakingDirectory + nativePath(root + QStringLiteral("/09-12-2026"))));
    // Done must appear as a line of its own.
    QVERIFY(out.contains(QStringLiteral("\nDone\n")));
    // With 2 kept, only today's folder and the newest earlier date remain. The older ones go, last
    // year's included. The impossible date and the word are not touched.
    QCOMPARE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("08-12-2026"), QStringLiteral("09-12-2026"), QStringLiteral("31-02-2026"),
                          QStringLiteral("notas")}));
    QCOMPARE(store::DatabaseFolder(root + QStringLiteral("/09-12-2026")).check(), QStringList());

    // The same day again: said, and copied again into the same folder.
    out.clear();
    // Clearing out leaves only what the second run writes through the same stream.
    QCOMPARE(backup::runCommandLine(shop.path, root, 2, kToday, outStream, errStream), 0);
    QVERIFY(out.contains(QStringLiteral("YA SE HIZO BACKUP EL DIA 09-12-2026")));
}

void TstBackup::commandLineFailureKeepsOldDaysAndSaysWhy()
{
    TempDatabaseFolder shop;
    const QString root = shop.dir.filePath(QStringLiteral("Copias"));
    QDir().mkpath(root + QStringLiteral("/01-12-2026"));
    // Plain text under a database file's name, so its check fails.
    writeFile(shop.path + QStringLiteral("/Pagos.mdb"), "esto no es una base de datos");
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // A failed copy ends with 1 and names the file and the failure count on the error stream. The
    // older day folder survives, even with 1 kept.
    QCOMPARE(backup::runCommandLine(shop.path, root, 1, kToday, outStream, errStream), 1);
    QVERIFY(err.contains(nativePath(shop.path + QStringLiteral("/Pagos.mdb"))));
    QVERIFY(err.contains(backup::failureCountText(1)));
    QVERIFY(!out.contains(QStringLiteral("Done")));
    QVERIFY(QFileInfo(root + QStringLiteral("/01-12-2026")).isDir());

    // A missing target folder is said at once; nothing is made.
    err.clear();
    const QString missing = shop.dir.filePath(QStringLiteral("Disco/Copias"));
    // A target root that does not exist ends with 1 at once and is not created.
    QCOMPARE(backup::runCommandLine(shop.path, missing, 0, kToday, outStream, errStream), 1);
    QVERIFY2(err.contains(nativePath(missing)), qPrintable(err));
    QVERIFY(!QFileInfo::exists(missing));
}

int main(int argc, char **argv)
{
    // runTestOrChild receives the writer that the concurrent test starts this executable with
    // --child to run.
    return runTestOrChild<TstBackup>(argc, argv, storeTicketsUntilStopped);
}

#include "tst_backup.moc"
