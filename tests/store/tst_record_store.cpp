/*
 * Qt Test cases for the record store: table views that seek, move, write and delete, units of work
 * that commit or roll back, parameter-bound commands and query views, paged ordered lists, and
 * error reports when opening files or servers. QtTest runs init before each test slot and cleanup
 * after it, so every test gets its own fresh database folder and connections. The tests open
 * connections through that folder and drive views with addNew/edit, setValue, update and the move
 * calls. They check the refused cases through the StoreError kind and message. Some tests run only
 * against a server folder and others only against a file folder; the rest run on either.
 */
#include "common/formats.h"
#include "store/record_store.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QtTest>
#include <optional>

using store::StoreError;
using store::TableView;

namespace {

// Adds one Articulos record with addNew, setValue and update. COS is set only when a cost is
// given, so otherwise the field keeps whatever a new record holds. A refused update throws
// StoreError out of this helper, and duplicateKeyIsRefused relies on that.
void addArticle(TableView &v, const QString &code, const QString &des, const QString &cost = QString())
{
    v.addNew();
    v.setValue(QStringLiteral("ART"), code);
    v.setValue(QStringLiteral("DES"), des);
    if (!cost.isEmpty())
        v.setValue(QStringLiteral("COS"), cost);
    v.update();
}

// Adds a record that has a "numero" field. It serves both document heads (CtasCtes) and lines
// (CtasCtes1), and sets cod_art only when a code is given.
void addDocumentRecord(TableView &v, const QString &numero, const QString &code = QString())
{
    v.addNew();
    v.setValue(QStringLiteral("numero"), numero);
    if (!code.isEmpty())
        v.setValue(QStringLiteral("cod_art"), code);
    v.update();
}

// Runs f and returns the kind of the StoreError it throws. Other exception types pass through.
// Every caller compares the result with a kind other than Engine, so a call that throws nothing
// fails the comparison.
StoreError::Kind kindOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const StoreError &e) {
        return e.kind();
    }
    return StoreError::Kind::Engine;  // "nothing thrown" is checked separately
}

} // namespace

// Each private slot is one test case. A slot ending in _data supplies the rows for the slot of the
// same name, which QtTest then runs once per row.
class TestRecordStore : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test slot and cleanup after it, including the data-driven
    // rows.
    void init();
    void cleanup();

    void seekPositionsOnFirstEqualKeyThenMovesAlongIndex();
    void seekIgnoresLetterCase();
    void seekMissGivesNoMatch();
    void orderedViewMovesInKeyOrderWithBofEof();
    void emptyTableIsBofAndEof();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void badValueIsRefusedAndNothingWritten_data();
    void badValueIsRefusedAndNothingWritten();
    void editWritesOnlyTheFieldsSet();
    void readsSeeOtherConnectionsWrites();
    void deleteLeavesPositionForMoves();
    void duplicateKeyIsRefused();
    void transactionRollsBackUnlessCommitted();
    void recordsWrittenInAUnitStandAsWritten();
    void refusedWriteInAUnitStoresNothing_data();
    void refusedWriteInAUnitStoresNothing();
    void commandRewritesRecordsTheViewsThenRead();
    void datesSortAsDates();
    void queryViewFindsPrefixWithApostrophe();
    void openFailuresNameTheFile();
    void serverFailuresNameTheServerAndTheFile();
    void connectionLostInAUnitStoresNothingAndComesBack();
    void orderedListReadsPagesInOrder();
    void writerWaitsForAnotherWorkstationsUnit();

private:
    // Temporary database folder for one test. It is created in init and destroyed in cleanup, so
    // no records carry over from one test to the next.
    std::unique_ptr<TempDatabaseFolder> m_folder;
};

void TestRecordStore::init()
{
    m_folder = std::make_unique<TempDatabaseFolder>();
}

void TestRecordStore::cleanup()
{
    // The busy-wait hook and limit are set through free functions, not on a connection.
    // writerWaitsForAnotherWorkstationsUnit changes both, so they are put back here even when that
    // test fails half way.
    store::setBusyWaitHook({});
    store::setBusyWaitLimit(std::chrono::seconds(60));
    // The folder is dropped after the hooks are reset, and with it the test's database.
    m_folder.reset();
}

void TestRecordStore::seekPositionsOnFirstEqualKeyThenMovesAlongIndex()
{
    auto db = m_folder->open(store::files::Tickets);
    TableView lines(*db, QStringLiteral("CtasCtes1"));
    // Written out of key order; lines of one document keep the order written.
    const QList<QPair<QString, QString>> written = {
        {"000002", "B1"}, {"000001", "A1"}, {"000002", "B2"}, {"000003", "C1"}, {"000002", "B3"}};
    for (const auto &[numero, art] : written) {
        lines.addNew();
        lines.setValue(QStringLiteral("numero"), numero);
        lines.setValue(QStringLiteral("cod_art"), art);
        lines.update();
    }
    // Ordering by numero puts the three 000002 lines together. seek lands on the first of them
    // (B1), and the loop reads on while numero stays 000002.
    lines.setIndex(QStringLiteral("numero"));
    QVERIFY(lines.seek(QStringLiteral("000002")));
    QStringList seen;
    while (!lines.eof() && lines.value(QStringLiteral("numero")) == QLatin1String("000002")) {
        seen << lines.value(QStringLiteral("cod_art"));
        lines.moveNext();
    }
    // Equal keys come back in the order they were written (B1, B2, B3), not in the order of
    // cod_art or of insertion among the other keys.
    QCOMPARE(seen, (QStringList{"B1", "B2", "B3"}));
    // After the loop the view stands on the next key, C1. It is not at EOF, and one more move
    // reaches EOF.
    QVERIFY(!lines.eof());
    QCOMPARE(lines.value(QStringLiteral("cod_art")), QStringLiteral("C1"));
    lines.moveNext();
    QVERIFY(lines.eof());
}

