// The record store on a local PostgreSQL server, beside the same on a
// database folder (SQLite):
//  - seek by code plus two field reads on 100,000 articles, median, and on
//    the server the same query done directly with libpq prepared
//    statements;
//  - storing a 30-line document (header and lines in one unit of work);
//  - 8 processes storing 200 documents each at once (taking the next number
//    as the windows do): documents per second, duplicate numbers, headers
//    without all their lines.
//
// The server: TORVI_BENCH_SERVIDOR (a connection to an empty database whose
// role may create schemas), else a throwaway cluster started here with
// scripts/pg_test_cluster.sh (fsync on) and removed at the end.
// Prints the figures; checks nothing. With --documento, only the 30-line
// document on both engines (no articles, no concurrent writers).

#include "common/formats.h"
#include "sales/documents.h"
#include "store/database_folder.h"
#include "store/record_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

namespace {

constexpr int kArticles = 100000;
constexpr int kSeeks = 2000;
constexpr int kDocuments = 200;
constexpr int kStores = 100;
constexpr int kProcesses = 8;
constexpr int kLines = 30;

QString code(int n) { return fmt::formatNumber(n, QStringLiteral("00000")); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double usSince(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1000.0; }

void fillArticles(const store::DatabaseFolder &folder)
{
    auto db = folder.open(store::files::Articulos);
    store::Transaction tx(*db);
    store::TableView v(*db, QStringLiteral("Articulos"));
    for (int n = 0; n < kArticles; ++n) {
        v.addNew();
        v.setValue(QStringLiteral("ART"), code(n));
        v.setValue(QStringLiteral("DES"), QStringLiteral("ARTICULO DE PRUEBA %1").arg(n));
        v.setValue(QStringLiteral("NE1"), fmt::formatNumber(10 + n % 997 / 10.0, QStringLiteral("0.00")));
        v.setValue(QStringLiteral("IV1"), QStringLiteral("21"));
        v.update();
    }
    tx.commit();
}

std::vector<int> seekOrder()
{
    QRandomGenerator rng(42);
    std::vector<int> order(kSeeks);
    for (int &n : order)
        n = int(rng.bounded(kArticles));
    return order;
}

// Seek by code, then DES and NE1 read: microseconds, median.
double seekFigure(const store::DatabaseFolder &folder)
{
    auto db = folder.open(store::files::Articulos);
    store::TableView v(*db, QStringLiteral("Articulos"));
    v.setIndex(QStringLiteral("art"));
    std::vector<double> times;
    QString sink;
    for (int n : seekOrder()) {
        QElapsedTimer t;
        t.start();
        if (v.seek(code(n))) {
            sink = v.value(QStringLiteral("DES"));
            sink += v.value(QStringLiteral("NE1"));
        }
        times.push_back(usSince(t));
    }
    return median(times);
}

// The same with libpq directly: one prepared statement, text results.
double libpqSeekFigure(const QString &connection)
{
    PGconn *conn = PQconnectdb(connection.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(conn));
        return 0;
    }
    PQclear(PQprepare(conn, "seek", "SELECT des, ne1 FROM articulos.articulos WHERE art = $1 LIMIT 1", 1, nullptr));
    std::vector<double> times;
    QByteArray sink;
    for (int n : seekOrder()) {
        const QByteArray key = code(n).toUtf8();
        const char *values[] = {key.constData()};
        QElapsedTimer t;
        t.start();
        PGresult *r = PQexecPrepared(conn, "seek", 1, values, nullptr, nullptr, 0);
        if (PQntuples(r) > 0) {
            sink = PQgetvalue(r, 0, 0);
            sink += PQgetvalue(r, 0, 1);
        }
        PQclear(r);
        times.push_back(usSince(t));
    }
    PQfinish(conn);
    return median(times);
}

sales::Document document(const QString &tag)
{
    sales::Document d;
    d.date = QStringLiteral("11/12/2026");
    d.customerCode = QStringLiteral("0001");
    d.customerName = tag;
    for (int l = 0; l < kLines; ++l)
        d.lines.append({code(l + 1), tag, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10,00"), QString()});
    d.total = QStringLiteral("300,00");
    return d;
}

// Storing a 30-line document: milliseconds, median.
double storeFigure(const store::DatabaseFolder &folder)
{
    auto db = folder.open(store::files::CtasCtes);
    sales::DocumentTables tables(*db);
    std::vector<double> times;
    for (int i = 0; i < kStores; ++i) {
        sales::Document d = document(QStringLiteral("BENCH"));
        QElapsedTimer t;
        t.start();
        d.number = tables.nextNumber();
        tables.store(d);
        times.push_back(usSince(t) / 1000.0);
    }
    return median(times);
}

int runChild(const QString &where, int process)
{
    const store::DatabaseFolder folder = where.startsWith(QLatin1String("pg:"))
                                             ? store::DatabaseFolder::onServer(where.mid(3))
                                             : store::DatabaseFolder(where);
    auto db = folder.open(store::files::Tickets);
    sales::DocumentTables tables(*db);
    for (int i = 0; i < kDocuments; ++i) {
        sales::Document d = document(QStringLiteral("P%1-%2").arg(process).arg(i));
        d.number = tables.nextNumber();
        tables.store(d);
    }
    return 0;
}

struct Concurrent {
    double perSecond = 0;
    int duplicates = 0;
    int incomplete = 0;
    int documents = 0;
};

Concurrent concurrentFigure(const store::DatabaseFolder &folder, const QString &where)
{
    std::vector<QProcess *> children;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kProcesses; ++i) {
        auto *p = new QProcess;
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), where, QString::number(i)});
        children.push_back(p);
    }
    for (QProcess *p : children) {
        p->waitForFinished(600000);
        if (p->exitCode() != 0)
            std::fprintf(stderr, "a writer failed (%d)\n", p->exitCode());
        delete p;
    }
    Concurrent c;
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    auto db = folder.open(store::files::Tickets);
    QHash<QString, int> headers;
    store::TableView h(*db, QStringLiteral("CtasCtes"));
    for (h.moveFirst(); !h.eof(); h.moveNext())
        ++headers[h.value(QStringLiteral("numero"))];
    QHash<QString, int> lines;
    store::TableView l(*db, QStringLiteral("CtasCtes1"));
    for (l.moveFirst(); !l.eof(); l.moveNext())
        ++lines[l.value(QStringLiteral("numero"))];
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        c.duplicates += it.value() - 1;
        c.incomplete += lines.value(it.key()) != kLines * it.value();
        c.documents += it.value();
    }
    c.perSecond = c.documents / seconds;
    return c;
}

