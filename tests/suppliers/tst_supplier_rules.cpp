/*
 * Tests the supplier rules without a window: the five VAT list entries and their two-letter codes
 * in both directions, the next proposed code from store::nextCode using supplierTable's index,
 * field and pattern, and the round trip of the boxes through writeSupplier and readSupplier. Each
 * test gets a fresh shop with the Proveedores database open; cleanup closes the database before it
 * removes the folder.
 */
#include "store/codes.h"
#include "store/record_store.h"
#include "suppliers/suppliers.h"
#include "test_support.h"

#include <QtTest>

using namespace suppliers;

class TestSupplierRules : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void vatEntriesAndCodes_data();
    void vatEntriesAndCodes();
    void proposedCodes_data();
    void proposedCodes();
    void categoryIsWrittenOnlyFromAListEntry_data();
    void categoryIsWrittenOnlyFromAListEntry();

private:
    std::unique_ptr<TempDatabaseFolder> m_folder;
    std::unique_ptr<store::Database> m_db;
};

void TestSupplierRules::init()
{
    m_folder = std::make_unique<TempDatabaseFolder>();
    m_db = m_folder->open(store::files::Proveedores);
}

void TestSupplierRules::cleanup()
{
    m_db.reset();
    m_folder.reset();
}

// One row for each list entry with its code, in the order the list keeps.
void TestSupplierRules::vatEntriesAndCodes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("code");
    QTest::newRow("RI") << "RI - RESP. INSCRIPTO" << "RI";
    QTest::newRow("RN") << "RN - RESP. NO INSCR." << "RN";
    QTest::newRow("MO") << "MO - MONOTRIBUTO" << "MO";
    QTest::newRow("CF") << "CF - CONS. FINAL" << "CF";
    QTest::newRow("EX") << "EX - EXCENTO" << "EX";
}

void TestSupplierRules::vatEntriesAndCodes()
{
    QFETCH(QString, entry);
    QFETCH(QString, code);
    QCOMPARE(vatEntries().size(), 5);
    // The entry found for a code stands at the same position in the list as the entry itself.
    QCOMPARE(vatEntries().indexOf(entry), vatEntries().indexOf(vatEntryOfCode(code)));
    QCOMPARE(vatEntryOfCode(code), entry);
    QCOMPARE(vatCodeOfEntry(entry), code);
    // Only the entry exactly: the two letters alone, another case or a
    // shortened entry are not entries.
    QCOMPARE(vatCodeOfEntry(code), QString());
    // Matching is exact: a lower-case entry, an entry one character short or a lower-case code map
    // to nothing.
    QCOMPARE(vatCodeOfEntry(entry.toLower()), QString());
    QCOMPARE(vatCodeOfEntry(entry.left(entry.size() - 1)), QString());
    QCOMPARE(vatEntryOfCode(code.toLower()), QString());
}

// The next code follows the highest number among the stored codes: "9999" gives "10000", and 32767
// is followed by 32768 rather than wrapping.
void TestSupplierRules::proposedCodes_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty table") << QStringList{} << "0001";
    QTest::newRow("after 0041") << QStringList{"0001", "0041"} << "0042";
    QTest::newRow("after 9999") << QStringList{"0001", "9999"} << "10000";
    QTest::newRow("beyond 32767") << QStringList{"32767"} << "32768";
    // A code typed by hand that is not a number sorts last and takes no part.
    QTest::newRow("last not a number") << QStringList{"0007", "ZZZ"} << "0008";
    QTest::newRow("only non-numbers") << QStringList{"ABC", "X-1"} << "0001";
    // Hand-typed "7" sorts after "0041" as text; the highest number counts.
    QTest::newRow("short code sorts last") << QStringList{"0041", "7"} << "0042";
}

// The rows are written first, then the view is ordered by the code index that nextCode walks.
void TestSupplierRules::proposedCodes()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    store::TableView view(*m_db, supplierTable().table);
    for (const QString &code : stored) {
        view.addNew();
        view.setValue(QStringLiteral("COD_PROV"), code);
        view.update();
    }
    view.setIndex(supplierTable().codeIndex);
    QCOMPARE(store::nextCode(view, supplierTable().codeField, supplierTable().codePattern), expected);
}

// The category is written only when the combo text is a full list entry; a code shown by browsing,
// typed text or an empty combo leave the stored value, and an empty one stays empty.
void TestSupplierRules::categoryIsWrittenOnlyFromAListEntry_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("comboText");
    QTest::addColumn<QString>("after");
    QTest::newRow("entry chosen") << "MO" << "RI - RESP. INSCRIPTO" << "RI";
    QTest::newRow("browsed code kept") << "RI" << "RI" << "RI";
    QTest::newRow("typed text not written") << "EX" << "CUALQUIERA" << "EX";
    QTest::newRow("empty not written") << "CF" << "" << "CF";
    QTest::newRow("none stays none") << "" << "XX" << "";
}

// The stored row holds the old category and CONTACTO "VIEJO", so the test can see what
// writeSupplier overwrites and what it leaves.
void TestSupplierRules::categoryIsWrittenOnlyFromAListEntry()
{
    QFETCH(QString, before);
    QFETCH(QString, comboText);
    QFETCH(QString, after);
    store::TableView view(*m_db, supplierTable().table);
    view.setIndex(supplierTable().codeIndex);
    view.addNew();
    view.setValue(QStringLiteral("COD_PROV"), QStringLiteral("0001"));
    view.setValue(QStringLiteral("TIPO_IVA"), before);
    view.setValue(QStringLiteral("CONTACTO"), QStringLiteral("VIEJO"));
    view.update();

    QVERIFY(view.seek(QStringLiteral("0001")));
    view.edit();
    SupplierBoxes shown;
    // The eleven box texts in the order of Text1 to Text11; box 9 is the mail, and the last two
    // are empty.
    shown.boxes = QStringList{"0001", "FERRETERA SUR", "30-50001091-2", "CALLE 1", "LANUS", "1824", "BUENOS AIRES",
                              "4200-0000", "VENTAS@SUR.COM", "", ""};
    shown.vat = comboText;
    writeSupplier(view, shown);
    view.update();

    QVERIFY(view.seek(QStringLiteral("0001")));
    QCOMPARE(view.value(QStringLiteral("TIPO_IVA")), after);
    QCOMPARE(view.value(QStringLiteral("CONTACTO")), QString());   // an empty box is written empty
    // Reading back returns the same boxes, with the category either as a list entry or as the
    // stored code, depending on VatShown.
    const SupplierBoxes lookedUp = readSupplier(view, VatShown::AsEntry);
    QCOMPARE(lookedUp.boxes, shown.boxes);
    QCOMPARE(lookedUp.vat, vatEntryOfCode(after));
    QCOMPARE(readSupplier(view, VatShown::AsCode).vat, after);
}

QTEST_GUILESS_MAIN(TestSupplierRules)
#include "tst_supplier_rules.moc"
