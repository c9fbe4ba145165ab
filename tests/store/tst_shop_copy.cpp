/*
 * Tests store::copyShop, which copies every table of a shop's database folder into another folder
 * and returns one entry per table with its record count. The first test fills a source folder
 * through TableView and copies it to a middle place (the test server's folder when
 * test_server::active(), else a local folder). It then copies that into a third folder and
 * compares articles, document lines and users in each copy against the source. The second test
 * checks that copying onto a folder that already holds a customer throws a StoreError pointing at
 * --reemplazar, leaving the customer in place, and that with the replace flag set the copy goes
 * through and the target ends up matching the source.
 */
#include "store/shop_copy.h"
#include "test_support.h"

#include <QtTest>

// Moving a shop: a database folder copied whole into another place (the
// test server, when the tests run on one; else another folder) and back,
// every table with its records in the order written, counted on both sides.

using store::StoreError;
using store::TableView;
namespace files = store::files;

namespace {

// Stores one new record: addNew opens it, each pair sets one field from its text, and update
// writes it, so the record exists only after the last call.
void add(store::Database &db, const QString &table, const QList<QPair<QString, QString>> &values)
{
    TableView v(db, table);
    v.addNew();
    for (const auto &[field, text] : values)
        v.setValue(field, text);
    v.update();
}

// A few records of every kind in several files.
void fillShop(const store::DatabaseFolder &folder)
{
    // The article with code 00002 is written before 00001, and its description holds a double
    // quote and an apostrophe, so a copy must carry both the stored order and the exact text.
    auto articles = folder.open(files::Articulos);
    add(*articles, QStringLiteral("Articulos"),
        {{"ART", "00002"}, {"DES", "CAÑO PVC 1/2\" O'HIGGINS"}, {"COS", "10,25"}, {"FUC", "09/12/2026"}, {"CRU", "0001"}});
    add(*articles, QStringLiteral("Articulos"), {{"ART", "00001"}, {"DES", "tornillo"}, {"NE1", "-3,5"}});
    auto notes = folder.open(files::CtasCtes);
    // Three lines of one document written B, A, C under the same numero; linesOf expects that
    // order back, so the copy must keep write order among records with an equal index key.
    for (const char *art : {"B", "A", "C"})
        add(*notes, QStringLiteral("CtasCtes1"),
            {{"numero", "000007"}, {"cod_art", QString::fromLatin1(art)}, {"fecha", "01/02/2027"}, {"pr1_art", "1,5"}});
    // The header total 4,5 matches the three lines at 1,5 each.
    add(*notes, QStringLiteral("CtasCtes"), {{"numero", "000007"}, {"total", "4,5"}, {"fecha", "01/02/2027"}});
    auto users = folder.open(files::Opcion);
    add(*users, QStringLiteral("Usuarios"), {{"usuario", "CAJA1"}, {"contrasena", "x"}});
}

// Reads CtasCtes1 through the numero index; since all three lines share numero 000007, their order
// in the result comes only from how the records were stored.
QStringList linesOf(const store::DatabaseFolder &folder)
{
    auto db = folder.open(files::CtasCtes);
    TableView lines(*db, QStringLiteral("CtasCtes1"));
    lines.setIndex(QStringLiteral("numero"));
    QStringList seen;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        seen << lines.value(QStringLiteral("cod_art")) + QLatin1Char(' ') + lines.value(QStringLiteral("fecha"));
    return seen;
}

// Builds one string per record by joining every field of the table definition with '|', so two
// folders compare equal only when each record matches field by field and in the same order.
QStringList articlesOf(const store::DatabaseFolder &folder)
{
    auto db = folder.open(files::Articulos);
    TableView a(*db, QStringLiteral("Articulos"));
    QStringList seen;
    for (a.moveFirst(); !a.eof(); a.moveNext()) {
        QStringList row;
        for (const store::FieldDef &f : a.definition().fields)
            row << a.value(f.name);
        seen << row.join(QLatin1Char('|'));
    }
    return seen;
}

} // namespace

