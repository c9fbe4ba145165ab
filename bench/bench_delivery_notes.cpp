// Storing a delivery note of 30 lines with its charge to the customer's
// balance (two files, one unit of work), on a folder holding 100,000
// articles and 10,000 stored notes, beside the same writes done directly
// against SQLite in one transaction over the two files.
//
//   bench_delivery_notes [articles] [stored notes]
//
// Prints medians and the ratio; it asserts nothing.

#include "accounts/delivery_notes.h"
#include "common/formats.h"
#include "store/database_folder.h"
#include "store/record_store.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

sales::Document noteOf(const QString &number)
{
    sales::Document d;
    d.number = number;
    d.date = QStringLiteral("13/12/2026");
    d.statementDate = d.date;
    d.customerCode = QStringLiteral("0001");
    d.customerName = QStringLiteral("CLIENTE DE PRUEBA");
    d.vatCategory = QStringLiteral("RESP. INSCRIPTO");
    d.cuit = QStringLiteral("20-12345678-6");
    double total = 0;
    for (int i = 1; i <= 30; ++i) {
        sales::DocumentLine l;
        l.code = fmt::formatNumber(i * 97, QStringLiteral("00000"));
        l.description = QStringLiteral("ARTICULO DE PRUEBA %1").arg(i);
        l.quantity = QStringLiteral("2");
        l.unitPrice = QStringLiteral("12,50");
        l.total = QStringLiteral("25,00");
        l.mark = QStringLiteral("1");
        total += 25;
        d.lines.append(l);
    }
    d.total = fmt::formatNumber(total, QStringLiteral("0.00"));
    return d;
}

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
        sqlite3_free(error);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int articles = argc > 1 ? atoi(argv[1]) : 100000;
    const int storedNotes = argc > 2 ? atoi(argv[2]) : 10000;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Bases");
    store::DatabaseFolder::create(path);
    const store::DatabaseFolder folder(path);

    QElapsedTimer t;
    t.start();
    {
        auto db = folder.open(store::files::Articulos);
        store::Transaction tx(*db);
        store::TableView v(*db, QStringLiteral("Articulos"));
        for (int i = 1; i <= articles; ++i) {
            v.addNew();
            v.setValue(QStringLiteral("ART"), fmt::formatNumber(i, QStringLiteral("00000")));
            v.setValue(QStringLiteral("DES"), QStringLiteral("ARTICULO DE PRUEBA %1").arg(i));
            v.setValue(QStringLiteral("NE1"), QStringLiteral("12,5"));
            v.update();
        }
        tx.commit();
        auto clientes = folder.open(store::files::Clientes);
        store::TableView c(*clientes, QStringLiteral("CLIENTES"));
        c.addNew();
        c.setValue(QStringLiteral("COD_CLIENT"), QStringLiteral("0001"));
        c.setValue(QStringLiteral("SALDO"), QStringLiteral("0"));
        c.update();
    }
    {
        auto db = folder.open(store::files::CtasCtes);
        sales::DocumentTables tables(*db);
        store::Transaction tx(*db);
        for (int n = 1; n <= storedNotes; ++n)
            tables.store(noteOf(fmt::formatNumber(n, QStringLiteral("000000"))));
        tx.commit();
    }
    std::printf("fill %d articles and %d notes of 30 lines: %.0f ms\n", articles, storedNotes, double(t.elapsed()));

    // --- the delivery-note files as the window holds them: decide the
    // number, write header and 30 lines, charge the balance, commit.
    const accounts::DeliveryNoteFiles files(folder);
    const int runs = 200;
    std::vector<double> ours;
    int next = storedNotes + 1;
    for (int i = 0; i < runs; ++i) {
        const sales::Document d = noteOf(fmt::formatNumber(next++, QStringLiteral("000000")));
        t.restart();
        files.store(d);
        ours.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    // --- the same writes directly: one connection with the two files
    // attached, BEGIN IMMEDIATE, the header, 30 lines, the balance, COMMIT.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(folder.locate(store::files::CtasCtes).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray attach = QStringLiteral("ATTACH DATABASE '%1' AS c").arg(folder.locate(store::files::Clientes)).toUtf8();
    exec(db, attach.constData());
    sqlite3_stmt *header = nullptr, *line = nullptr, *balance = nullptr, *last = nullptr;
    sqlite3_prepare_v2(db, "SELECT max(numero) FROM CtasCtes", -1, &last, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO CtasCtes (numero, fecha, fechaf, cod_cli, des_cli, tipo_iva, cuit, total) "
                       "VALUES (?1, '2026-12-13', '2026-12-13', '0001', 'CLIENTE DE PRUEBA', 'RESP. INSCRIPTO', "
                       "'20-12345678-6', 750)",
                       -1, &header, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO CtasCtes1 (numero, cod_art, des_art, can_art, pr1_art, pr2_art, ref_pre, fecha, "
                       "fechaf, cod_cli, pagado) VALUES (?1, ?2, ?3, 2, 12.5, 25, '1', '2026-12-13', '2026-12-13', "
                       "'0001', 'no')",
                       -1, &line, nullptr);
    sqlite3_prepare_v2(db, "UPDATE c.CLIENTES SET SALDO = SALDO + 750 WHERE COD_CLIENT = '0001'", -1, &balance,
                       nullptr);
    std::vector<double> direct;
    for (int i = 0; i < runs; ++i) {
        t.restart();
        exec(db, "BEGIN IMMEDIATE");
        sqlite3_step(last);
        const long long n = sqlite3_column_int64(last, 0) + 1;
        sqlite3_reset(last);
        const QByteArray number = fmt::formatNumber(double(n), QStringLiteral("000000")).toUtf8();
        sqlite3_bind_text(header, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(header);
        sqlite3_reset(header);
        for (int l = 1; l <= 30; ++l) {
            const QByteArray code = fmt::formatNumber(l * 97, QStringLiteral("00000")).toUtf8();
            const QByteArray des = QStringLiteral("ARTICULO DE PRUEBA %1").arg(l).toUtf8();
            sqlite3_bind_text(line, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 3, des.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        sqlite3_step(balance);
        sqlite3_reset(balance);
        exec(db, "COMMIT");
        direct.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    sqlite3_finalize(balance);
    sqlite3_finalize(last);
    sqlite3_close(db);

    const double o = median(ours), d = median(direct);
    std::printf("store a 30-line note with its charge: median %.2f ms; direct SQLite %.2f ms; ratio %.2f\n", o, d,
                o / d);
    return 0;
}
