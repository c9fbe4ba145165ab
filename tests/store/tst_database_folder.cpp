/*
 * Checks DatabaseFolder: creating a folder of store files, finding them regardless of case, the
 * start-up check, encryption of the password files, the shop-worded errors for a file or folder
 * that cannot be written, and the errors for a damaged file. Each test makes its own
 * TempDatabaseFolder. AsOrdinaryUser lets the permission test run as root by handing the folder to
 * kNobody and dropping the effective user id while the object lives, then restoring it on
 * destruction. canWrite probes whether a permission change really stops writes, and the test skips
 * where it does not. demoShopIsBelievable fills the folder with demo data and checks that its
 * figures agree.
 */
#include "common/formats.h"
#include "store/database_folder.h"
#include "test_support.h"
#include "utilities/demo_data.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using store::DatabaseFolder;
using store::StoreError;

namespace {

// Permission bits do not stop root: a test run as root works as an ordinary
// user while this lives, with the folder handed over to that user.
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(const TempDatabaseFolder &f)
    {
#ifdef Q_OS_UNIX
        // Only root needs the switch; other users are already stopped by the permission bits.
        if (geteuid() != 0)
            return;
        constexpr uid_t kNobody = 65534;
        // Lets group and others read and enter the temporary parent folder, so kNobody can reach
        // the database folder inside it.
        QFile::setPermissions(f.dir.path(), QFile::permissions(f.dir.path()) | QFile::ReadGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::ExeOther);
        // gid_t(-1) leaves the group unchanged; the folder, and below it every file in it, passes
        // to kNobody.
        QVERIFY(chown(f.path.toLocal8Bit().constData(), kNobody, gid_t(-1)) == 0);
        QDirIterator it(f.path, QDir::Files);
        while (it.hasNext())
            QVERIFY(chown(it.next().toLocal8Bit().constData(), kNobody, gid_t(-1)) == 0);
        // Only the effective id changes, so seteuid(0) in the destructor can get root back.
        m_dropped = seteuid(kNobody) == 0;
        QVERIFY(m_dropped);
#else
        Q_UNUSED(f);
#endif
    }
    ~AsOrdinaryUser()
    {
#ifdef Q_OS_UNIX
        // Root is restored only if it was dropped, so the test can put the folder's permissions
        // back afterwards.
        if (m_dropped)
            QVERIFY(seteuid(0) == 0);
#endif
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

private:
    bool m_dropped = false;
};

// Whether a new file can really be made in the folder, or the file opened
// for writing.
bool canWrite(const QString &path)
{
    // For a folder, tries to create a new probe file and then removes it; NewOnly makes the open
    // fail if the probe already exists.
    if (QFileInfo(path).isDir()) {
        QFile probe(path + QStringLiteral("/probe.tmp"));
        const bool made = probe.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        probe.remove();
        return made;
    }
    QFile file(path);
    // For a file, whether it opens read-write is the answer.
    return file.open(QIODevice::ReadWrite);
}

void expectWordsOfTheShop(const QString &text)
{
    for (const char *engine : {"SQL", "sqlite", "SELECT", "database", "malformed", "disk image", "readonly"})
        QVERIFY2(!text.contains(QLatin1String(engine), Qt::CaseInsensitive), qPrintable(text));
}

// Adds count articles in one transaction, with codes formatted by the pattern 00000 and long
// descriptions, so Articulos grows large enough for the damage rows.
void fillArticles(const TempDatabaseFolder &f, int count)
{
    auto db = f.open(store::files::Articulos);
    store::Transaction tx(*db);
    store::TableView v(*db, QStringLiteral("Articulos"));
    for (int i = 1; i <= count; ++i) {
        v.addNew();
        v.setValue(QStringLiteral("ART"), fmt::formatNumber(i, QStringLiteral("00000")));
        v.setValue(QStringLiteral("DES"), QStringLiteral("ARTICULO NUMERO %1 CON UNA DESCRIPCION LARGA").arg(i));
        v.update();
    }
    tx.commit();
}

} // namespace