void TestRecordStore::seekIgnoresLetterCase()
{
    // The Usuarios table already holds an ADMIN record when the folder is made; this test writes
    // none.
    auto db = m_folder->open(store::files::Opcion);
    TableView users(*db, QStringLiteral("Usuarios"));
    users.setIndex(QStringLiteral("usuario"));
    // The key is given in lower case and the stored one is upper case, so the match shows that
    // seek compares keys without regard to letter case.
    QVERIFY(users.seek(QStringLiteral("admin")));
    QCOMPARE(users.value(QStringLiteral("usuario")), QStringLiteral("ADMIN"));
    QCOMPARE(users.value(QStringLiteral("CONTRASENA")), QStringLiteral("KIVOR"));  // field names ignore case too
}

void TestRecordStore::seekMissGivesNoMatch()
{
    auto db = m_folder->open(store::files::Clientes);
    TableView c(*db, QStringLiteral("CLIENTES"));
    c.addNew();
    c.setValue(QStringLiteral("COD_CLIENT"), QStringLiteral("0001"));
    c.update();
    c.setIndex(QStringLiteral("COD_CLIENT"));
    QVERIFY(!c.seek(QStringLiteral("1")));  // no zeros are put in front
    // After a miss, noMatch is set and the view has no current record. Reading a field then throws
    // NoRecord instead of returning stale data.
    QVERIFY(c.noMatch());
    QVERIFY(!c.hasRecord());
    QCOMPARE(kindOf([&] { c.value(QStringLiteral("RAZON_SOC")); }), StoreError::Kind::NoRecord);
    // A later hit clears noMatch.
    QVERIFY(c.seek(QStringLiteral("0001")));
    QVERIFY(!c.noMatch());
}

void TestRecordStore::orderedViewMovesInKeyOrderWithBofEof()
{
    auto db = m_folder->open(store::files::Articulos);
    TableView v(*db, QStringLiteral("Articulos"));
    // The codes are written out of order so that the second view's order can only come from the
    // key.
    for (const char *code : {"00003", "00001", "00002"})
        addArticle(v, QString::fromLatin1(code), QStringLiteral("X"));

    // A second view on the same connection, opened after the writes and never sought.
    TableView ordered(*db, QStringLiteral("Articulos"));
    QCOMPARE(ordered.value(QStringLiteral("ART")), QStringLiteral("00001"));  // a new view stands on the first
    // movePrevious from the first record gives BOF only. EOF stays false because the table has
    // records.
    ordered.movePrevious();
    QVERIFY(ordered.bof());
    QVERIFY(!ordered.eof());
    ordered.moveLast();  // browsing wraps with MoveLast
    QCOMPARE(ordered.value(QStringLiteral("ART")), QStringLiteral("00003"));
    // Moving past the last record gives EOF.
    ordered.moveNext();
    QVERIFY(ordered.eof());
    ordered.moveFirst();
    QStringList codes;
    while (!ordered.eof()) {
        codes << ordered.value(QStringLiteral("ART"));
        ordered.moveNext();
    }
    QCOMPARE(codes, (QStringList{"00001", "00002", "00003"}));
    ordered.movePrevious();  // back from EOF onto the last
    QCOMPARE(ordered.value(QStringLiteral("ART")), QStringLiteral("00003"));
}

void TestRecordStore::emptyTableIsBofAndEof()
{
    auto db = m_folder->open(store::files::Proveedores);
    TableView v(*db, QStringLiteral("Proveedores"));
    // An empty table sets BOF and EOF together, and moveLast on it leaves both set without
    // throwing.
    QVERIFY(v.bof());
    QVERIFY(v.eof());
    v.moveLast();
    QVERIFY(v.bof() && v.eof());
    QCOMPARE(v.recordCount(), 0LL);
}

void TestRecordStore::valuesRoundTrip_data()
{
    // Each row holds the field, the text written and the text expected on reading. For example,
    // "10.50" written to COS reads back "10,5": a typed point is taken as the decimal separator,
    // the trailing zero goes, and the value is shown with a comma. "9/1/2026" reads "09/01/2026",
    // with day and month padded to two digits. Empty numbers, dates and texts read back as empty
    // strings.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("decimal comma") << "COS" << "10,5" << "10,5";
    QTest::newRow("two decimals") << "NE1" << "173,03" << "173,03";
    QTest::newRow("point typed") << "COS" << "10.50" << "10,5";
    QTest::newRow("whole") << "PAC" << "12" << "12";
    QTest::newRow("negative") << "POT" << "-10" << "-10";
    QTest::newRow("empty number") << "STO" << "" << "";
    QTest::newRow("date") << "FUC" << "09/12/2026" << "09/12/2026";
    QTest::newRow("short date") << "FUC" << "9/1/2026" << "09/01/2026";
    QTest::newRow("empty date") << "FUC" << "" << "";
    QTest::newRow("text with accents") << "DES" << "CAÑO PVC 1/2\" ¿O'HIGGINS?" << "CAÑO PVC 1/2\" ¿O'HIGGINS?";
    QTest::newRow("empty text") << "SIG" << "" << "";
}

void TestRecordStore::valuesRoundTrip()
{
    QFETCH(QString, field);
    QFETCH(QString, written);
    QFETCH(QString, read);
    {
        auto db = m_folder->open(store::files::Articulos);
        TableView v(*db, QStringLiteral("Articulos"));
        v.addNew();
        v.setValue(QStringLiteral("ART"), QStringLiteral("00001"));
        v.setValue(field, written);
        v.update();
        // The written view shows the normalised text at once, before any reread.
        QCOMPARE(v.value(field), read);
    }
    auto db = m_folder->open(store::files::Articulos);  // read back through a new connection
    TableView v(*db, QStringLiteral("Articulos"));
    v.setIndex(QStringLiteral("art"));
    QVERIFY(v.seek(QStringLiteral("00001")));
    QCOMPARE(v.value(field), read);
}

void TestRecordStore::badValueIsRefusedAndNothingWritten_data()
{
    // Values the store must refuse. A thousands separator is refused although a single point is
    // accepted as the decimal mark, and 31/02 is refused as a date that does not exist.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("letters in number") << "COS" << "diez";
    QTest::newRow("thousands separator") << "COS" << "1.234,5";
    QTest::newRow("not a date") << "FUC" << "31/02/2026";
    QTest::newRow("words for date") << "FUC" << "mañana";
}

