/*
 * Checks the listings by rendering each over rows stored in a temporary database folder and
 * reading the PDF back as text. Each test stores rows with storeRow. renderPages then reads the
 * report's data with reports::readReport, writes it with reports::writePdf dated kToday, and
 * splits pdftotext's output into pages with pdfPages. markersInOrder checks row order by the codes
 * found on printed lines, while regular expressions check column layout. The preview test instead
 * builds reports::ListingPreview objects, which hold a first batch of rows and then load the rest.
 */
#include "store/database_folder.h"
#include "store/record_store.h"
#include "test_support.h"
#include "utilities/reports/listings.h"
#include "utilities/reports/report_preview.h"
#include "utilities/reports/report_renderer.h"

#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

// The four listings rendered into PDF files and read back as text with
// pdftotext -layout: what a printed page shows, line by line.

namespace files = store::files;

namespace {

// Printed on a listing's first page as 02/04/2026.
const QDate kToday(2026, 4, 2);

struct Row {
    QString table;
    QList<std::pair<QString, QString>> values;
};

void storeRow(store::Database &db, const Row &row)
{
    // A new record gets every field as text and is written by update.
    store::TableView v(db, row.table);
    v.addNew();
    for (const auto &[field, value] : row.values)
        v.setValue(field, value);
    v.update();
}

// The text of every page of a PDF file.
QStringList pdfPages(const QString &path)
{
    QProcess pdftotext;
    // The trailing - sends the text to standard output instead of a file.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A run that fails to finish within a minute or exits nonzero gives no pages, so the page
    // checks fail instead of hanging.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    // Splitting on the form feed that ends each page leaves an empty piece after the last one; for
    // A\fB\f the split gives A, B and an empty string, and the empty one is dropped.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The lines of `text` that hold one of `markers`, reduced to the marker
// they hold, in the order printed.
QStringList markersInOrder(const QString &text, const QStringList &markers)
{
    QStringList found;
    for (const QString &line : text.split(QLatin1Char('\n')))
        for (const QString &m : markers)
            if (line.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(m)))))
                found << m;
    return found;
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void articlesByDescriptionWithoutTwoDoubleQuotes();
    void customersByName();
    void supplierListOfThreePages();
    void deliveryNotesByDateWithTheirTotal();
    void longListingShowsItsFirstPagesThenAll();

private:
    // Renders `def` over the rows its query reads and returns the pages.
    QStringList renderPages(const reports::ReportDef &def, int *pages = nullptr);
    // `count` suppliers stored out of name order; their names in order.
    QStringList storeSuppliers(int count);
    // The suppliers' names on the pages of the supplier list, as printed.
    static QStringList suppliersPrinted(const QStringList &pages);

    std::unique_ptr<TempDatabaseFolder> m_folder;
};

void TestReports::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils, installed by scripts/setup.sh) is needed to read the listings back");
}

void TestReports::init()
{
    m_folder = std::make_unique<TempDatabaseFolder>();
}

void TestReports::cleanup()
{
    m_folder.reset();
}

QStringList TestReports::renderPages(const reports::ReportDef &def, int *pages)
{
    const reports::ReportData data = reports::readReport(m_folder->folder(), def);
    // The PDF is named after the report's objectName in the temporary folder, and writePdf's page
    // count goes out through pages when asked for.
    const QString path = m_folder->dir.filePath(def.objectName + QStringLiteral(".pdf"));
    const int written = reports::writePdf(path, def, data, kToday);
    if (pages)
        *pages = written;
    return pdfPages(path);
}

void TestReports::articlesByDescriptionWithoutTwoDoubleQuotes()
{
    auto db = m_folder->open(files::Articulos);
    // Forty W's, wider than the description column.
    const QString longDescription(40, QLatin1Char('W'));
    const QList<QStringList> articles = {
        {"00002", "TORNILLO", "12,5", "13", "UN"},
        {"00001", "ARANDELA", "1", "1,1", "CJ"},
        {"00003", "\"\"", "9", "9", "XX"},
        {"00004", "", "2", "2", "KG"},
        {"00005", "clavo", "3,25", "3,5", "UN"},
        {"00006", longDescription, "4", "4", "MT"},
    };
    for (const QStringList &a : articles)
        storeRow(*db, {QStringLiteral("Articulos"),
                    {{"ART", a[0]}, {"DES", a[1]}, {"NE1", a[2]}, {"NE2", a[3]}, {"SIG", a[4]}}});
    // The database is released before the report opens the folder itself.
    db.reset();

    const QStringList pages = renderPages(reports::listadoArticulos());
    QCOMPARE(pages.size(), 1);
    const QString page = pages.first();
    QVERIFY(page.contains(QStringLiteral("LISTADO DE ARTICULOS:")));
    QVERIFY(page.contains(QStringLiteral("02/04/2026")));
    // Description order, letter case aside; the empty description first; the
    // two double quotes left out.
    QCOMPARE(markersInOrder(page, {"00001", "00002", "00003", "00004", "00005", "00006"}),
             QStringList({"00004", "00001", "00005", "00002", "00006"}));
    QVERIFY(!page.contains(QStringLiteral("\"\"")));
    // Amounts with the decimal comma, as stored.
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("00002\\s+TORNILLO\\s+UN\\s+12,5\\s+13\\b"))));
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("00005\\s+clavo\\s+UN\\s+3,25\\s+3,5\\b"))));
    // A description wider than its column is cut before the next column.
    QVERIFY(!page.contains(longDescription));
    // At least ten W's followed by MT shows the cut keeps the start of the text and leaves the
    // next column in place.
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("00006\\s+WWWWWWWWWW+\\s+MT\\s+4\\s+4"))));
}

