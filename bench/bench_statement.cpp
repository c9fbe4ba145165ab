// "&Consultar" of the account statement over a current-account file of
// 1,000,000 delivery-note lines and 100,000 articles whose list-1 prices
// have all changed since the lines were charged: the re-pricing through the
// record store, beside one UPDATE statement doing the same directly against
// SQLite on a copy of the same files. Then the statement window itself, to
// see how often the user interface ran (Espere painting) while it worked.
//
//   bench_statement [lines] [articles]
//
// Prints times and the ratio; it asserts nothing.

#include "accounts/rango_cliente_cta_cte.h"
#include "accounts/statement.h"
#include "common/services.h"
#include "common/ui/busy_wait.h"
#include "common/ui/espere.h"
#include "store/database_folder.h"
#include "store/record_store.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Runs the SQL through sqlite3_exec. On failure it prints the statement and SQLite's message to
// stderr and then carries on, so a failed step shows up only in that output.
void exec(sqlite3 *db, const char *sql)
{
    // sqlite3_exec allocates a message only when it fails; the "?" covers a failure that left
    // none.
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
        sqlite3_free(error);
    }
}

// Opens a file with plain sqlite3, outside the record store. The path goes through
// QFile::encodeName, so it reaches SQLite in the local 8-bit file-name encoding.
sqlite3 *openRaw(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    return db;
}