void TestRecordStore::badValueIsRefusedAndNothingWritten()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    auto db = m_folder->open(store::files::Articulos);
    TableView v(*db, QStringLiteral("Articulos"));
    // Starting record with DES ORIGINAL and COS 5, which the refused change must leave as they
    // are.
    addArticle(v, QStringLiteral("00001"), QStringLiteral("ORIGINAL"), QStringLiteral("5"));

    // A change: the good field set before the bad one is not written either.
    v.edit();
    v.setValue(QStringLiteral("DES"), QStringLiteral("CAMBIADO"));
    try {
        // The refusal comes from setValue itself, and its message names both the field and the
        // file.
        v.setValue(field, text);
        QFAIL("bad value accepted");
    } catch (const StoreError &e) {
        QCOMPARE(e.kind(), StoreError::Kind::BadValue);
        QVERIFY2(e.message().contains(field) && e.message().contains(QStringLiteral("Articulos.mdb")),
                 qPrintable(e.message()));
    }
    // update also refuses the pending change, so the good DES value set before the bad field
    // cannot be saved on its own. cancelUpdate then drops the whole change.
    QCOMPARE(kindOf([&] { v.update(); }), StoreError::Kind::BadValue);
    v.cancelUpdate();
    // Reread by key: neither DES nor COS changed.
    v.setIndex(QStringLiteral("art"));
    QVERIFY(v.seek(QStringLiteral("00001")));
    QCOMPARE(v.value(QStringLiteral("DES")), QStringLiteral("ORIGINAL"));
    QCOMPARE(v.value(QStringLiteral("COS")), QStringLiteral("5"));

    // A new record with a bad value is not added.
    v.addNew();
    v.setValue(QStringLiteral("ART"), QStringLiteral("00002"));
    // On a new record the bad value is refused, and so is the update. The count staying at 1 shows
    // that no partial record was added.
    QCOMPARE(kindOf([&] { v.setValue(field, text); }), StoreError::Kind::BadValue);
    QCOMPARE(kindOf([&] { v.update(); }), StoreError::Kind::BadValue);
    QCOMPARE(v.recordCount(), 1LL);
}

void TestRecordStore::editWritesOnlyTheFieldsSet()
{
    // Two connections to one file stand for two windows or workstations.
    auto a = m_folder->open(store::files::Clientes);
    auto b = m_folder->open(store::files::Clientes);
    TableView va(*a, QStringLiteral("CLIENTES"));
    va.addNew();
    va.setValue(QStringLiteral("COD_CLIENT"), QStringLiteral("0001"));
    va.setValue(QStringLiteral("RAZON_SOC"), QStringLiteral("GOMEZ"));
    va.update();
    QCOMPARE(va.value(QStringLiteral("SALDO")), QStringLiteral("0"));  // a new customer's balance reads 0

    va.edit();  // the customer window holds an edit of the name...
    TableView vb(*b, QStringLiteral("CLIENTES"));
    vb.setIndex(QStringLiteral("COD_CLIENT"));
    QVERIFY(vb.seek(QStringLiteral("0001")));
    vb.edit();  // ...while a delivery note charges the balance
    // Connection b changes only SALDO and stores it while a's edit is still open.
    vb.setValue(QStringLiteral("SALDO"), QStringLiteral("250,5"));
    vb.update();
    // a's update writes only RAZON_SOC, the field it set. It therefore keeps b's SALDO of 250,5
    // instead of writing back the 0 it read when its edit began.
    va.setValue(QStringLiteral("RAZON_SOC"), QStringLiteral("GOMEZ JUAN"));
    va.update();
    QCOMPARE(va.value(QStringLiteral("SALDO")), QStringLiteral("250,5"));
    QCOMPARE(va.value(QStringLiteral("RAZON_SOC")), QStringLiteral("GOMEZ JUAN"));
}

void TestRecordStore::readsSeeOtherConnectionsWrites()
{
    auto a = m_folder->open(store::files::Articulos);
    auto b = m_folder->open(store::files::Articulos);
    TableView va(*a, QStringLiteral("Articulos"));
    addArticle(va, QStringLiteral("00001"), QStringLiteral("ANTES"));
    TableView vb(*b, QStringLiteral("Articulos"));
    vb.setIndex(QStringLiteral("art"));
    QVERIFY(vb.seek(QStringLiteral("00001")));
    QCOMPARE(vb.value(QStringLiteral("DES")), QStringLiteral("ANTES"));

    va.edit();
    va.setValue(QStringLiteral("DES"), QStringLiteral("DESPUES"));
    va.update();
    // vb does not move or seek, yet it reads DESPUES: a view standing on a record reads the stored
    // value, not a copy taken when it got there.
    QCOMPARE(vb.value(QStringLiteral("DES")), QStringLiteral("DESPUES"));

    // Two views of one connection see each other's writes as well.
    TableView va2(*a, QStringLiteral("Articulos"));
    va.edit();
    va.setValue(QStringLiteral("DES"), QStringLiteral("OTRA VEZ"));
    va.update();
    QCOMPARE(va2.value(QStringLiteral("DES")), QStringLiteral("OTRA VEZ"));

    // A pass along the order sees a change made ahead of it by another
    // connection, also when the rows ahead were already read.
    for (int i = 2; i <= 9; ++i)
        addArticle(va, fmt::formatNumber(i, QStringLiteral("00000")), QStringLiteral("VIEJO"));
    // The pass is made on connection b, and two moves from the first record bring it to 00003.
    TableView pass(*b, QStringLiteral("Articulos"));
    pass.moveFirst();
    pass.moveNext();
    pass.moveNext();
    QCOMPARE(pass.value(QStringLiteral("ART")), QStringLiteral("00003"));
    // Connection a changes 00004, the record just ahead of the pass.
    va.setIndex(QStringLiteral("art"));
    QVERIFY(va.seek(QStringLiteral("00004")));
    va.edit();
    va.setValue(QStringLiteral("DES"), QStringLiteral("NUEVO"));
    va.update();
    // The pass's next move reads NUEVO, so rows ahead of a view are read when it reaches them.
    pass.moveNext();
    QCOMPARE(pass.value(QStringLiteral("DES")), QStringLiteral("NUEVO"));
}