class TestDatabaseFolder : public QObject {
    Q_OBJECT
private slots:
    void createdFolderIsSound();
    void namesAreFoundWithoutRegardToCase();
    void checkNamesWhatIsMissing();
    void createRefusesAnExistingFolder();
    void passwordFilesAreEncrypted();
    void whatCannotBeWrittenIsRefusedByName_data();
    void whatCannotBeWrittenIsRefusedByName();
    void damagedFileIsNamedAsDamaged_data();
    void damagedFileIsNamedAsDamaged();
    void demoShopIsBelievable();
};

void TestDatabaseFolder::createdFolderIsSound()
{
    TempDatabaseFolder f;
    // An empty list means check found no problems.
    QCOMPARE(f.folder().check(), QStringList());
    auto db = f.open(store::files::CtasCtes);
    store::TableView params(*db, QStringLiteral("Consultas"));
    QCOMPARE(params.recordCount(), 1LL);  // the statement parameters' one record
}

void TestDatabaseFolder::namesAreFoundWithoutRegardToCase()
{
    TempDatabaseFolder f;
    // Renames one file to upper case; the folder is then reached as both BASES and Bases, and a
    // lower-case file name must still find the same file.
    QFile::rename(f.path + QStringLiteral("/Articulos.mdb"), f.path + QStringLiteral("/ARTICULOS.MDB"));
    const QString upper = f.dir.path() + QStringLiteral("/BASES");
    const QString mixed = f.dir.path() + QStringLiteral("/Bases");
    const QString a = DatabaseFolder(upper).locate(store::files::Articulos);
    const QString b = DatabaseFolder(mixed).locate(QStringLiteral("articulos.mdb"));
    QVERIFY(!a.isEmpty());
    QCOMPARE(a, b);  // one and the same file
    QVERIFY(DatabaseFolder(upper).open(store::files::Articulos));
}

void TestDatabaseFolder::checkNamesWhatIsMissing()
{
    {
        // A folder that does not exist gives a single problem, and that problem names the folder.
        const QStringList problems = DatabaseFolder(QStringLiteral("/no/such/folder")).check();
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0].contains(QStringLiteral("/no/such/folder")));
    }
    TempDatabaseFolder f;
    QFile::remove(f.path + QStringLiteral("/Pagos.mdb"));
    {
        // A document file without its lines table.
        QFile::remove(f.path + QStringLiteral("/Tickets.mdb"));
        // Rebuilds Tickets.mdb from its definition with the last table removed.
        store::FileDef partial = *store::fileDef(store::files::Tickets);
        partial.tables.removeLast();
        store::Database::create(f.path + QStringLiteral("/Tickets.mdb"), partial);
    }
    const QStringList problems = f.folder().check();
    // Two problems are expected: the missing Pagos.mdb, and Tickets.mdb without its table, which
    // is named as «CtasCtes1».
    QCOMPARE(problems.size(), 2);
    QVERIFY(problems.join(QLatin1Char('\n')).contains(QStringLiteral("Pagos.mdb")));
    QVERIFY(problems.join(QLatin1Char('\n')).contains(QStringLiteral("«CtasCtes1»")));
    QVERIFY(problems.join(QLatin1Char('\n')).contains(QStringLiteral("Tickets.mdb")));
    try {
        f.open(store::files::Pagos);
        QFAIL("opened a missing file");
    } catch (const StoreError &e) {
        QCOMPARE(e.kind(), StoreError::Kind::MissingFile);
        QVERIFY(e.message().contains(QStringLiteral("Pagos.mdb")));
    }
}

void TestDatabaseFolder::createRefusesAnExistingFolder()
{
    TempDatabaseFolder f;
    auto db = f.open(store::files::Opcion);
    store::TableView users(*db, QStringLiteral("Usuarios"));
    // create must throw on a folder that already holds the files, and the Usuarios table opened
    // earlier must still hold its one record.
    QVERIFY_THROWS_EXCEPTION(StoreError, DatabaseFolder::create(f.path));
    QCOMPARE(users.recordCount(), 1LL);  // nothing overwritten
}