struct Figures {
    double seekUs = 0;
    double storeMs = 0;
    Concurrent concurrent;
};

// Only the 30-line document (--documento): a quick look at the figure.
bool g_documentOnly = false;

Figures measure(const store::DatabaseFolder &folder, const QString &where)
{
    Figures f;
    if (g_documentOnly) {
        f.storeMs = storeFigure(folder);
        return f;
    }
    QElapsedTimer t;
    t.start();
    fillArticles(folder);
    std::printf("  (%d articles stored in %.1f s)\n", kArticles, double(t.elapsed()) / 1000.0);
    std::fflush(stdout);
    f.seekUs = seekFigure(folder);
    f.storeMs = storeFigure(folder);
    f.concurrent = concurrentFigure(folder, where);
    return f;
}

QString stateValue(const QString &state, const QString &key)
{
    QFile file(state);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(QByteArray(key.toUtf8() + '=')))
            return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    g_documentOnly = argc == 2 && qstrcmp(argv[1], "--documento") == 0;

    QTemporaryDir dir;
    const QString folderPath = dir.path() + QStringLiteral("/Bases");
    store::DatabaseFolder::create(folderPath);
    std::printf("SQLite (database folder):\n");
    const Figures lite = measure(store::DatabaseFolder(folderPath), folderPath);

    QString connection = qEnvironmentVariable("TORVI_BENCH_SERVIDOR");
    QString state;
    QString script;
    if (connection.isEmpty()) {
        script = QStringLiteral(TORVI_SOURCE_DIR "/scripts/pg_test_cluster.sh");
        state = dir.path() + QStringLiteral("/cluster.state");
        QProcess start;
        start.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TORVI_CLUSTER_FSYNC"), QStringLiteral("on"));
        start.setProcessEnvironment(env);
        start.start(QStringLiteral("bash"), {script, QStringLiteral("start"), state});
        start.waitForFinished(120000);
        connection = stateValue(state, QStringLiteral("connection"));
        if (start.exitCode() != 0 || connection.isEmpty()) {
            std::fprintf(stderr, "no server could be started\n");
            return 1;
        }
        PGconn *admin = PQconnectdb(connection.toUtf8().constData());
        PQclear(PQexec(admin, "CREATE DATABASE torvi_bench"));
        PQfinish(admin);
        connection.replace(QStringLiteral("dbname=postgres"), QStringLiteral("dbname=torvi_bench"));
    }
    store::DatabaseFolder::createOnServer(connection);
    std::printf("PostgreSQL (local server):\n");
    const store::DatabaseFolder server = store::DatabaseFolder::onServer(connection);
    const Figures pg = measure(server, QStringLiteral("pg:") + connection);

    if (g_documentOnly) {
        std::printf("\n%-58s %9.2f ms %9.2f ms\n", "storing a 30-line document, median", lite.storeMs, pg.storeMs);
        if (!script.isEmpty()) {
            QProcess stop;
            stop.start(QStringLiteral("bash"), {script, QStringLiteral("stop"), state});
            stop.waitForFinished(120000);
        }
        return 0;
    }
    const double direct = libpqSeekFigure(connection);
    std::printf("\n%-58s %12s %12s\n", "", "SQLite", "PostgreSQL");
    std::printf("%-58s %9.1f us %9.1f us\n", "seek by code + 2 field reads, median", lite.seekUs, pg.seekUs);
    std::printf("%-58s %12s %9.1f us  (store/libpq %.2fx)\n", "the same query with libpq prepared statements", "",
                direct, direct > 0 ? pg.seekUs / direct : 0.0);
    std::printf("%-58s %9.2f ms %9.2f ms\n", "storing a 30-line document, median", lite.storeMs, pg.storeMs);
    std::printf("%-58s %12.0f %12.0f\n", "8 processes x 200 documents at once: documents/s", lite.concurrent.perSecond,
                pg.concurrent.perSecond);
    std::printf("%-58s %12d %12d\n", "  documents stored", lite.concurrent.documents, pg.concurrent.documents);
    std::printf("%-58s %12d %12d\n", "  duplicate numbers", lite.concurrent.duplicates, pg.concurrent.duplicates);
    std::printf("%-58s %12d %12d\n", "  headers without all their lines", lite.concurrent.incomplete,
                pg.concurrent.incomplete);

    if (!script.isEmpty()) {
        QProcess stop;
        stop.start(QStringLiteral("bash"), {script, QStringLiteral("stop"), state});
        stop.waitForFinished(120000);
    }
    return 0;
}
