/*
 * Tests the catalogue rules: the next proposed code for articles and categories, saving article
 * boxes as an add or a change, rejecting a box that is not a number, and two workstations offered
 * the same code. Each test seeds a CatalogueFixture, opens the table through it, runs the rule,
 * and reads the rows back through the fixture. Article saves go through the local save helper,
 * which prepares the boxes and then calls store::saveUnderCode. The category tests drive RubroBook
 * through agregar, grabar, lookup, modificar and eliminar, checking its bandera and banNuevo flags
 * between calls.
 */
#include "catalogue/article_rules.h"
#include "catalogue/rubro_rules.h"
#include "catalogue_fixture.h"
#include "store/codes.h"

#include <QTest>

using catalogue::ArticleTexts;
using catalogue::RubroBook;

namespace {
// A fixed date, so that the date prepareForSave stamps into FUC can be compared exactly.
const QString kToday = QStringLiteral("11/12/2026");

// Only code, description, cost and the list-1 boxes are filled; every other box stays absent, so
// the tests see how empty boxes are stored.
ArticleTexts newArticle(const QString &code, const QString &description)
{
    return {{QStringLiteral("ART"), code},
            {QStringLiteral("DES"), description},
            {QStringLiteral("COS"), QStringLiteral("100")},
            {QStringLiteral("POT"), QStringLiteral("10")},
            {QStringLiteral("PG1"), QStringLiteral("30")},
            {QStringLiteral("IV1"), QStringLiteral("21")}};
}

// The article window's save: the boxes prepared, then stored under their
// code through the record window's rule (`proposed`: the code the window
// proposed for a new article).
store::SaveUnderCode save(store::Database &db, ArticleTexts &texts, const QString &proposed = {})
{
    // Runs first so that a NumberError is thrown before any record is touched; it also rewrites
    // texts in place, which is why texts is taken by non-const reference.
    catalogue::prepareForSave(texts, kToday);
    // The lambda holds texts by reference and writes the record only once saveUnderCode has
    // settled on the code, whether it is added or changed.
    return store::saveUnderCode(db, catalogue::articleTable(), texts.value(QStringLiteral("ART")), proposed,
                                [&texts](store::TableView &record) { catalogue::writeArticle(record, texts); });
}

// Reproduces the window's proposal: the view is ordered by the code index, then nextCode reads it
// with the table's code field and pattern.
QString proposedCode(store::Database &db)
{
    const store::CodedTable table = catalogue::articleTable();
    store::TableView view(db, table.table);
    view.setIndex(table.codeIndex);
    return store::nextCode(view, table.codeField, table.codePattern);
}
} // namespace