void TestRecordStore::deleteLeavesPositionForMoves()
{
    auto db = m_folder->open(store::files::Articulos);
    TableView v(*db, QStringLiteral("Articulos"));
    for (const char *code : {"00001", "00002", "00003"})
        addArticle(v, QString::fromLatin1(code), QStringLiteral("X"));
    v.setIndex(QStringLiteral("art"));
    QVERIFY(v.seek(QStringLiteral("00002")));
    // After deleteCurrent the view has no current record but keeps its place in the index.
    // moveNext therefore goes to 00003, the record after the deleted 00002.
    v.deleteCurrent();
    QVERIFY(!v.hasRecord());
    v.moveNext();
    QCOMPARE(v.value(QStringLiteral("ART")), QStringLiteral("00003"));
    // The deleted key is gone for seek and for the count: 3 records minus 1 gives 2.
    QVERIFY(!v.seek(QStringLiteral("00002")));
    QCOMPARE(v.recordCount(), 2LL);
}

void TestRecordStore::duplicateKeyIsRefused()
{
    auto db = m_folder->open(store::files::Articulos);
    TableView v(*db, QStringLiteral("Articulos"));
    addArticle(v, QStringLiteral("00001"), QStringLiteral("PRIMERO"));
    // The second add of 00001 throws DuplicateKey from update.
    QCOMPARE(kindOf([&] { addArticle(v, QStringLiteral("00001"), QStringLiteral("SEGUNDO")); }),
             StoreError::Kind::DuplicateKey);
    v.setIndex(QStringLiteral("art"));
    QVERIFY(v.seek(QStringLiteral("00001")));
    // The refused write left the first record's DES as written.
    QCOMPARE(v.value(QStringLiteral("DES")), QStringLiteral("PRIMERO"));
}

void TestRecordStore::transactionRollsBackUnlessCommitted()
{
    auto db = m_folder->open(store::files::Tickets);
    {
        // The unit spans two tables. It ends at the closing brace without commit, so both the head
        // and the line written inside it must be undone.
        store::Transaction tx(*db);
        TableView head(*db, QStringLiteral("CtasCtes"));
        head.addNew();
        head.setValue(QStringLiteral("numero"), QStringLiteral("000001"));
        head.update();
        TableView lines(*db, QStringLiteral("CtasCtes1"));
        lines.addNew();
        lines.setValue(QStringLiteral("numero"), QStringLiteral("000001"));
        lines.update();
        // no commit: as if storing the document had failed half way
    }
    // New views made after the unit ended see neither table's write.
    TableView head(*db, QStringLiteral("CtasCtes"));
    TableView lines(*db, QStringLiteral("CtasCtes1"));
    QCOMPARE(head.recordCount(), 0LL);
    QCOMPARE(lines.recordCount(), 0LL);
    {
        store::Transaction tx(*db);
        // A view made outside a unit can write inside one, and commit keeps that write.
        head.addNew();
        head.setValue(QStringLiteral("numero"), QStringLiteral("000001"));
        head.update();
        tx.commit();
    }
    QCOMPARE(head.recordCount(), 1LL);
}

// Inside a unit the server engine sends the inserts on without waiting for
// each: the view still stands on the record just written, moves from it and
// edits it.
void TestRecordStore::recordsWrittenInAUnitStandAsWritten()
{
    auto db = m_folder->open(store::files::Tickets);
    TableView lines(*db, QStringLiteral("CtasCtes1"));
    {
        store::Transaction tx(*db);
        for (const char *code : {"00001", "00002", "00003"})
            addDocumentRecord(lines, QStringLiteral("000001"), QString::fromLatin1(code));
        // After the writes the view stands on the last record written (00003). Its can_art was
        // never set and reads empty.
        QCOMPARE(lines.value(QStringLiteral("cod_art")), QStringLiteral("00003"));
        QCOMPARE(lines.value(QStringLiteral("can_art")), QString());
        // Moving back from a record written in the unit reaches the one written before it (00002),
        // which is then edited.
        lines.movePrevious();
        QCOMPARE(lines.value(QStringLiteral("cod_art")), QStringLiteral("00002"));
        lines.edit();
        lines.setValue(QStringLiteral("can_art"), QStringLiteral("5"));
        lines.update();
        addDocumentRecord(lines, QStringLiteral("000001"), QStringLiteral("00004"));
        // After the edit and a fourth write, movePrevious still finds 00003, so the order holds.
        lines.movePrevious();
        QCOMPARE(lines.value(QStringLiteral("cod_art")), QStringLiteral("00003"));
        tx.commit();
    }
    // Read back through a second connection after the commit. Each line is shown as
    // "code=quantity", and only 00002 carries the quantity 5.
    auto other = m_folder->open(store::files::Tickets);
    TableView stored(*other, QStringLiteral("CtasCtes1"));
    QStringList seen;
    for (stored.moveFirst(); !stored.eof(); stored.moveNext())
        seen << stored.value(QStringLiteral("cod_art")) + QLatin1Char('=') + stored.value(QStringLiteral("can_art"));
    QCOMPARE(seen, (QStringList{QStringLiteral("00001="), QStringLiteral("00002=5"), QStringLiteral("00003="),
                                QStringLiteral("00004=")}));
}

// A write the file refuses in the middle of a unit (on the server it may
// come back only with the next read or the commit) fails the unit with a
// clear message, stores nothing of it, and the connection goes on.
void TestRecordStore::refusedWriteInAUnitStoresNothing_data()
{
    QTest::addColumn<QString>("after");  // what the unit does after the refused write
    QTest::newRow("commit") << QStringLiteral("commit");
    QTest::newRow("more lines, commit") << QStringLiteral("lines");
    QTest::newRow("a read in the unit") << QStringLiteral("read");
    QTest::newRow("a rule of the server") << QStringLiteral("rule");
}

