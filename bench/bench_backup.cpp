// Backup figures: a database folder of 100,000 articles and 1,000,000
// document lines copied into a day's folder (snapshots of every database
// file, each checked) while another process stores tickets as fast as it
// can, beside a plain file copy of the same bytes under the same load.
//
//   bench_backup [articles] [lines]
//
// Prints medians and the ratio; it asserts nothing.

#include "sales/documents.h"
#include "store/backup_copy.h"
#include "store/database_folder.h"
#include "utilities/backup.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLinesPerDocument = 10;
constexpr int kRounds = 3;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The folder is filled straight through the engine: filling is not what is
// measured. Tickets of ten lines each.
void fill(const store::DatabaseFolder &folder, int articles, int lines)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(folder.locate(store::files::Articulos).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *article = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Articulos (ART, DES, CRU, COS, NE1, IV1, COD) "
                       "VALUES (?1, 'ARTICULO DE PRUEBA ' || ?2, '0001', 10.5, 12.1, 21, '779' || ?2)",
                       -1, &article, nullptr);
    for (int i = 1; i <= articles; ++i) {
        const QByteArray code = QByteArray::number(i).rightJustified(5, '0');
        sqlite3_bind_text(article, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(article, 2, 1000000000LL + i);
        sqlite3_step(article);
        sqlite3_reset(article);
    }
    sqlite3_finalize(article);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    sqlite3_open_v2(folder.locate(store::files::Tickets).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *header = nullptr;
    sqlite3_stmt *line = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO CtasCtes (numero, fecha, cod_cli, des_cli, tipo_iva, total) "
                       "VALUES (?1, '2026-12-09', '0001', 'CONSUMIDOR FINAL', 'CONS. FINAL', ?2)",
                       -1, &header, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO CtasCtes1 (numero, cod_art, des_art, can_art, pr1_art, pr2_art, fecha, cod_cli) "
                       "VALUES (?1, ?2, 'ARTICULO DE PRUEBA', 1, 12.5, 12.5, '2026-12-09', '0001')",
                       -1, &line, nullptr);
    const int documents = (lines + kLinesPerDocument - 1) / kLinesPerDocument;
    for (int d = 1; d <= documents; ++d) {
        const QByteArray number = QByteArray::number(d).rightJustified(6, '0');
        sqlite3_bind_text(header, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(header, 2, 12.5 * kLinesPerDocument);
        sqlite3_step(header);
        sqlite3_reset(header);
        for (int l = 0; l < kLinesPerDocument && (d - 1) * kLinesPerDocument + l < lines; ++l) {
            const QByteArray code = QByteArray::number(1 + (d * 31 + l) % std::max(1, articles)).rightJustified(5, '0');
            sqlite3_bind_text(line, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The other process: a till storing tickets of three lines until the file
// "stop" appears beside the folder; prints how many it stored.
int storeTickets(const QString &folder)
{
    auto db = store::DatabaseFolder(folder).open(store::files::Tickets);
    sales::DocumentTables tables(*db);
    const QString stop = folder + QStringLiteral("/../stop");
    int stored = 0;
    while (!QFile::exists(stop)) {
        sales::Document d;
        d.number = tables.nextNumber();
        d.date = QStringLiteral("09/12/2026");
        d.customerCode = QStringLiteral("0001");
        for (int l = 0; l < 3; ++l)
            d.lines.append({QStringLiteral("00001"), QStringLiteral("ARTICULO"), QStringLiteral("1"),
                            QStringLiteral("12,50"), QStringLiteral("12,50"), QString()});
        d.total = QStringLiteral("37,50");
        tables.store(d);
        ++stored;
    }
    std::printf("%d\n", stored);
    return 0;
}

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

// Every file copied as it is, as a file manager would.
bool plainCopy(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    bool ok = true;
    for (const QString &name : QDir(from).entryList(QDir::Files))
        ok = QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name) && ok;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0)
        return storeTickets(QString::fromLocal8Bit(argv[2]));
    const int articles = argc > 1 ? atoi(argv[1]) : 100000;
    const int lines = argc > 2 ? atoi(argv[2]) : 1000000;

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Bases");
    store::DatabaseFolder::create(path);
    const store::DatabaseFolder folder(path);
    QElapsedTimer t;
    t.start();
    fill(folder, articles, lines);
    const qint64 bytes = folderBytes(path);
    std::printf("fill %d articles, %d document lines: %.1f s, %.1f MB\n", articles, lines, t.elapsed() / 1000.0,
                bytes / 1e6);

    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), path});
    writer.waitForStarted();
    QThread::msleep(500);

    std::vector<double> backupSeconds;
    std::vector<double> plainSeconds;
    std::vector<double> snapshotSeconds;
    std::vector<double> checkSeconds;
    bool allDone = true;
    for (int round = 0; round < kRounds; ++round) {
        const QString plainTarget = dir.path() + QStringLiteral("/Plana%1").arg(round);
        t.restart();
        const bool copied = plainCopy(path, plainTarget);
        plainSeconds.push_back(t.elapsed() / 1000.0);
        if (!copied)
            std::printf("the plain copy failed in round %d\n", round);

        const QString target = dir.path() + QStringLiteral("/Copia%1").arg(round);
        QDir().mkpath(target);
        backup::FolderCopy copy;
        t.restart();
        copy.run(path, target);
        backupSeconds.push_back(t.elapsed() / 1000.0);
        allDone = allDone && copy.done();
        if (!copy.done())
            std::printf("backup round %d: %s\n", round, qPrintable(copy.status()));
        // The biggest file alone: its snapshot, then its check.
        const QString single = target + QStringLiteral("/Tickets-solo.mdb");
        t.restart();
        store::copyDatabaseFile(folder.locate(store::files::Tickets), single);
        snapshotSeconds.push_back(t.elapsed() / 1000.0);
        t.restart();
        store::checkDatabaseFile(single);
        checkSeconds.push_back(t.elapsed() / 1000.0);
        QDir(plainTarget).removeRecursively();
        QDir(target).removeRecursively();
    }

    QFile stop(dir.path() + QStringLiteral("/stop"));
    stop.open(QIODevice::WriteOnly);
    stop.close();
    writer.waitForFinished(120000);
    const int stored = QString::fromLocal8Bit(writer.readAllStandardOutput()).trimmed().toInt();

    const double backup = median(backupSeconds);
    const double plain = median(plainSeconds);
    std::printf("backup (snapshot + check of every database file), median of %d: %.2f s%s\n", kRounds, backup,
                allDone ? "" : " (NOT every round ended with Done)");
    std::printf("  of which Tickets.mdb alone (%.1f MB): snapshot %.2f s, integrity check %.2f s\n",
                QFileInfo(folder.locate(store::files::Tickets)).size() / 1e6, median(snapshotSeconds),
                median(checkSeconds));
    std::printf("plain file copy of the same files, median of %d: %.2f s\n", kRounds, plain);
    std::printf("ratio backup / plain copy: %.1f\n", plain > 0 ? backup / plain : 0.0);
    std::printf("tickets stored by the other process meanwhile: %d\n", stored);
    return 0;
}
