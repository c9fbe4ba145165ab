/*
 * Table tests for the cuit module. check classifies a typed number and reports the check digit it
 * expects. warning is empty exactly for valid or unchecked input. confirmSave asks a yes/no
 * question through the captured message service only when the check fails.
 */
#include "common/cuit.h"
#include "fake_messages.h"

#include <QtTest>

using Kind = cuit::Verdict::Kind;

class TestCuit : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void saveAsksOnlyAboutAWrongDigit_data();
    void saveAsksOnlyAboutAWrongDigit();
};

void TestCuit::numbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Kind>("kind");
    // expected is -1 where no digit is reported; numbers() compares it only for checked kinds.
    QTest::addColumn<int>("expected");
    // Numbers of real shape: companies (30, 33), men (20), women (27), the
    // 23 prefix that takes the place of a check digit of 10.
    QTest::newRow("company") << "30-50001091-2" << Kind::Valid << 2;
    QTest::newRow("company 33") << "33-69345023-9" << Kind::Valid << 9;
    QTest::newRow("man") << "20-17345678-7" << Kind::Valid << 7;
    QTest::newRow("woman") << "27-22987654-1" << Kind::Valid << 1;
    QTest::newRow("prefix 23") << "23-00000001-9" << Kind::Valid << 9;
    QTest::newRow("remainder 0") << "20-00000006-0" << Kind::Valid << 0;
    // Dashes and blanks are ignored, so these rows read as the same eleven digits as the company
    // row.
    QTest::newRow("without dashes") << "30500010912" << Kind::Valid << 2;
    QTest::newRow("with blanks") << " 30 50001091 2 " << Kind::Valid << 2;
    QTest::newRow("last digit off") << "20-17345678-4" << Kind::WrongDigit << 7;
    QTest::newRow("company off") << "30-50001091-3" << Kind::WrongDigit << 2;
    // Swapping two digits changes the digit expected to 8, so the 9 typed is reported wrong.
    QTest::newRow("two digits swapped") << "33-69345032-9" << Kind::WrongDigit << 8;
    QTest::newRow("should be 0") << "20-00000006-1" << Kind::WrongDigit << 0;
    // The number is checked, but no check digit fits it.
    QTest::newRow("no digit fits") << "20-99999999-9" << Kind::NoValidDigit << -1;
    QTest::newRow("empty") << "" << Kind::NotChecked << -1;
    // Input that is not eleven digits once dashes and blanks are dropped is not checked; dots and
    // letters stay and so also stop the check.
    QTest::newRow("DNI") << "17345678" << Kind::NotChecked << -1;
    QTest::newRow("DNI with dots") << "17.345.678" << Kind::NotChecked << -1;
    QTest::newRow("ten digits") << "20-1734567-8" << Kind::NotChecked << -1;
    QTest::newRow("twelve digits") << "20-173456781-7" << Kind::NotChecked << -1;
    QTest::newRow("letter") << "20-1734567A-7" << Kind::NotChecked << -1;
    QTest::newRow("dots in a CUIT") << "20.17345678.4" << Kind::NotChecked << -1;
}

void TestCuit::numbers()
{
    QFETCH(QString, typed);
    QFETCH(Kind, kind);
    QFETCH(int, expected);
    const cuit::Verdict verdict = cuit::check(typed);
    QCOMPARE(verdict.kind, kind);
    if (kind != Kind::NotChecked)
        QCOMPARE(verdict.expected, expected);
    // A warning text exists exactly for WrongDigit and NoValidDigit.
    QCOMPARE(cuit::warning(typed).isEmpty(), kind == Kind::Valid || kind == Kind::NotChecked);
}

void TestCuit::saveAsksOnlyAboutAWrongDigit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("named");
    QTest::newRow("valid") << "30-50001091-2" << false << "";
    QTest::newRow("DNI") << "17345678" << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("wrong digit") << "20-17345678-4" << true << "debería ser 7";
    QTest::newRow("no digit fits") << "20-99999999-9" << true << "ningún dígito verificador";
}

// A question is asked only for a number that fails, and says what is
// wrong; No (the default) stops the save, Yes lets it go on.
void TestCuit::saveAsksOnlyAboutAWrongDigit()
{
    QFETCH(QString, typed);
    QFETCH(bool, asked);
    QFETCH(QString, named);
    // Captures messages for this row; with no answers scripted, the question gets the default No.
    MessagesGuard messages;
    // With no question the save goes ahead; a question answered by default stops it.
    QVERIFY(cuit::confirmSave(typed) == !asked);
    QCOMPARE(messages->shown.size(), asked ? 1 : 0);
    if (!asked)
        return;
    const services::Message &question = messages->shown[0];
    QVERIFY(question.yesNo);
    QCOMPARE(question.icon, services::Icon::Exclamation);
    QVERIFY2(question.text.contains(named), qPrintable(question.text));
    QVERIFY(question.text.contains(typed));
    // After scripting Yes, asking again lets the same number be saved.
    messages->answers = {services::Answer::Yes};
    QVERIFY(cuit::confirmSave(typed));
}

QTEST_GUILESS_MAIN(TestCuit)
#include "tst_cuit.moc"