void TestRecordStore::refusedWriteInAUnitStoresNothing()
{
    QFETCH(QString, after);
    // Only the "rule" row needs a server. The other rows provoke the refusal by adding a second
    // head with the number already taken, which gives DuplicateKey.
    const bool serverRule = after == QLatin1String("rule");
    if (serverRule) {
        if (!m_folder->onServer())
            QSKIP("a rule added on a database server");
        // The server's administrator forbids negative quantities.
        QVERIFY(test_server::admin(QStringLiteral("ALTER TABLE tickets.ctasctes1 ADD CHECK (can_art >= 0)"),
                                   m_folder->connection));
    }
    auto db = m_folder->open(store::files::Tickets);
    TableView head(*db, QStringLiteral("CtasCtes"));
    TableView lines(*db, QStringLiteral("CtasCtes1"));
    // A third view on the same connection. The "read" row uses it for a read inside the unit after
    // the refused write, and the end of the test uses it to find the next unit's head.
    TableView reader(*db, QStringLiteral("CtasCtes"));
    reader.setIndex(QStringLiteral("numero"));
    // The error is kept outside the try, so the Transaction has been destroyed by unwinding before
    // anything is checked.
    std::optional<StoreError> error;
    try {
        store::Transaction tx(*db);
        addDocumentRecord(head, QStringLiteral("000001"));
        addDocumentRecord(lines, QStringLiteral("000001"), QStringLiteral("00001"));
        if (serverRule) {
            lines.addNew();
            lines.setValue(QStringLiteral("numero"), QStringLiteral("000001"));
            lines.setValue(QStringLiteral("can_art"), QStringLiteral("-1"));
            lines.update();
        } else {
            addDocumentRecord(head, QStringLiteral("000001"));  // the number is taken
        }
        if (after == QLatin1String("lines"))
            for (const char *code : {"00002", "00003"})
                addDocumentRecord(lines, QStringLiteral("000001"), QString::fromLatin1(code));
        // The result is ignored: on a server the earlier refusal may surface here instead of at
        // the write.
        if (after == QLatin1String("read"))
            reader.seek(QStringLiteral("000001"));
        tx.commit();
    } catch (const StoreError &e) {
        error = e;
    }
    // Whichever step raised it (write, later line, read or commit), there must be an error that
    // names the file in «» and has the expected kind.
    QVERIFY2(error, "a refused write was stored");
    QVERIFY2(error->message().contains(QStringLiteral("«Tickets.mdb»")), qPrintable(error->message()));
    QCOMPARE(error->kind(), serverRule ? StoreError::Kind::BadValue : StoreError::Kind::DuplicateKey);
    if (serverRule)
        QVERIFY2(error->message().contains(QStringLiteral("no se guardó nada")), qPrintable(error->message()));
    // Neither the head nor the lines written before the refused write were stored.
    QCOMPARE(head.recordCount(), 0LL);
    QCOMPARE(lines.recordCount(), 0LL);

    // The same connection stores the next unit.
    {
        store::Transaction tx(*db);
        addDocumentRecord(head, QStringLiteral("000001"));
        addDocumentRecord(lines, QStringLiteral("000001"), QStringLiteral("00001"));
        tx.commit();
    }
    // The next unit on the same connection stores its head and exactly one line.
    QVERIFY(reader.seek(QStringLiteral("000001")));
    QCOMPARE(lines.recordCount(), 1LL);
}

void TestRecordStore::commandRewritesRecordsTheViewsThenRead()
{
    auto db = m_folder->open(store::files::CtasCtes);
    TableView lines(*db, QStringLiteral("CtasCtes1"));
    for (const char *numero : {"000001", "000002", "000003"}) {
        lines.addNew();
        lines.setValue(QStringLiteral("numero"), QString::fromLatin1(numero));
        lines.setValue(QStringLiteral("cod_art"), QStringLiteral("A1"));
        lines.setValue(QStringLiteral("pr1_art"), QStringLiteral("1"));
        lines.setValue(QStringLiteral("fecha"), QStringLiteral("01/03/2026"));
        lines.update();
    }
    lines.setIndex(QStringLiteral("numero"));
    QVERIFY(lines.seek(QStringLiteral("000002")));
    QCOMPARE(lines.value(QStringLiteral("pr1_art")), QStringLiteral("1"));

    // Numbers, dates, texts and null; the code compared as text keys are.
    store::Command set(*db,
                       QStringLiteral("UPDATE CtasCtes1 SET pr1_art = ?1, fecha = ?2, des_art = ?3, pr2_art = ?4 "
                                      "WHERE numero >= ?5 AND cod_art = ?6"),
                       store::files::CtasCtes);
    // ?1 to ?6 are bound by position. QVariant() binds null, and the QDate binds a date. The code
    // "a1" matches the stored "A1" because text keys compare without regard to case. numero >=
    // 000002 matches 000002 and 000003, so run returns 2.
    QCOMPARE(set.run({12.5, QDate(2026, 12, 31), QStringLiteral("TUERCA 'M6'"), QVariant(), QStringLiteral("000002"),
                      QStringLiteral("a1")}),
             2LL);
    // The view standing on a rewritten record reads it anew.
    QCOMPARE(lines.value(QStringLiteral("pr1_art")), QStringLiteral("12,5"));
    QCOMPARE(lines.value(QStringLiteral("fecha")), QStringLiteral("31/12/2026"));
    QCOMPARE(lines.value(QStringLiteral("des_art")), QStringLiteral("TUERCA 'M6'"));
    QCOMPARE(lines.value(QStringLiteral("pr2_art")), QString());
    QVERIFY(lines.seek(QStringLiteral("000001")));
    QCOMPARE(lines.value(QStringLiteral("pr1_art")), QStringLiteral("1"));

    // A run that fails inside a unit of work spoils all of it.
    store::Command renumber(*db, QStringLiteral("UPDATE CtasCtes SET numero = ?1 WHERE numero = ?2"),
                            store::files::CtasCtes);
    // Heads 000001 and 000002 exist, so renumbering 000002 to 000001 must collide.
    TableView heads(*db, QStringLiteral("CtasCtes"));
    for (const char *numero : {"000001", "000002"}) {
        heads.addNew();
        heads.setValue(QStringLiteral("numero"), QString::fromLatin1(numero));
        heads.update();
    }
    {
        store::Transaction tx(*db);
        // Inside the unit, numero >= 000001 now takes in all three lines, so run returns 3.
        QCOMPARE(set.run({7.0, QDate(), QString(), 0.0, QStringLiteral("000001"), QStringLiteral("A1")}), 3LL);
        // The renumber is refused as DuplicateKey, and that spoils the unit: commit then throws as
        // well.
        const StoreError::Kind kind = kindOf([&] { renumber.run({QStringLiteral("000002"), QStringLiteral("000001")}); });
        QCOMPARE(kind, StoreError::Kind::DuplicateKey);
        QVERIFY_THROWS_EXCEPTION(StoreError, tx.commit());
    }
    QVERIFY(lines.seek(QStringLiteral("000003")));
    QCOMPARE(lines.value(QStringLiteral("pr1_art")), QStringLiteral("12,5"));
    QCOMPARE(lines.value(QStringLiteral("fecha")), QStringLiteral("31/12/2026"));
}

