// The article list of 100,000 articles: reading its rows, rendering it into
// a PDF file (pages per second), the time from asking for the preview until
// its first page is painted on the screen, and until every page is shown.
//
//   bench_reports [articles]
//
// Prints figures; it asserts nothing.

#include "store/database_folder.h"
#include "utilities/reports/listings.h"
#include "utilities/reports/report_preview.h"
#include "utilities/reports/report_renderer.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
        sqlite3_free(error);
    }
}

void fillArticles(const QString &folder, int articles)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Articulos.mdb")).constData(), &db);
    exec(db, "BEGIN");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Articulos (ART, DES, NE1, NE2, SIG) VALUES (?1, ?2, ?3, ?4, 'UN')", -1, &insert,
                       nullptr);
    const char *words[] = {"TORNILLO", "ARANDELA", "TUERCA", "CLAVO", "BULON", "PINTURA LATEX BLANCO 20 LTS",
                           "CABLE UNIPOLAR 2,5 MM ROLLO X 100 MTS", "LLAVE TERMICA BIPOLAR 25A"};
    for (int i = 1; i <= articles; ++i) {
        const QByteArray code = QByteArray::number(i).rightJustified(5, '0');
        const QByteArray description = QByteArray(words[i % 8]) + ' ' + QByteArray::number(i * 7919 % articles);
        sqlite3_bind_text(insert, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, description.constData(), int(description.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, (i % 1000) * 1.37);
        sqlite3_bind_double(insert, 4, (i % 1000) * 1.52);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

double seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// Notes the first paint of a widget.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int articles = argc > 1 ? atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Bases");
    store::DatabaseFolder::create(path);
    store::DatabaseFolder::setCurrent(path);
    fillArticles(path, articles);
    const reports::ReportDef &def = reports::listadoArticulos();

    QElapsedTimer t;
    t.start();
    const reports::ReportData data = reports::readReport(store::DatabaseFolder::current(), def);
    std::printf("rows read: %lld in %.2f s\n", qlonglong(data.rows.size()), seconds(t));

    const QString pdf = dir.filePath(QStringLiteral("articulos.pdf"));
    t.restart();
    const int pages = reports::writePdf(pdf, def, data, QDate::currentDate());
    const double pdfSeconds = seconds(t);
    std::printf("PDF: %d pages in %.2f s = %.0f pages/s (%.1f MB)\n", pages, pdfSeconds, pages / pdfSeconds,
                QFileInfo(pdf).size() / 1e6);

    // The menu entry: rows read, the preview built, shown, its first page
    // painted.
    // A timer stands for everything that must keep running meanwhile.
    QElapsedTimer gap;
    qint64 longest = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (gap.isValid())
            longest = std::max(longest, gap.elapsed());
        gap.restart();
    });
    timer.start();
    t.restart();
    reports::ListingPreview *preview = reports::buildListing(def);
    const double built = seconds(t);
    preview->resize(1000, 800);
    preview->show();
    const double shown = seconds(t);
    FirstPaint watcher;
    if (auto *view = preview->findChild<QPrintPreviewWidget *>()->findChild<QGraphicsView *>())
        view->viewport()->installEventFilter(&watcher);
    while (!watcher.painted && t.elapsed() < 120000)
        QCoreApplication::processEvents();
    const double firstPainted = seconds(t);
    const int firstPages = preview->pageCount();
    // Then the rest is read and every page laid out.
    while (!preview->isComplete() || preview->pageCount() == firstPages) {
        if (t.elapsed() > 300000)
            break;
        QCoreApplication::processEvents();
    }
    std::printf("preview: first rows read and built %.2f s, shown %.2f s, first page painted %.2f s (%d pages); "
                "every page shown %.2f s (%d pages)\n",
                built, shown, firstPainted, firstPages, seconds(t), preview->pageCount());
    // One more tick of the timer, to measure the last stretch.
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 60)
        QCoreApplication::processEvents();
    std::printf("the interface stood still at most %lld ms at a time meanwhile\n", longest);
    delete preview;
    return 0;
}