void TestDatabaseFolder::passwordFilesAreEncrypted()
{
    TempDatabaseFolder f;
    for (const QString &name : {store::files::Opcion, store::files::Rubros}) {
        QFile file(f.path + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A plain SQLite file starts with the header "SQLite format 3"; the password files must
        // not, and opening them by path alone must throw.
        QVERIFY2(!file.read(16).startsWith("SQLite format 3"), qPrintable(name));
        QVERIFY_THROWS_EXCEPTION(StoreError, store::Database::open(file.fileName()));
    }
    QFile plain(f.path + QStringLiteral("/Articulos.mdb"));
    QVERIFY(plain.open(QIODevice::ReadOnly));
    // For contrast, Articulos is stored without encryption.
    QVERIFY(plain.read(16).startsWith("SQLite format 3"));
}

void TestDatabaseFolder::whatCannotBeWrittenIsRefusedByName_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("a file of the folder") << false;
    QTest::newRow("the folder itself") << true;
}

void TestDatabaseFolder::whatCannotBeWrittenIsRefusedByName()
{
    QFETCH(bool, folder);
    TempDatabaseFolder f;
    const QString file = f.folder().locate(store::files::Clientes);
    const QString target = folder ? f.path : file;
    // Messages name the folder by its native path, or a file by its store name.
    const QString name = folder ? QDir::toNativeSeparators(f.path) : store::files::Clientes;
    const QFile::Permissions writable = QFile::permissions(target);
    // Opened before write permission is removed, standing in for a window that was already open.
    auto db = f.open(store::files::Clientes);  // a window opened before the change
    store::TableView customers(*db, QStringLiteral("CLIENTES"));
    // Clears every write bit and keeps all the others.
    QVERIFY(QFile::setPermissions(target, writable & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup
                                                       | QFile::WriteOther)));
    QStringList problems;
    QString refusedWrite;
    StoreError::Kind refusedKind = StoreError::Kind::Engine;
    bool stopped = false;
    {
        AsOrdinaryUser user(f);
        // Checked as the ordinary user; where the bits do not stop writes, nothing more is tried,
        // and the test skips after restoring permissions.
        stopped = !canWrite(target);
        if (stopped) {
            problems = f.folder().check();
            try {
                auto late = f.open(store::files::Clientes);
                store::TableView c(*late, QStringLiteral("CLIENTES"));
                c.addNew();
                c.setValue(QStringLiteral("COD_CLIENT"), QStringLiteral("0001"));
                c.update();
            } catch (const StoreError &e) {
                refusedWrite = e.message();
                refusedKind = e.kind();
            }
        }
    }
    // Restored outside the scope, once root is back, so the temporary folder can be removed.
    QFile::setPermissions(target, writable);
    if (!stopped)
        QSKIP("permission bits do not stop writes here");
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].contains(QStringLiteral("No se puede escribir")) && problems[0].contains(name),
             qPrintable(problems[0]));
    // The name is removed before the word check, so words that happen to appear in the path cannot
    // fail it.
    expectWordsOfTheShop(QString(problems[0]).remove(name));
    // A write that meets it later says so too, naming the file.
    QVERIFY2(refusedWrite.contains(store::files::Clientes) && refusedWrite.contains(QStringLiteral("no se guardó nada")),
             qPrintable(refusedWrite));
    expectWordsOfTheShop(QString(refusedWrite).remove(name));
    QCOMPARE(refusedKind, StoreError::Kind::ReadOnly);
    // The view opened earlier still sees no record, so the refused write stored nothing.
    QCOMPARE(customers.recordCount(), 0LL);
}

void TestDatabaseFolder::damagedFileIsNamedAsDamaged_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::newRow("not a database") << store::files::Clientes << "garbage";
    // Damage to a password file may instead be reported as a missing or wrong password, which the
    // test also accepts.
    QTest::newRow("not a database, password file") << store::files::Opcion << "garbage";
    QTest::newRow("cut short") << store::files::Articulos << "truncate";
    QTest::newRow("pages overwritten") << store::files::Articulos << "overwrite";
}