void TestRecordStore::datesSortAsDates()
{
    auto db = m_folder->open(store::files::CtasCtes);
    TableView lines(*db, QStringLiteral("CtasCtes1"));
    // Written out of order and across a year end. As dd/MM/yyyy text, "02/01/2027" would sort
    // before "31/12/2026".
    for (const char *d : {"02/01/2027", "31/12/2026", "15/06/2026"}) {
        lines.addNew();
        lines.setValue(QStringLiteral("fecha"), QString::fromLatin1(d));
        lines.setValue(QStringLiteral("fechaf"), QString::fromLatin1(d));
        lines.update();
    }
    // fechaf is compared with an ISO date literal. 15/06/2026 falls before 2026-12-01 and is left
    // out, so 2 rows remain, ordered as dates: 31/12/2026 and then 02/01/2027.
    store::QueryView q(*db, QStringLiteral("SELECT fecha FROM CtasCtes1 WHERE fechaf >= '2026-12-01' ORDER BY fecha"));
    QCOMPARE(q.rowCount(), 2);
    QCOMPARE(q.value(0, 0), QStringLiteral("31/12/2026"));
    QCOMPARE(q.value(1, 0), QStringLiteral("02/01/2027"));
}

void TestRecordStore::queryViewFindsPrefixWithApostrophe()
{
    auto db = m_folder->open(store::files::Articulos);
    TableView v(*db, QStringLiteral("Articulos"));
    addArticle(v, QStringLiteral("00001"), QStringLiteral("TORNILLO"));
    addArticle(v, QStringLiteral("00002"), QStringLiteral("O'HIGGINS MATE"));
    addArticle(v, QStringLiteral("00003"), QStringLiteral("ATORNILLADOR"));
    addArticle(v, QStringLiteral("00004"), QStringLiteral("TORNO"), QStringLiteral("10,5"));
    // By DES the rows sort as ATORNILLADOR, O'HIGGINS MATE, TORNILLO, TORNO.
    store::QueryView q(*db, QStringLiteral("Select ART,DES,COS from Articulos order by DES"));
    QCOMPARE(q.rowCount(), 4);
    // "tor" finds TORNILLO (00001) and not ATORNILLADOR, which contains the text but does not
    // begin with it. The case of the prefix is ignored.
    QVERIFY(q.findFirstPrefix(QStringLiteral("DES"), QStringLiteral("tor")));
    QCOMPARE(q.value(QStringLiteral("ART")), QStringLiteral("00001"));
    // findNextPrefix goes on from the current row to TORNO. Once no more rows match, it returns
    // false and leaves the query at EOF.
    QVERIFY(q.findNextPrefix(QStringLiteral("DES"), QStringLiteral("TOR")));
    QCOMPARE(q.value(QStringLiteral("ART")), QStringLiteral("00004"));
    QCOMPARE(q.value(QStringLiteral("COS")), QStringLiteral("10,5"));
    QVERIFY(!q.findNextPrefix(QStringLiteral("DES"), QStringLiteral("TOR")));
    QVERIFY(q.eof());
    // An apostrophe in the prefix is matched as a plain character.
    QVERIFY(q.findFirstPrefix(QStringLiteral("DES"), QStringLiteral("O'H")));
    QCOMPARE(q.value(QStringLiteral("ART")), QStringLiteral("00002"));
    // "%" finds nothing, so it is taken literally and not as a wildcard.
    QVERIFY(!q.findFirstPrefix(QStringLiteral("DES"), QStringLiteral("%")));

    // Typed text goes in as a bound value: quotes are plain characters.
    store::QueryView bound(*db, QStringLiteral("Select ART from Articulos where DES = ?1 order by ART"),
                           {QStringLiteral("O'HIGGINS MATE")});
    QCOMPARE(bound.rowCount(), 1);
    QCOMPARE(bound.value(0, 0), QStringLiteral("00002"));
}

void TestRecordStore::openFailuresNameTheFile()
{
    // Passwords and file paths belong to a file folder only, so a server folder skips this test.
    if (m_folder->onServer())
        QSKIP("files and their passwords of a folder");
    // Full path of the Rubros file inside the test folder.
    const QString rubros = m_folder->folder().locate(store::files::Rubros);
    // Wrong password, no password, and a password on a plain file.
    for (const QString &pw : {QStringLiteral(";PWD=Kex_Mt73"), QString()}) {
        // Both the wrong password and the empty one must fail with the Password kind, and the
        // message must name the file.
        try {
            store::Database::open(rubros, pw);
            QFAIL("opened an encrypted file without its password");
        } catch (const StoreError &e) {
            QCOMPARE(e.kind(), StoreError::Kind::Password);
            QVERIFY(e.message().contains(QStringLiteral("Rubros.mdb")));
        }
    }
    // The right password is accepted both with the ";PWD=" prefix and without it.
    QVERIFY(store::Database::open(rubros, QStringLiteral(";PWD=Kex_Mt72")));
    QVERIFY(store::Database::open(rubros, QStringLiteral("Kex_Mt72")));

    try {
        // A path to a file that does not exist gives MissingFile, and the message names the file.
        store::Database::open(m_folder->path + QStringLiteral("/Nada.mdb"));
        QFAIL("opened a missing file");
    } catch (const StoreError &e) {
        QCOMPARE(e.kind(), StoreError::Kind::MissingFile);
        QVERIFY(e.message().contains(QStringLiteral("Nada.mdb")));
    }

    // The Pagos file has no Articulos table. Opening the view gives Schema, and the message names
    // both the table and the file.
    auto db = m_folder->open(store::files::Pagos);
    try {
        TableView v(*db, QStringLiteral("Articulos"));
        QFAIL("opened a missing table");
    } catch (const StoreError &e) {
        QCOMPARE(e.kind(), StoreError::Kind::Schema);
        QVERIFY(e.message().contains(QStringLiteral("Articulos")) && e.message().contains(QStringLiteral("Pagos.mdb")));
    }
}

