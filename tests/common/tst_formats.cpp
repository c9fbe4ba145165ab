/*
 * Table tests for the fmt helpers, which turn numbers and dates into the text the windows show and
 * read them back. They cover formatNumber with a pattern, plainNumber, amountText for stored
 * amounts, parseNumber, parseNumberOrZero, parseDate and formatDate. Every number is written with
 * a comma as the decimal separator.
 */
#include "common/formats.h"

#include <QtTest>

class TestFormats : public QObject {
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void plain_data();
    void plain();
    void amount_data();
    void amount();
    void parse_data();
    void parse();
    void dates_data();
    void dates();
};

void TestFormats::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // Half away from zero on the decimal value, not on the binary double.
    QTest::newRow("1.125") << 1.125 << "0.00" << "1,13";
    QTest::newRow("2.675") << 2.675 << "0.00" << "2,68";
    QTest::newRow("1.005") << 1.005 << "0.00" << "1,01";
    QTest::newRow("negative half") << -2.675 << "0.00" << "-2,68";
    QTest::newRow("price formation noise") << 143.0 * 1.21 << "0.00" << "173,03";
    // 0.1 + 0.2 is 0.30000000000000004 as a double, yet it must print as 0,30.
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.00" << "0,30";
    // Rounding 9.995 carries into the integer part, giving 10,00.
    QTest::newRow("carry") << 9.995 << "0.00" << "10,00";
    QTest::newRow("zero") << 0.0 << "0.00" << "0,00";
    // A value that rounds to zero prints without a minus sign.
    QTest::newRow("tiny negative is zero") << -0.001 << "0.00" << "0,00";
    QTest::newRow("#0.00") << 100.0 << "#0.00" << "100,00";
    QTest::newRow("#0.00 small") << 0.5 << "#0.00" << "0,50";
    // A pattern of zeros pads whole numbers on the left; a value wider than the pattern keeps all
    // its digits.
    QTest::newRow("number") << 123.0 << "000000" << "000123";
    QTest::newRow("code") << 41.0 << "0000" << "0041";
    QTest::newRow("article") << 7.0 << "00000" << "00007";
    QTest::newRow("wider than pattern") << 123456.0 << "0000" << "123456";
    // Quantities, prices and VAT rates scaled by 1000 or 100 into whole numbers print zero-padded
    // to the pattern's width.
    QTest::newRow("quantity x1000") << 2.5 * 1000 << "00000000" << "00002500";
    QTest::newRow("price x100") << 12.5 * 100 << "0000000" << "0001250";
    QTest::newRow("vat x100") << 10.5 * 100 << "0000" << "1050";
    // With pattern 0, 2.5 rounds half away from zero to 3.
    QTest::newRow("whole half") << 2.5 << "0" << "3";
    QTest::newRow("large") << 12345678.905 << "0.00" << "12345678,91";
}

void TestFormats::format()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(fmt::formatNumber(value, pattern), expected);
}

void TestFormats::plain_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("10.5") << 10.5 << "10,5";
    QTest::newRow("173.03") << 173.03 << "173,03";
    // A whole value prints without a comma or zeros after it, and float noise is hidden: 0.1 + 0.2
    // prints 0,3.
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("negative") << -0.25 << "-0,25";
    QTest::newRow("sum noise") << 0.1 + 0.2 << "0,3";
    QTest::newRow("zero") << 0.0 << "0";
}

void TestFormats::plain()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(fmt::plainNumber(value), expected);
}

// Amounts read back from the store, as the windows show them.
void TestFormats::amount_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one decimal") << "6522,6" << "6522,60";
    QTest::newRow("whole") << "121" << "121,00";
    QTest::newRow("negative") << "-0,5" << "-0,50";
    // Empty text stays empty, and text that is not a number passes through unchanged; numbers get
    // two decimals.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not a number") << "A CONVENIR" << "A CONVENIR";
}

void TestFormats::amount()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(fmt::amountText(stored), shown);
}

void TestFormats::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "10,5" << true << 10.5;
    QTest::newRow("point") << "10.5" << true << 10.5;
    QTest::newRow("blanks") << " 7 " << true << 7.0;
    QTest::newRow("negative") << "-10" << true << -10.0;
    // Either separator is accepted as the decimal mark, and a missing integer or fraction part
    // counts as zero.
    QTest::newRow("leading comma") << ",5" << true << 0.5;
    QTest::newRow("trailing comma") << "5," << true << 5.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("mixed") << "12a" << false << 0.0;
    // More than one separator, including a thousands mark, makes the text invalid.
    QTest::newRow("two separators") << "1,234,5" << false << 0.0;
    QTest::newRow("thousands") << "1.234,50" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
}

void TestFormats::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const auto n = fmt::parseNumber(text);
    QCOMPARE(n.has_value(), ok);
    if (ok)
        QCOMPARE(*n, value);
    // Runs for every row: an empty string gives 0 from parseNumberOrZero instead of no value.
    QCOMPARE(fmt::parseNumberOrZero(QString()).value(), 0.0);
}

void TestFormats::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("plain") << "09/12/2026" << QDate(2026, 12, 9);
    QTest::newRow("short parts") << "9/1/2026" << QDate(2026, 1, 9);
    // The two-digit year 27 is read as 2027.
    QTest::newRow("two-digit year") << "31/01/27" << QDate(2027, 1, 31);
    QTest::newRow("dashes") << "01-02-2026" << QDate(2026, 2, 1);
    // 31 February is not a date, so no value is returned.
    QTest::newRow("not a day") << "31/02/2026" << QDate();
    QTest::newRow("text") << "ayer" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestFormats::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const auto d = fmt::parseDate(text);
    QCOMPARE(d.value_or(QDate()), expected);
    if (expected.isValid()) {
        // Each valid date round-trips through formatDate, whose text is 10 characters long even
        // for 9/1/2026.
        QCOMPARE(fmt::parseDate(fmt::formatDate(expected)).value(), expected);
        QCOMPARE(fmt::formatDate(expected).size(), 10);
    }
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