void TestReports::customersByName()
{
    auto db = m_folder->open(files::Clientes);
    // Sorted by name, ACOSTA, GOMEZ and ZAPATA give the codes 0002, 0001 and 0003.
    const QList<QStringList> customers = {{"0003", "ZAPATA LUIS", "20-17345678-4", "-20,5"},
                                          {"0001", "GOMEZ JUAN", "27-22987654-1", "150"},
                                          {"0002", "ACOSTA ANA", "", "0"}};
    for (const QStringList &c : customers)
        storeRow(*db, {QStringLiteral("CLIENTES"),
                    {{"COD_CLIENT", c[0]}, {"RAZON_SOC", c[1]}, {"CUIT", c[2]}, {"SALDO", c[3]}}});
    db.reset();

    const QString page = renderPages(reports::listadoClientes()).value(0);
    QVERIFY(page.contains(QStringLiteral("LISTADO DE CLIENTES:")));
    QCOMPARE(markersInOrder(page, {"0001", "0002", "0003"}), QStringList({"0002", "0001", "0003"}));
    // The negative balance prints as stored, with its decimal comma.
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("0003\\s+ZAPATA LUIS\\s+20-17345678-4\\s+-20,5\\b"))));
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("CODIGO:\\s+DESCRIPCION:\\s+CUIT:\\s+SALDO:"))));
}

QStringList TestReports::storeSuppliers(int count)
{
    // Stored out of name order.
    auto db = m_folder->open(files::Proveedores);
    QStringList names;
    // One transaction wraps every insert and is committed once after the loop.
    store::Transaction tx(*db);
    // Counting down stores the highest number first while prepending still builds the names
    // ascending; with count 3 the rows go in as 003, 002, 001 and names reads 001, 002, 003.
    for (int i = count; i >= 1; --i) {
        // Names pad to three digits and codes to four, so text order matches number order up to
        // 999.
        const QString name = QStringLiteral("PROVEEDOR %1").arg(i, 3, 10, QLatin1Char('0'));
        names.prepend(name);
        storeRow(*db, {QStringLiteral("Proveedores"),
                    {{"COD_PROV", QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))},
                     {"RAZON_SOC", name},
                     {"TIPO_IVA", "RI"},
                     {"CUIT", "30-12345678-9"}}});
    }
    tx.commit();
    return names;
}

QStringList TestReports::suppliersPrinted(const QStringList &pages)
{
    QStringList printed;
    // Multiline lets ^ and $ match each printed line; the capture keeps only the name, read page
    // by page in print order.
    const QRegularExpression line(QStringLiteral("^\\s*\\d{4}\\s+(PROVEEDOR \\d{3})\\s+RI\\s+30-12345678-9\\s*$"),
                                  QRegularExpression::MultilineOption);
    for (const QString &page : pages)
        for (auto it = line.globalMatch(page); it.hasNext();)
            printed << it.next().captured(1);
    return printed;
}

void TestReports::supplierListOfThreePages()
{
    // Enough suppliers for three pages.
    const QStringList names = storeSuppliers(150);

    int written = 0;
    const QStringList pages = renderPages(reports::listadoProveedores(), &written);
    QCOMPARE(pages.size(), 3);
    // writePdf's own page count agrees with what pdftotext reads.
    QCOMPARE(written, 3);
    for (int p = 0; p < pages.size(); ++p) {
        const QString &page = pages[p];
        // The column header repeats on every page, and the page number ends a line.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("CODIGO:\\s+DESCRIPCION:\\s+TIPO:\\s+CUIT:"))),
                 qPrintable(QStringLiteral("page %1").arg(p + 1)));
        QVERIFY(page.contains(QRegularExpression(QStringLiteral("Pagina\\s+%1\\s*$").arg(p + 1),
                                                 QRegularExpression::MultilineOption)));
        // The name line, the title and the date appear on the first page only.
        QCOMPARE(page.contains(QStringLiteral("Gualter Torvi")), p == 0);
        QCOMPARE(page.contains(QStringLiteral("LISTADO DE PROVEEDORES:")), p == 0);
        QCOMPARE(page.contains(QStringLiteral("02/04/2026")), p == 0);
    }
    // Every supplier prints once, in name order, across the three pages.
    QCOMPARE(suppliersPrinted(pages), names);
}