void TestRecordStore::serverFailuresNameTheServerAndTheFile()
{
    if (!m_folder->onServer())
        QSKIP("a database server's failures");
    // The server's port, taken from the test server state, is part of the text expected for a
    // refused login.
    const QString port = test_server::stateValue(QStringLiteral("port"));
    // Opens the file through a server folder built from the connection string. It returns the
    // StoreError thrown, or nullopt when the open succeeds.
    auto failure = [](const QString &connection, const QString &file) -> std::optional<StoreError> {
        try {
            store::DatabaseFolder::onServer(connection).open(file);
        } catch (const StoreError &e) {
            return e;
        }
        return std::nullopt;
    };
    // One failure case: its label, connection string, file to open, expected kind, and a text the
    // message must contain.
    struct Case {
        const char *what;
        QString connection;
        QString file;
        StoreError::Kind kind;
        QString named;
    };
    // Copies of the working connection with only the database name, or only the user, changed so
    // that the server refuses them.
    QString noDatabase = m_folder->connection;
    noDatabase.replace(m_folder->database, QStringLiteral("no_existe"));
    QString noRole = m_folder->connection;
    noRole.replace(QStringLiteral("user=torvi"), QStringLiteral("user=intruso"));
    const QList<Case> cases = {
        {"server not listening", QStringLiteral("host=127.0.0.1 port=1 dbname=torvi user=torvi"), store::files::Clientes,
         StoreError::Kind::MissingFile, QStringLiteral("127.0.0.1:1")},
        {"login refused", noRole, store::files::Opcion, StoreError::Kind::Password, QStringLiteral("127.0.0.1:") + port},
        {"no such database", noDatabase, store::files::Articulos, StoreError::Kind::MissingFile,
         QStringLiteral("no_existe")},
        {"file not on the server", m_folder->connection, QStringLiteral("Nada.mdb"), StoreError::Kind::MissingFile,
         QStringLiteral("Nada.mdb")},
    };
    // For each case the failure must have the expected kind. The message must name the target and
    // the file, and must not carry those two English phrases.
    for (const Case &c : cases) {
        const auto e = failure(c.connection, c.file);
        QVERIFY2(e.has_value(), c.what);
        QVERIFY2(e->kind() == c.kind, qPrintable(QString::fromLatin1(c.what) + QStringLiteral(": ") + e->message()));
        QVERIFY2(e->message().contains(c.named) && e->message().contains(c.file), qPrintable(e->message()));
        QVERIFY2(!e->message().contains(QLatin1String("could not")) && !e->message().contains(QLatin1String("FATAL")),
                 qPrintable(e->message()));
    }

    auto db = m_folder->open(store::files::Pagos);
    // A missing table on a server gives Schema, the same kind as with files.
    QCOMPARE(kindOf([&] { TableView v(*db, QStringLiteral("Articulos")); }), StoreError::Kind::Schema);

    // A table dropped on the server is named by the check at start-up.
    QVERIFY(m_folder->folder().check().isEmpty());
    // The administrator connection drops the customers table on the server.
    QVERIFY(test_server::admin(QStringLiteral("DROP TABLE clientes.clientes"), m_folder->connection));
    const QStringList problems = m_folder->folder().check();
    // The drop gives exactly one problem, and it names both the table and the file.
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(QStringLiteral("CLIENTES")) && problems.first().contains(store::files::Clientes),
             qPrintable(problems.first()));
}