class TestShopCopy : public QObject {
    Q_OBJECT
private slots:
    void copyThereAndBackKeepsEveryRecordInOrder();
    void targetWithRecordsIsReplacedOnlyWhenToldTo();
};

void TestShopCopy::copyThereAndBackKeepsEveryRecordInOrder()
{
    QTemporaryDir dir;
    const store::DatabaseFolder source(dir.path() + QStringLiteral("/Origen"));
    // The source is created empty first and filled afterwards.
    store::DatabaseFolder::create(source.path());
    fillShop(source);
    // The other place: the test server's database, else a folder; its
    // files are made by the copy itself.
    std::unique_ptr<TempDatabaseFolder> server;
    store::DatabaseFolder middle(dir.path() + QStringLiteral("/Medio"));
    if (test_server::active()) {
        server = std::make_unique<TempDatabaseFolder>();
        middle = server->folder();
        // On the server the folder's files are removed, so the copy itself must create them there
        // too.
        middle.removeFiles();
    }
    const store::DatabaseFolder back(dir.path() + QStringLiteral("/Vuelta"));

    QStringList told;
    // The callback runs once per copied table; told collects the table names so their count can be
    // checked against the returned list.
    const auto there = store::copyShop(source, middle, false, [&](const store::TableCopied &t) { told << t.table; });
    int tables = 0;
    // The expected table count is the sum of tables over every file in the catalogue.
    for (const store::FileDef &f : store::catalogue())
        tables += int(f.tables.size());
    QCOMPARE(int(there.size()), tables);
    QCOMPARE(told.size(), tables);
    long long records = 0;
    for (const auto &t : there)
        records += t.records;
    QCOMPARE(records, 2 + 3 + 1 + 2 + 1);  // articles, lines, header, users (ADMIN too), Consultas
    // The second copy goes from the middle place to a fresh local folder; its returned list is not
    // checked.
    store::copyShop(middle, back, false);

    // Both the middle copy and the copy brought back are compared against the source.
    for (const store::DatabaseFolder &copy : {middle, back}) {
        QCOMPARE(articlesOf(copy), articlesOf(source));
        // Lines of one document keep the order they were written in.
        QCOMPARE(linesOf(copy), (QStringList{"B 01/02/2027", "A 01/02/2027", "C 01/02/2027"}));
        auto users = copy.open(files::Opcion);
        TableView u(*users, QStringLiteral("Usuarios"));
        u.setIndex(QStringLiteral("usuario"));
        // The lower-case key finds CAJA1, so this check relies on the index lookup ignoring case.
        QVERIFY(u.seek(QStringLiteral("caja1")));
        // check() must report nothing for a copied folder.
        QVERIFY(copy.check().isEmpty());
    }
}

void TestShopCopy::targetWithRecordsIsReplacedOnlyWhenToldTo()
{
    TempDatabaseFolder target;  // a new shop: the ADMIN user and the statement record
    QTemporaryDir dir;
    const store::DatabaseFolder source(dir.path() + QStringLiteral("/Origen"));
    store::DatabaseFolder::create(source.path());
    fillShop(source);
    {
        auto db = target.open(files::Clientes);
        add(*db, QStringLiteral("CLIENTES"), {{"COD_CLIENT", "0001"}, {"RAZON_SOC", "NO SE PIERDE"}});
    }
    // Without the replace flag the copy must throw, and its message must name the --reemplazar
    // option.
    try {
        store::copyShop(source, target.folder(), false);
        QFAIL("copied over a shop with records");
    } catch (const StoreError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("--reemplazar")), qPrintable(e.message()));
    }
    {
        auto db = target.open(files::Clientes);
        QCOMPARE(TableView(*db, QStringLiteral("CLIENTES")).recordCount(), 1LL);
    }
    store::copyShop(source, target.folder(), true);
    auto db = target.open(files::Clientes);
    // The source has no customers, so after a replacing copy CLIENTES is empty.
    QCOMPARE(TableView(*db, QStringLiteral("CLIENTES")).recordCount(), 0LL);
    QCOMPARE(articlesOf(target.folder()), articlesOf(source));
}

QTEST_GUILESS_MAIN(TestShopCopy)
#include "tst_shop_copy.moc"