void TestDatabaseFolder::damagedFileIsNamedAsDamaged()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    TempDatabaseFolder f;
    // 3000 articles are meant to push Articulos past 60 blocks of 4096 bytes, which the overwrite
    // row requires.
    fillArticles(f, 3000);
    const QString path = f.folder().locate(file);
    QFile out(path);
    if (damage == QLatin1String("garbage")) {
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray("Esto es una planilla, no una base de datos.\n").repeated(200));
    } else if (damage == QLatin1String("truncate")) {
        // Halves the file on disk; QFile::resize works without opening the file.
        QVERIFY(out.resize(out.size() / 2));
    } else {
        QVERIFY(out.open(QIODevice::ReadWrite));
        QVERIFY(out.size() > 4096 * 60);
        // Overwrites 30 blocks of 4096 bytes starting at 4096 × 20 = 81920, leaving the first
        // 81920 bytes untouched.
        out.seek(4096 * 20);
        out.write(QByteArray(4096 * 30, char(0xA5)));
    }
    out.close();

    // What the start-up check and a pass over every table say.
    QStringList said = f.folder().check();
    try {
        auto db = f.open(file);
        // Reads the first field of every record in every table, so damage anywhere in the file is
        // met; the first error ends the pass.
        for (const store::TableDef &t : store::fileDef(file)->tables) {
            store::TableView v(*db, t.name);
            for (v.moveFirst(); !v.eof(); v.moveNext())
                v.value(t.fields.first().name);
        }
    } catch (const StoreError &e) {
        QVERIFY(e.kind() == StoreError::Kind::Damaged || e.kind() == StoreError::Kind::Password);
        QCOMPARE(e.file(), file);
        said << e.message();
    }
    const QString text = said.join(QLatin1Char('\n'));
    // Accepts either the damaged wording or the combined password-or-damage wording used for a
    // file that may be encrypted.
    QVERIFY2(text.contains(QStringLiteral("«") + file + QStringLiteral("» está dañado"))
                 || text.contains(QStringLiteral("«") + file + QStringLiteral("»: la contraseña falta o es incorrecta, o el archivo está dañado")),
             qPrintable(text));
    expectWordsOfTheShop(text);
}

void TestDatabaseFolder::demoShopIsBelievable()
{
    TempDatabaseFolder f;
    demo::fillDemo(f.path);
    QCOMPARE(f.folder().check(), QStringList());

    auto articles = f.open(store::files::Articulos);
    store::TableView art(*articles, QStringLiteral("Articulos"));
    QVERIFY(art.recordCount() >= 200);
    int withBarCode = 0, withShortCode = 0;
    QSet<QString> categories;
    for (art.moveFirst(); !art.eof(); art.moveNext()) {
        // A 13-character COD counts as a bar code; the demo must have more than ten of these and
        // more than ten short codes.
        withBarCode += art.value(QStringLiteral("COD")).size() == 13;
        withShortCode += !art.value(QStringLiteral("SIG")).isEmpty();
        categories.insert(art.value(QStringLiteral("CRU")));
        QVERIFY(!art.value(QStringLiteral("NE1")).isEmpty());
    }
    QVERIFY(withBarCode > 10);
    QVERIFY(withShortCode > 10);
    QVERIFY(categories.size() >= 5);

    auto customers = f.open(store::files::Clientes);
    store::QueryView vat(*customers, QStringLiteral("SELECT DISTINCT TIPO_IVA FROM CLIENTES"));
    // The demo customers must use exactly five distinct TIPO_IVA values.
    QCOMPARE(vat.rowCount(), 5);

    auto tickets = f.open(store::files::Tickets);
    store::TableView head(*tickets, QStringLiteral("CtasCtes"));
    QVERIFY(head.recordCount() > 0);
    // Every stored delivery note is charged to its customer.
    auto notes = f.open(store::files::CtasCtes);
    store::QueryView totals(*notes, QStringLiteral("SELECT cod_cli, sum(total) AS t FROM CtasCtes GROUP BY cod_cli"));
    QVERIFY(totals.rowCount() > 0);
    store::TableView c(*customers, QStringLiteral("CLIENTES"));
    c.setIndex(QStringLiteral("COD_CLIENT"));
    // Each customer with delivery notes must have a SALDO equal to the sum of that customer's
    // totals.
    for (int r = 0; r < totals.rowCount(); ++r) {
        QVERIFY(c.seek(totals.value(r, 0)));
        QCOMPARE(c.value(QStringLiteral("SALDO")), totals.value(r, 1));
    }
}

QTEST_GUILESS_MAIN(TestDatabaseFolder)
#include "tst_database_folder.moc"