class TstCatalogueRules : public QObject {
    Q_OBJECT

private slots:
    // ---- code proposal
    void proposeArticleCode_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("empty table") << QStringList{} << "00001";
        QTest::newRow("last plus one") << QStringList{"00001", "00041", "00007"} << "00042";
        // "ABC" sorts last as text, yet the proposal still follows the highest whole-number code,
        // 00007.
        QTest::newRow("last in text order is not a number") << QStringList{"00007", "ABC", "00003"} << "00008";
        QTest::newRow("no whole-number code") << QStringList{"ABC", "X-1"} << "00001";
        // The proposal is not capped at the pattern's five digits: 99999 gives 100000.
        QTest::newRow("beyond five digits") << QStringList{"99999"} << "100000";
        QTest::newRow("beyond a 16-bit number") << QStringList{"32767"} << "32768";
        QTest::newRow("a bar code typed as a code takes no part")
            << QStringList{"00005", "7791234567890"} << "00006";
        // "7" sorts after "00012" as text, but 12 is the larger number, so 00013 is proposed.
        QTest::newRow("a short code typed by hand sorting last") << QStringList{"00012", "7"} << "00013";
    }
    void proposeArticleCode()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, proposed);
        CatalogueFixture f;
        for (const QString &code : codes)
            f.addArticle({{QStringLiteral("ART"), code}});
        auto db = f.open(store::files::Articulos);
        QCOMPARE(proposedCode(*db), proposed);
    }

    // ---- save: add or change, decided at the moment of saving
    void saveAddsAFormedArticle()
    {
        CatalogueFixture f;
        auto db = f.open(store::files::Articulos);
        ArticleTexts texts = newArticle(QStringLiteral("00010"), QStringLiteral("MARTILLO"));
        texts.insert(QStringLiteral("NE1"), QStringLiteral("5,00"));   // typed by hand
        const store::SaveUnderCode out = save(*db, texts);
        QVERIFY(out.added);
        QCOMPARE(out.code, QStringLiteral("00010"));
        // No proposed code is passed, so the code typed in the box is the one stored.
        const auto stored = f.article(QStringLiteral("00010"));
        QCOMPARE(stored.value("DES"), QStringLiteral("MARTILLO"));
        // The typed 5,00 is not kept: the stored value is the one prepareForSave works out from
        // the other boxes.
        QCOMPARE(stored.value("NE1"), QStringLiteral("173,03"));
        QCOMPARE(stored.value("FUC"), kToday);
        // The empty boxes of lists 3 and 4, pack, stock and freight are
        // stored as 0; lists 3 and 4, unused, keep no price.
        for (const char *field : {"PG3", "IV3", "NE3", "PG4", "IV4", "NE4", "PAC", "STO", "PFL"})
            QCOMPARE(stored.value(QLatin1String(field)), QStringLiteral("0"));
        // The same worked value is written back into the caller's boxes.
        QCOMPARE(texts.value("NE1"), QStringLiteral("173,03"));
    }

    void saveChangesAnExistingArticle()
    {
        CatalogueFixture f;
        f.addArticle({{"ART", "00010"}, {"DES", "VIEJO"}, {"GRP", "G1"}});
        auto db = f.open(store::files::Articulos);
        // Typed by hand: an existing code changes that article.
        ArticleTexts texts = newArticle(QStringLiteral("00010"), QStringLiteral("NUEVO"));
        // The code already exists, so saveUnderCode changes that row rather than adding one.
        QVERIFY(!save(*db, texts).added);
        QCOMPARE(f.count(store::files::Articulos, "Articulos"), 1);
        QCOMPARE(f.article("00010").value("DES"), QStringLiteral("NUEVO"));
        // Every field is written from its box: the empty group box empties it.
        QCOMPARE(f.article("00010").value("GRP"), QString());
    }

    void notANumberIsFoundBeforeSaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("box");
        QTest::newRow("cost") << "COS" << "Costo";
        QTest::newRow("pack") << "PAC" << "Pack";
        QTest::newRow("stock") << "STO" << "Stock";
        QTest::newRow("VAT of list 2") << "IV2" << "IVA de la Lista 2";
    }
    void notANumberIsFoundBeforeSaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, box);
        ArticleTexts texts = newArticle(QStringLiteral("00010"), QStringLiteral("NUEVO"));
        texts.insert(field, QStringLiteral("DOCE"));
        // Snapshot taken so the last check can show that a failed prepare leaves every box as it
        // was.
        const ArticleTexts before = texts;
        QVERIFY_THROWS_EXCEPTION(catalogue::NumberError, catalogue::prepareForSave(texts, kToday));
        try {
            // Called a second time to inspect the error; the check just above has already failed
            // the test if nothing is thrown.
            catalogue::prepareForSave(texts, kToday);
        } catch (const catalogue::NumberError &e) {
            QCOMPARE(e.field(), field);
            QCOMPARE(e.box(), box);
        }
        QCOMPARE(texts, before);
    }

    // Two workstations start a new article at the same moment and are
    // offered the same code: the second save must not overwrite the first.
    void sameProposedCodeOnTwoWorkstations()
    {
        CatalogueFixture f;
        f.addArticle({{"ART", "00001"}, {"DES", "UNO"}});
        auto db1 = f.open(store::files::Articulos);
        auto db2 = f.open(store::files::Articulos);
        const QString code1 = proposedCode(*db1);
        const QString code2 = proposedCode(*db2);
        QCOMPARE(code1, QStringLiteral("00002"));
        QCOMPARE(code2, code1);

        ArticleTexts first = newArticle(code1, QStringLiteral("PRIMERO"));
        ArticleTexts second = newArticle(code2, QStringLiteral("SEGUNDO"));
        // Passing the proposed code lets saveUnderCode move a new article to another code when the
        // proposed one has been taken meanwhile.
        const store::SaveUnderCode a = save(*db1, first, code1);
        QVERIFY(a.added);
        QVERIFY(!a.codeTaken);
        const store::SaveUnderCode b = save(*db2, second, code2);
        QVERIFY(b.added);
        // The second save still adds, flags the clash, and moves to the next free code, 00003.
        QVERIFY(b.codeTaken);
        QCOMPARE(b.code, QStringLiteral("00003"));

        QCOMPARE(f.article("00002").value("DES"), QStringLiteral("PRIMERO"));
        QCOMPARE(f.article("00003").value("DES"), QStringLiteral("SEGUNDO"));
        // The seeded 00001 plus the two new articles; neither save overwrote the other.
        QCOMPARE(f.count(store::files::Articulos, "Articulos"), 3);
    }

    // ---- categories
    void rubroProposal_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("0001 to 0007") << QStringList{"0001", "0002", "0003", "0004", "0005", "0006", "0007"}
                                      << "0008";
        QTest::newRow("empty table") << QStringList{} << "0001";
        QTest::newRow("last is not a number") << QStringList{"0003", "ZZ"} << "0004";
    }
    void rubroProposal()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, proposed);
        CatalogueFixture f;
        for (const QString &code : codes)
            f.addRubro(code, QStringLiteral("RUBRO ") + code);
        auto db = f.open(store::files::Rubros);
        RubroBook book(*db);
        // A fresh book has both flags down; agregar raises both and returns the proposal.
        QVERIFY(!book.bandera() && !book.banNuevo());
        QCOMPARE(book.agregar(), proposed);
        QVERIFY(book.bandera() && book.banNuevo());
        // An add never saved leaves no record.
        QCOMPARE(f.count(store::files::Rubros, "Rubros"), codes.size());
    }

    void rubroAddModifyDelete()
    {
        CatalogueFixture f;
        f.addRubro("0001", "BULONES");
        auto db = f.open(store::files::Rubros);
        RubroBook book(*db);
        // With no agregar or lookup first, grabar has nothing to save, and modificar and eliminar
        // refuse.
        QCOMPARE(book.grabar("0005", "X").saved, RubroBook::Saved::NothingToSave);
        QVERIFY(!book.modificar());
        QVERIFY(!book.eliminar());

        QCOMPARE(book.agregar(), QStringLiteral("0002"));
        // A taken code is refused, and bandera stays up, so the add stays open for another try.
        QCOMPARE(book.grabar("0001", "OTRO").saved, RubroBook::Saved::CodeTaken);
        QVERIFY(book.bandera());
        QCOMPARE(book.grabar("", "OTRO").saved, RubroBook::Saved::EmptyCode);
        const auto added = book.grabar("0002", "FERRETERIA");
        QCOMPARE(added.saved, RubroBook::Saved::Added);
        // A successful add lowers both flags and clears what was looked up.
        QVERIFY(!book.bandera() && !book.banNuevo());
        QVERIFY(book.lookedUp().isEmpty());

        // lookup returns the description as an optional, and what it finds becomes the target of
        // modificar and eliminar.
        QCOMPARE(book.lookup("0002").value_or(QString()), QStringLiteral("FERRETERIA"));
        QVERIFY(book.modificar());
        QCOMPARE(book.grabar("0002", "FERRETERIA INDUSTRIAL").saved, RubroBook::Saved::Changed);
        QCOMPARE(f.rubros().value("0002"), QStringLiteral("FERRETERIA INDUSTRIAL"));

        QVERIFY(!book.lookup("0009"));
        // The failed lookup above cleared the earlier 0002 lookup, so eliminar has no target.
        QVERIFY(!book.eliminar());   // nothing looked up: nothing deleted
        QCOMPARE(f.count(store::files::Rubros, "Rubros"), 2);
        QVERIFY(book.lookup("0001"));
        QVERIFY(book.eliminar());
        QCOMPARE(f.rubros().keys(), QStringList{"0002"});
    }

    void sameProposedRubroOnTwoWorkstations()
    {
        CatalogueFixture f;
        f.addRubro("0001", "BULONES");
        auto db1 = f.open(store::files::Rubros);
        auto db2 = f.open(store::files::Rubros);
        RubroBook one(*db1), two(*db2);
        QCOMPARE(one.agregar(), QStringLiteral("0002"));
        QCOMPARE(two.agregar(), QStringLiteral("0002"));
        QCOMPARE(one.grabar("0002", "PINTURAS").saved, RubroBook::Saved::Added);
        const auto second = two.grabar("0002", "PLOMERIA");
        QCOMPARE(second.saved, RubroBook::Saved::Added);
        // Unlike the article save, which reports only a flag, the category save reports the code
        // it was offered (takenCode) and the code it actually used (code).
        QCOMPARE(second.takenCode, QStringLiteral("0002"));
        QCOMPARE(second.code, QStringLiteral("0003"));
        const auto all = f.rubros();
        QCOMPARE(all.value("0002"), QStringLiteral("PINTURAS"));
        QCOMPARE(all.value("0003"), QStringLiteral("PLOMERIA"));
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TstCatalogueRules)
#include "tst_catalogue_rules.moc"