// Articles with a list-1 price of `factor` times their number, and lines
// charged at another price.
void fill(const QString &folder, int lines, int articles, double factor)
{
    // All article inserts go into one transaction, so they commit once instead of once per row.
    sqlite3 *db = openRaw(folder + QStringLiteral("/Articulos.mdb"));
    exec(db, "BEGIN");
    sqlite3_stmt *insert = nullptr;
    // ?3 is bound once and fills both NE1 and NE2, so every article's two prices are equal.
    sqlite3_prepare_v2(db, "INSERT INTO Articulos (ART, DES, NE1, NE2) VALUES (?1, ?2, ?3, ?3)", -1, &insert, nullptr);
    for (int i = 1; i <= articles; ++i) {
        // Codes are zero-padded to five digits: i = 42 gives "00042". rightJustified does not
        // truncate, so i = 100000 gives "100000".
        const QByteArray code = QByteArray::number(i).rightJustified(5, '0');
        const QByteArray description = "ARTICULO " + code;
        sqlite3_bind_text(insert, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, description.constData(), int(description.size()), SQLITE_TRANSIENT);
        // The price repeats every 1000 articles: i = 1234 gives (234 + 1) * 1.25 = 293.75.
        sqlite3_bind_double(insert, 3, (i % 1000 + 1) * factor);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
    sqlite3_close(db);

    db = openRaw(folder + QStringLiteral("/CtasCtes.mdb"));
    exec(db, "BEGIN");
    // Every line is charged at a unit price of 1 with pr2_art equal to the quantity, and ref_pre
    // is '1'. Set beside the articles' NE1 values, almost every line differs, so re-pricing has
    // work on nearly all of them.
    sqlite3_prepare_v2(db,
                       "INSERT INTO CtasCtes1 (numero, cod_art, des_art, can_art, pr1_art, pr2_art, ref_pre, fecha, "
                       "fechaf, cod_cli, pagado) VALUES (?1, ?2, 'ARTICULO', ?3, 1, ?3, '1', ?4, ?4, ?5, 'no')",
                       -1, &insert, nullptr);
    // The fixed seed makes every run generate the same lines, so timings from different runs
    // compare.
    QRandomGenerator random(11);
    for (int i = 0; i < lines; ++i) {
        // Twenty consecutive lines share one note number: i = 0..19 gives "000001" and i = 20
        // gives "000002".
        const QByteArray number = QByteArray::number(i / 20 + 1).rightJustified(6, '0');
        // bounded(articles) yields 0..articles-1; the +1 matches the 1-based article codes written
        // above.
        const QByteArray code = QByteArray::number(random.bounded(articles) + 1).rightJustified(5, '0');
        // The customer cycles every 2000 notes. With 1,000,000 lines there are 50,000 notes, so
        // each customer gets 25 notes, or 500 lines.
        const QByteArray customer = QByteArray::number(i / 20 % 2000 + 1).rightJustified(4, '0');
        // The date advances one day per note and wraps after 365 days, so every date stays inside
        // 2026, the range the statement asks for.
        const QByteArray date = QDate(2026, 1, 1).addDays(i / 20 % 365).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(insert, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        // The quantity is 1..5, and the same value is bound as pr2_art.
        sqlite3_bind_double(insert, 3, random.bounded(5) + 1);
        sqlite3_bind_text(insert, 4, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, customer.constData(), int(customer.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// Copies only the plain files at the top level of the folder; subfolders are not copied.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
}

// Converts the timer's nanoseconds to seconds.
double seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

} // namespace

int main(int argc, char **argv)
{
    // Defaults to the offscreen platform so the window part runs without a display; a platform the
    // caller already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The line and article counts come from the arguments; the defaults are 1,000,000 and 100,000.
    const int lines = argc > 1 ? atoi(argv[1]) : 1000000;
    const int articles = argc > 2 ? atoi(argv[2]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Bases");
    // fill() only inserts rows, so the tables it writes into must already exist in the files
    // created here.
    store::DatabaseFolder::create(path);

    QElapsedTimer t;
    t.start();
    fill(path, lines, articles, 1.25);
    std::printf("filled %d lines, %d articles in %.1f s\n", lines, articles, seconds(t));
    const QString copy = dir.path() + QStringLiteral("/Copia");
    // The copy is taken before any re-pricing, so the direct SQL and the record store start from
    // identical data.
    copyFolder(path, copy);

    // One statement straight against SQLite, on the copy.
    {
        sqlite3 *db = openRaw(copy + QStringLiteral("/CtasCtes.mdb"));
        // Attaching Articulos.mdb as "a" lets the UPDATE's subqueries read the articles from their
        // own file.
        const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(copy + QStringLiteral("/Articulos.mdb")) + "' AS a";
        exec(db, attach.constData());
        t.restart();
        exec(db, "BEGIN");
        // Each line whose code has a priced article gets NE1 as its unit price and NE1 × quantity,
        // rounded to 2 places, as its total. For example, article 00042 at 53.75 with quantity 3
        // becomes 53.75 and 161.25.
        exec(db, "UPDATE CtasCtes1 SET pr1_art = (SELECT NE1 FROM a.Articulos WHERE ART = cod_art), "
                 "pr2_art = round((SELECT NE1 FROM a.Articulos WHERE ART = cod_art) * can_art, 2) "
                 "WHERE cod_art IN (SELECT ART FROM a.Articulos WHERE NE1 IS NOT NULL)");
        // sqlite3_changes counts every row the WHERE matched, including rows whose values came out
        // the same.
        const int updated = sqlite3_changes(db);
        exec(db, "COMMIT");
        const double sql = seconds(t);
        std::printf("one SQL UPDATE (SQLite directly):        %.2f s, %d lines changed\n", sql, updated);
        sqlite3_close(db);

        // The record store: re-pricing alone, and the whole of "&Consultar".
        accounts::StatementFiles files{store::DatabaseFolder(path)};
        // The store's timing includes opening the transaction and committing it, just as the SQL
        // timing includes BEGIN and COMMIT.
        t.restart();
        int changed = 0;
        {
            store::Transaction tx(files.unit());
            // The re-pricing runs on the same unit the transaction was opened on, so all its
            // writes commit together on the next line.
            changed = accounts::repriceLines(files.unit());
            tx.commit();
        }
        const double store = seconds(t);
        std::printf("re-pricing through the record store:     %.2f s, %d lines changed (%.2f x the SQL)\n", store,
                    changed, store / sql);
        t.restart();
        // Runs the same query for customer 0001 over all of 2026, right after re-pricing; the
        // printed figure shows how many lines it still changed.
        const auto statement = files.consultar(QStringLiteral("0001"), {QDate(2026, 1, 1), QDate(2026, 12, 31)});
        std::printf("\"&Consultar\" again, prices current:      %.2f s, %d lines changed, %lld listed\n", seconds(t),
                    statement.repriced, qlonglong(statement.listing.rows.size()));
    }

    // Prices change again; the window's "&Consultar", with a timer that
    // stands for everything that must keep running (painting Espere).
    {
        sqlite3 *db = openRaw(path + QStringLiteral("/Articulos.mdb"));
        // Raises every NE1 by 10% behind the store's back, so the window's Consultar has
        // re-pricing to do again.
        exec(db, "UPDATE Articulos SET NE1 = NE1 * 1.1");
        sqlite3_close(db);
    }
    // The window opens its files from the current database folder, which is set here.
    store::DatabaseFolder::setCurrent(path);
    services::setPauseScale(0);
    // As the program runs: long store calls let the windows paint.
    store::setBusyWaitHook(&ui::busyWait);
    accounts::RangoClienteCtaCte window;
    window.show();
    // Uses the same customer and date range as the consultar call above, typed as day/month/year
    // the way the window's boxes take them.
    window.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("0001"));
    window.findChild<QLineEdit *>(QStringLiteral("Text4"))->setText(QStringLiteral("01/01/2026"));
    window.findChild<QLineEdit *>(QStringLiteral("Text5"))->setText(QStringLiteral("31/12/2026"));
    // gap measures the time between timer ticks, longest keeps the largest gap, and espereSeen
    // counts the ticks on which Espere was on screen.
    QElapsedTimer gap;
    qint64 longest = 0;
    int ticks = 0;
    int espereSeen = 0;
    QTimer timer;
    // With a 20 ms interval, a longest gap far above 20 ms means the event loop was held up for
    // that long.
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The first tick has no earlier tick to measure from, so it only starts the gap clock.
        if (ticks++ > 0)
            longest = std::max(longest, gap.elapsed());
        gap.restart();
        if (ui::Espere::isShown())
            ++espereSeen;
    });
    timer.start();
    t.restart();
    // Consultar runs synchronously, so the timer can fire only when events are processed during
    // the call, such as through the busy-wait hook set above.
    window.Consultar();
    const double windowSeconds = seconds(t);
    std::printf("the window's \"&Consultar\":                %.2f s; the interface ran %d times meanwhile "
                "(Espere up %d times), at most %lld ms apart\n",
                windowSeconds, ticks, espereSeen, longest);
    return 0;
}