void TestRecordStore::connectionLostInAUnitStoresNothingAndComesBack()
{
    if (!m_folder->onServer())
        QSKIP("a connection to a database server");
    auto db = m_folder->open(store::files::Tickets);
    TableView head(*db, QStringLiteral("CtasCtes"));
    try {
        store::Transaction tx(*db);
        head.addNew();
        head.setValue(QStringLiteral("numero"), QStringLiteral("000001"));
        head.update();
        // The server ends the connection half way through the document.
        QVERIFY(test_server::admin(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                  "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                                       .arg(m_folder->database)));
        // The line write and the commit come after the session ended. One of them must throw, and
        // QFAIL is reached only if none does.
        TableView lines(*db, QStringLiteral("CtasCtes1"));
        lines.addNew();
        lines.setValue(QStringLiteral("numero"), QStringLiteral("000001"));
        lines.update();
        tx.commit();
        QFAIL("a unit was stored over a lost connection");
    } catch (const StoreError &e) {
        // A lost connection is reported as Engine, in a message that speaks of the connection and
        // says nothing was stored.
        QCOMPARE(e.kind(), StoreError::Kind::Engine);
        QVERIFY2(e.message().contains(QStringLiteral("conexión")) && e.message().contains(QStringLiteral("no se guardó nada")),
                 qPrintable(e.message()));
    }
    // The next call connects again, and nothing of the unit was stored.
    QCOMPARE(head.recordCount(), 0LL);
    {
        store::Transaction tx(*db);
        head.addNew();
        head.setValue(QStringLiteral("numero"), QStringLiteral("000001"));
        head.update();
        tx.commit();
    }
    // A fresh connection sees the one head stored after the reconnection.
    QCOMPARE(TableView(*m_folder->open(store::files::Tickets), QStringLiteral("CtasCtes")).recordCount(), 1LL);
}

void TestRecordStore::writerWaitsForAnotherWorkstationsUnit()
{
    auto holder = m_folder->open(store::files::Clientes);
    auto waiter = m_folder->open(store::files::Clientes);
    // Each call uses a new view on the given connection.
    auto addCustomer = [](store::Database &db, const QString &code) {
        TableView c(db, QStringLiteral("CLIENTES"));
        c.addNew();
        c.setValue(QStringLiteral("COD_CLIENT"), code);
        c.update();
    };
    // The hook bumps waits on each call with true and ends on each call with false.
    int waits = 0;
    int ends = 0;
    // Another workstation's unit holds the file longer than the limit: the
    // writer gives up, naming the file, and stores nothing.
    {
        // holder's open unit holds the file, so waiter's write has to wait.
        store::Transaction held(*holder);
        // The limit is 300 ms, and the hook counts each waiting call and each ending call.
        store::setBusyWaitLimit(std::chrono::milliseconds(300));
        store::setBusyWaitHook([&](bool waiting) { ++(waiting ? waits : ends); });
        QElapsedTimer waited;
        waited.start();
        try {
            addCustomer(*waiter, QStringLiteral("0001"));
            QFAIL("wrote while another workstation held the file");
        } catch (const StoreError &e) {
            QCOMPARE(e.kind(), StoreError::Kind::Busy);
            QCOMPARE(e.file(), store::files::Clientes);
            QVERIFY2(e.message().contains(QStringLiteral("«Clientes.mdb»"))
                         && e.message().contains(QStringLiteral("no se guardó nada")),
                     qPrintable(e.message()));
        }
        // The wait lasts at least about the 300 ms limit (290 allows a little timing slack) and
        // stays well under 10 s.
        QVERIFY2(waited.elapsed() >= 290 && waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
        // The writer retried several times and reported the end of waiting exactly once.
        QVERIFY(waits > 3);
        QCOMPARE(ends, 1);
    }
    // Read after holder's unit ended without commit: neither the waiter's customer nor anything
    // else was stored.
    QCOMPARE(TableView(*holder, QStringLiteral("CLIENTES")).recordCount(), 0LL);

    // The writer waits while the other unit lasts, then goes on.
    auto held = std::make_unique<store::Transaction>(*holder);
    addCustomer(*holder, QStringLiteral("0002"));
    store::setBusyWaitLimit(std::chrono::seconds(20));
    waits = 0;
    // On the 10th waiting call the hook commits holder's unit, which frees the file. Resetting
    // held stops a second commit on later calls.
    store::setBusyWaitHook([&](bool waiting) {
        if (waiting && held && ++waits == 10) {
            held->commit();
            held.reset();
        }
    });
    // With the longer 20 s limit, the waiter's write goes through once the unit ends.
    addCustomer(*waiter, QStringLiteral("0001"));
    QVERIFY(waits >= 10);
    // 2 customers: 0002 from holder's committed unit and 0001 from the waiter.
    QCOMPARE(TableView(*waiter, QStringLiteral("CLIENTES")).recordCount(), 2LL);
}

void TestRecordStore::orderedListReadsPagesInOrder()
{
    auto db = m_folder->open(store::files::Articulos);
    TableView v(*db, QStringLiteral("Articulos"));
    {
        // All 601 articles are written in one unit and committed together.
        store::Transaction tx(*db);
        // 600 rows written in reverse description order, across several pages.
        for (int i = 600; i >= 1; --i)
            addArticle(v, fmt::formatNumber(i, QStringLiteral("00000")),
                       QStringLiteral("ITEM %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("1,5"));
        // A lower-case description, which must still sort after the "ITEM" rows.
        addArticle(v, QStringLiteral("00999"), QStringLiteral("o'higgins mate"));
        tx.commit();
    }
    // The list shows ART, DES and COS of Articulos, ordered by DES. Its rows are numbered from 0.
    store::OrderedList list(*db, QStringLiteral("Articulos"), {QStringLiteral("ART"), QStringLiteral("DES"), QStringLiteral("COS")},
                            QStringLiteral("DES"));
    QCOMPARE(list.rowCount(), 601);
    // Row n holds "ITEM" with number n+1; for example, row 255 holds ITEM 0256.
    QCOMPARE(list.value(0, 1), QStringLiteral("ITEM 0001"));
    QCOMPARE(list.value(255, 1), QStringLiteral("ITEM 0256"));
    QCOMPARE(list.value(256, 1), QStringLiteral("ITEM 0257"));  // next page
    // Row 599 is ITEM 0600, whose code is 00600.
    QCOMPARE(list.value(599, 0), QStringLiteral("00600"));
    QCOMPARE(list.value(599, 2), QStringLiteral("1,5"));
    QCOMPARE(list.value(600, 1), QStringLiteral("o'higgins mate"));  // letter case ignored in the order
    // A row past the end reads as an empty string rather than throwing.
    QCOMPARE(list.value(601, 1), QString());
    // "item 03" first matches ITEM 0300, which is row 300 - 1 = 299. The case of the prefix is
    // ignored.
    QCOMPARE(list.findFirstPrefix(QStringLiteral("item 03")), 299);
    QCOMPARE(list.findFirstPrefix(QStringLiteral("O'H")), 600);
    QCOMPARE(list.findFirstPrefix(QStringLiteral("TEM")), -1);   // begins with, not contains
    // "%" matches nothing, and neither does "ITEM 9", because the highest number is 0600.
    QCOMPARE(list.findFirstPrefix(QStringLiteral("%")), -1);
    QCOMPARE(list.findFirstPrefix(QStringLiteral("ITEM 9")), -1);

    // "AAA PRIMERO" sorts before every "ITEM" row.
    addArticle(v, QStringLiteral("01000"), QStringLiteral("AAA PRIMERO"));
    QCOMPARE(list.rowCount(), 601);  // pages read stay until refresh
    // refresh reads the list again: the count becomes 602, and the new article is row 0.
    list.refresh();
    QCOMPARE(list.rowCount(), 602);
    QCOMPARE(list.value(0, 1), QStringLiteral("AAA PRIMERO"));
}

// Builds main without a GUI application and runs every test slot of TestRecordStore.
QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_record_store.moc"
