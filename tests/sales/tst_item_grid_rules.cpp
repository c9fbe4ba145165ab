/*
 * Table-driven checks of the pure rules behind the sales item grid: how a typed code is
 * classified, how a line total, a mark's list price, a mark key and a net price come out of
 * comma-decimal text, how line totals are summed, and which problem checkRow and checkRows report
 * for one row or a whole grid. Each `_data` slot fills rows that the slot of the same name then
 * fetches column by column, so the column names and types of each pair must agree. Nothing here
 * opens a window.
 */
#include "sales/item_grid_rules.h"

#include <QtTest>

using sales::CodeKind;
using sales::GridRow;
using sales::RowField;

// QTest columns of a custom type need the type known to the meta-type system; these three
// declarations let CodeKind, RowField and GridRow values be stored in the test data rows.
Q_DECLARE_METATYPE(sales::CodeKind)
Q_DECLARE_METATYPE(sales::RowField)
Q_DECLARE_METATYPE(sales::GridRow)

class TstItemGridRules : public QObject {
    Q_OBJECT

private slots:
    // Only the length after trimming decides the kind: five characters, digits or not, are an
    // article code, while four, six or thirteen are a bar code, and blanks alone count as empty.
    void codeKind_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<CodeKind>("kind");
        QTest::newRow("empty") << "" << CodeKind::Empty;
        QTest::newRow("blanks") << "   " << CodeKind::Empty;
        QTest::newRow("five characters") << "00012" << CodeKind::ArticleCode;
        QTest::newRow("five digits that look like a bar code") << "12345" << CodeKind::ArticleCode;
        QTest::newRow("five with blanks around") << " 00012 " << CodeKind::ArticleCode;
        QTest::newRow("thirteen digits") << "7790000000017" << CodeKind::BarCode;
        QTest::newRow("four characters") << "1234" << CodeKind::BarCode;
        QTest::newRow("six characters") << "000012" << CodeKind::BarCode;
    }
    void codeKind()
    {
        QFETCH(QString, code);
        QFETCH(CodeKind, kind);
        QCOMPARE(sales::classifyCode(code), kind);
    }

    // Quantity and price take a comma or a lone point as the decimal mark, and the total is always
    // written with a comma and two decimals. Text that does not parse, an empty price or a grouped
    // number such as 1.234,50 gives no total at all.
    void lineTotal_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("total");  // "-" for none
        QTest::newRow("2,5 x 10") << "2,5" << "10" << "25,00";
        QTest::newRow("point read as decimal") << "2.5" << "10" << "25,00";
        // 3 x 0,335 is 1,005, which rounds half up to 1,01.
        QTest::newRow("rounded half up") << "3" << "0,335" << "1,01";
        QTest::newRow("1 x 12,50") << "1" << "12,50" << "12,50";
        QTest::newRow("negative quantity") << "-1" << "12,5" << "-12,50";
        QTest::newRow("letters as quantity") << "dos" << "10" << "-";
        QTest::newRow("empty price") << "1" << "" << "-";
        QTest::newRow("thousands separator") << "1" << "1.234,50" << "-";
    }
    void lineTotal()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, total);
        const auto t = sales::lineTotal(quantity, price);
        // value_or turns an empty optional into "-", so a row expecting "-" passes only when
        // lineTotal returned nothing.
        QCOMPARE(t.value_or(QStringLiteral("-")), total);
    }

    // Marks 1 and 2 return 12,5 and 11 rewritten with two decimals. Mark 3 has no list-3 price and
    // mark 4 a zero one, and both give an empty price. Any other mark, such as X, an empty one or
    // 5, returns nothing.
    void priceForMark_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("price");  // "-" leaves the price unchanged
        QTest::newRow("1, two decimals") << "1" << "12,50";
        QTest::newRow("2, two decimals") << "2" << "11,00";
        QTest::newRow("3 without a list-3 price") << "3" << "";
        QTest::newRow("4 with a zero price") << "4" << "";
        QTest::newRow("X") << "X" << "-";
        QTest::newRow("empty") << "" << "-";
        QTest::newRow("5") << "5" << "-";
    }
    void priceForMark()
    {
        QFETCH(QString, mark);
        QFETCH(QString, price);
        // The four list prices in order: 12,5 for list 1, 11 for list 2, none for list 3 and zero
        // for list 4.
        const sales::ListPrices p{QStringLiteral("12,5"), QStringLiteral("11"), QString(), QStringLiteral("0")};
        QCOMPARE(sales::priceForMark(mark, p).value_or(QStringLiteral("-")), price);
    }

    // A digit is entered as typed, x is upper-cased and a blank becomes X, while c in either case
    // asks for the bar-code window instead of entering text.
    void markKey_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opensBarcodeWindow");
        QTest::addColumn<QString>("entered");
        QTest::newRow("digit") << "3" << false << "3";
        QTest::newRow("lower x") << "x" << false << "X";
        QTest::newRow("blank") << " " << false << "X";
        QTest::newRow("c") << "c" << true << "";
        QTest::newRow("C") << "C" << true << "";
    }
    void markKey()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opensBarcodeWindow);
        QFETCH(QString, entered);
        const auto k = sales::markKey(typed);
        QCOMPARE(k.action == sales::MarkKey::Action::OpenBarcodeWindow, opensBarcodeWindow);
        // The entered text is compared only for keys that stay in the cell; for the bar-code
        // action it is not checked.
        if (!opensBarcodeWindow)
            QCOMPARE(k.text, entered);
    }

    // The net price is the price divided by one plus the rate. 121 at 21 % gives 100 and 12,705
    // gives 10,5, both without trailing zeros, while 10 gives 8,264…, rounded to 8,26. With no
    // rate the result is empty text.
    void netPrice_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("net");
        QTest::newRow("121 at 21 %") << "121" << "21" << "100";
        QTest::newRow("ten and a half is written 10,5") << "12,705" << "21" << "10,5";
        QTest::newRow("rounded to cents") << "10" << "21" << "8,26";
        QTest::newRow("no rate") << "10" << "" << "";
    }
    void netPrice()
    {
        QFETCH(QString, price);
        QFETCH(QString, vat);
        QFETCH(QString, net);
        QCOMPARE(sales::netPriceText(price, vat), net);
    }

    // An empty slot counts as zero and text that does not parse is left out. The expected 3,00
    // holds for a grid of thirty rows of 0,10. Dropping row 4 gives 2,90, and -1,00 in place of
    // row 5's 0,10 gives 1,80.
    void sumCountsEmptyAsZeroAndAddsCentsExactly()
    {
        // Every slot of the new list starts as an empty string.
        QList<QString> totals(sales::kGridRows);
        QCOMPARE(sales::sumLineTotals(totals), QStringLiteral("0,00"));
        for (int i = 0; i < sales::kGridRows; ++i)
            totals[i] = QStringLiteral("0,10");
        QCOMPARE(sales::sumLineTotals(totals), QStringLiteral("3,00"));
        totals[4] = QStringLiteral("abc");  // left out; such a row stops the printing
        QCOMPARE(sales::sumLineTotals(totals), QStringLiteral("2,90"));
        totals[5] = QStringLiteral("-1,00");
        QCOMPARE(sales::sumLineTotals(totals), QStringLiteral("1,80"));
    }

    // checkRow reports at most one problem and the field to focus. A fully empty row is no
    // problem. An unparsed or empty quantity points at the quantity. An unparsed price, a missing
    // total or a total that no longer matches quantity times price points at the unit price. A
    // total without a code points at the code.
    void rowProblems_data()
    {
        QTest::addColumn<GridRow>("row");
        QTest::addColumn<bool>("problem");
        QTest::addColumn<RowField>("field");
        auto r = [](const char *code, const char *qty, const char *price, const char *total) {
            GridRow g;
            g.code = QString::fromLatin1(code);
            g.quantity = QString::fromLatin1(qty);
            g.unitPrice = QString::fromLatin1(price);
            g.total = QString::fromLatin1(total);
            return g;
        };
        // For rows without a problem the field column is not checked; Code only fills it.
        QTest::newRow("right") << r("00001", "2,5", "10", "25,00") << false << RowField::Code;
        QTest::newRow("empty row") << r("", "", "", "") << false << RowField::Code;
        QTest::newRow("quantity in letters") << r("00001", "dos", "10", "") << true << RowField::Quantity;
        QTest::newRow("empty quantity") << r("00001", "", "10", "") << true << RowField::Quantity;
        QTest::newRow("price in letters") << r("00001", "1", "diez", "") << true << RowField::UnitPrice;
        QTest::newRow("not totalled") << r("00001", "1", "10", "") << true << RowField::UnitPrice;
        // 3 x 10 is 30,00, so the stored 25,00 means the quantity changed without the line being
        // totalled again.
        QTest::newRow("changed without Enter") << r("00001", "3", "10", "25,00") << true << RowField::UnitPrice;
        QTest::newRow("total without code") << r("", "1", "10", "10,00") << true << RowField::Code;
    }
    void rowProblems()
    {
        QFETCH(GridRow, row);
        QFETCH(bool, problem);
        QFETCH(RowField, field);
        // Rows are indexed from zero but named from one in the message, so index 6 must be called
        // renglón 7.
        const auto p = sales::checkRow(6, row);
        QCOMPARE(p.has_value(), problem);
        if (p) {
            QCOMPARE(p->field, field);
            QCOMPARE(p->row, 6);
            QVERIFY2(p->message.contains(QStringLiteral("renglón 7")), qPrintable(p->message));
        }
    }

    // Quantities and prices the fiscal printer cannot take (thousandths in
    // eight digits, cents in seven, no sign) stop the row; the message names
    // the row and what is wrong. "" as problem: the row is right.
    void impossibleAmounts_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<RowField>("field");
        QTest::addColumn<QString>("problem");
        const RowField q = RowField::Quantity;
        const RowField p = RowField::UnitPrice;
        QTest::newRow("one") << "1" << "12,50" << q << "";
        QTest::newRow("zero quantity") << "0" << "12,50" << q << "es cero";
        QTest::newRow("zero quantity with decimals") << "0,000" << "12,50" << q << "es cero";
        // -0 has to be reported as zero, not as negative.
        QTest::newRow("minus zero") << "-0" << "12,50" << q << "es cero";
        QTest::newRow("negative quantity") << "-3" << "12,50" << q << "es negativa";
        QTest::newRow("smallest quantity") << "0,001" << "12,50" << q << "";
        // Trailing zeros do not count as decimals: 2,5000 has one decimal and 10,000 none.
        QTest::newRow("trailing zeros are not decimals") << "2,5000" << "10,000" << q << "";
        QTest::newRow("quantity in ten-thousandths") << "0,0004" << "12,50" << q << "más de tres decimales";
        QTest::newRow("quantity of four decimals") << "1,2345" << "10" << q << "más de tres decimales";
        QTest::newRow("largest quantity") << "99999,999" << "1" << q << "";
        QTest::newRow("quantity of six whole digits") << "100000" << "1" << q << "mayor que 99999,999";
        // Decimals are checked before the upper bound, so 99999,9991 is reported for its fourth
        // decimal, not as too large.
        QTest::newRow("quantity a hair too large") << "99999,9991" << "1" << q << "más de tres decimales";
        QTest::newRow("fourteen nines") << "99999999999999" << "12,50" << q << "mayor que 99999,999";
        QTest::newRow("zero price") << "1" << "0" << p << "es cero";
        QTest::newRow("negative price") << "1" << "-12,50" << p << "es negativo";
        QTest::newRow("price in tenths of a cent") << "1" << "12,345" << p << "más de dos decimales";
        QTest::newRow("smallest price") << "1" << "0,01" << p << "";
        QTest::newRow("largest price") << "1" << "99999,99" << p << "";
        QTest::newRow("price of six whole digits") << "1" << "100000" << p << "mayor que 99999,99";
        // The quantity is checked before the price, so a row with both wrong names only the
        // quantity.
        QTest::newRow("both wrong: the quantity first") << "-1" << "0" << q << "es negativa";
        QTest::newRow("largest of both") << "99999,999" << "99999,99" << q << "";
    }
    void impossibleAmounts()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(RowField, field);
        QFETCH(QString, problem);
        GridRow row;
        row.code = QStringLiteral("00001");
        row.quantity = quantity;
        row.unitPrice = price;
        // The total is computed as lineTotal does, so checkRow sees a totalled row and any problem
        // comes from the amounts themselves. When lineTotal gives nothing, the total is left
        // empty.
        row.total = sales::lineTotal(quantity, price).value_or(QString());
        const auto p = sales::checkRow(11, row);
        if (problem.isEmpty()) {
            QVERIFY2(!p, p ? qPrintable(p->message) : "");
            return;
        }
        QVERIFY(p);
        QCOMPARE(p->row, 11);
        QCOMPARE(p->field, field);
        // The trailing blank after renglón 12 keeps the check from matching a message about row
        // 120 or 121.
        QVERIFY2(p->message.contains(QStringLiteral("renglón 12 ")) && p->message.contains(problem),
                 qPrintable(p->message));
    }

    // An all-empty grid is a problem for checkRows even though each empty row passes checkRow. One
    // totalled row anywhere, here the third, is enough to clear it.
    void emptyGridIsAProblem()
    {
        QList<GridRow> rows(sales::kGridRows);
        QVERIFY(sales::checkRows(rows).has_value());
        rows[2].code = QStringLiteral("00001");
        rows[2].quantity = QStringLiteral("1");
        rows[2].unitPrice = QStringLiteral("10");
        rows[2].total = QStringLiteral("10,00");
        QVERIFY(!sales::checkRows(rows).has_value());
    }
};

// QTEST_GUILESS_MAIN builds a core application only, as these tests use no widgets.
QTEST_GUILESS_MAIN(TstItemGridRules)
#include "tst_item_grid_rules.moc"