void TestReports::longListingShowsItsFirstPagesThenAll()
{
    const QStringList names = storeSuppliers(150);
    // buildListing is given no folder, so the temporary one is made current first.
    store::DatabaseFolder::setCurrent(m_folder->folder());

    // Shown: the first rows are painted, then every page follows.
    std::unique_ptr<reports::ListingPreview> shown(reports::buildListing(reports::listadoProveedores(), nullptr, 20));
    QVERIFY(!shown->isComplete());
    QCOMPARE(shown->data().rows.size(), 20);
    // paintRequested is counted from here: one painting for the first 20 rows and one once all 150
    // are in.
    QSignalSpy renderings(shown.get(), &QPrintPreviewDialog::paintRequested);
    shown->show();
    QTRY_VERIFY(shown->isComplete());
    // QTRY_ waits for the loading that follows show.
    QTRY_COMPARE(shown->pageCount(), 3);
    QCOMPARE(renderings.size(), 2);
    QCOMPARE(shown->data().rows.size(), 150);
    QCOMPARE(shown->findChild<QPrintPreviewWidget *>()->pageCount(), 3);

    // Saved before it was ever shown: all of it, never the first rows alone.
    std::unique_ptr<reports::ListingPreview> saved(reports::buildListing(reports::listadoProveedores(), nullptr, 20));
    QVERIFY(!saved->isComplete());
    const QString path = m_folder->dir.filePath(QStringLiteral("guardado.pdf"));
    // savePdf on a preview that is not complete still writes all 150 names in order.
    QVERIFY(saved->savePdf(path));
    QCOMPARE(suppliersPrinted(pdfPages(path)), names);

    // A short listing is whole from the start.
    std::unique_ptr<reports::ListingPreview> whole(reports::buildListing(reports::listadoProveedores(), nullptr, 150));
    QVERIFY(whole->isComplete());
}

void TestReports::deliveryNotesByDateWithTheirTotal()
{
    auto db = m_folder->open(files::CtasCtes);
    struct Line {
        const char *numero, *customer, *date, *quantity, *unit, *total;
    };
    const Line lines[] = {
        {"000007", "0001", "20/03/2026", "1", "30,25", "30,25"},
        {"000003", "0001", "05/03/2026", "2", "10", "20"},
        {"000009", "0002", "10/03/2026", "1", "500", "500"},
        {"000001", "0001", "28/02/2026", "1", "400", "400"},
        {"000005", "0001", "31/03/2026", "3", "0,5", "1,5"},
        {"000004", "0001", "01/03/2026", "1", "7,1", "7,1"},
    };
    for (const Line &l : lines)
        storeRow(*db, {QStringLiteral("CtasCtes1"),
                    {{"numero", l.numero},
                     {"cod_art", "A1"},
                     {"des_art", "ARTICULO"},
                     {"can_art", l.quantity},
                     {"pr1_art", l.unit},
                     {"pr2_art", l.total},
                     {"fecha", l.date},
                     {"fechaf", l.date},
                     {"cod_cli", l.customer}}});
    // The first Consultas record holds the filter applied to the listing: customer 0001 between 1
    // and 31 March 2026.
    store::TableView parameters(*db, QStringLiteral("Consultas"));
    parameters.moveFirst();
    parameters.edit();
    parameters.setValue(QStringLiteral("cod_cli"), QStringLiteral("0001"));
    parameters.setValue(QStringLiteral("fecha1"), QStringLiteral("01/03/2026"));
    parameters.setValue(QStringLiteral("fecha2"), QStringLiteral("31/03/2026"));
    parameters.update();
    db.reset();

    const QString page = renderPages(reports::listadoRemitos()).value(0);
    QVERIFY(page.contains(QStringLiteral("LISTADO DE REMITOS:")));
    QVERIFY(page.contains(QRegularExpression(
        QStringLiteral("NºRemit\\.\\s+Fecha\\s+Codigo\\s+Descripcion\\s+Cant\\s+Unit\\s+Total"))));
    // 000009, which belongs to 0002, and the February 000001 are left out; the rest are ordered by
    // date as 01/03 000004, 05/03 000003, 20/03 000007 and 31/03 000005, so both ends of the range
    // are included.
    QCOMPARE(markersInOrder(page, {"000001", "000003", "000004", "000005", "000007", "000009"}),
             QStringList({"000004", "000003", "000007", "000005"}));
    // Quantity, unit price and total print as stored, with the decimal comma kept.
    QVERIFY(page.contains(
        QRegularExpression(QStringLiteral("000007\\s+20/03/2026\\s+A1\\s+ARTICULO\\s+1\\s+30,25\\s+30,25"))));
    // The report footer: 7,1 + 20 + 30,25 + 1,5.
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("Total\\s+58,85\\s*$"), QRegularExpression::MultilineOption)));
}

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
