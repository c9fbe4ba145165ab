/*
 * Drives the customer window through its widgets, found by object name, and checks both what it
 * shows and what it stores. init gives every test a new temporary database folder made current, a
 * fixed today, a MessagesGuard whose fake lists the messages shown and gives queued answers, three
 * stored customers and a shown window; cleanup undoes these in reverse order. The tests cover
 * lookup, upper-casing, the numbering of new codes, what saving and deleting write or keep,
 * browsing that wraps, the VAT list and how Enter and the arrow keys move focus. storeCustomer and
 * storedField write and read CLIENTES directly, without the window.
 */
#include "accounts/clientes_window.h"
#include "accounts/customers.h"
#include "common/formats.h"
#include "common/services.h"
#include "fake_messages.h"
#include "test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using accounts::Clientes;

namespace {

// Fields in storeCustomer's order: code, name, tax number, VAT category, state, balance and last
// payment.
struct Stored {
    QString code, name, cuit, vat, estado, saldo, ultPago;
};

void storeCustomer(const store::DatabaseFolder &folder, const Stored &c)
{
    auto db = folder.open(store::files::Clientes);
    store::TableView v(*db, QStringLiteral("CLIENTES"));
    v.addNew();
    v.setValue(QStringLiteral("COD_CLIENT"), c.code);
    v.setValue(QStringLiteral("RAZON_SOC"), c.name);
    v.setValue(QStringLiteral("CUIT"), c.cuit);
    v.setValue(QStringLiteral("TIPO_IVA"), c.vat);
    v.setValue(QStringLiteral("ESTADO"), c.estado);
    // An empty balance is not written at all, so the record keeps the balance a new record has;
    // customer 0002 is stored this way.
    if (!c.saldo.isEmpty())
        v.setValue(QStringLiteral("SALDO"), c.saldo);
    v.setValue(QStringLiteral("ULT_PAGO"), c.ultPago);
    v.update();
}

QString storedField(const store::DatabaseFolder &folder, const QString &code, const QString &field)
{
    auto db = folder.open(store::files::Clientes);
    store::TableView v(*db, QStringLiteral("CLIENTES"));
    v.setIndex(QStringLiteral("COD_CLIENT"));
    return v.seek(code) ? v.value(field) : QStringLiteral("<none>");
}

} // namespace

class TestClientesWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lookupShowsTheCustomer();
    void lookupIsExactAndMissClearsTheWindow();
    void typingIsUpperCased();
    void newCodesFollowTheLast_data();
    void newCodesFollowTheLast();
    void saveNeverWritesTheBalance();
    void saveKeepsStateWhenNoOptionIsChosen();
    void handTypedVatIsStoredAsTyped();
    void secondWorkstationDoesNotOverwriteTheFirst();
    void deleteAsksAndDeletes();
    void deleteOfUnknownCodeAsksNothing();
    void browsingWrapsWithItsMessages();
    void vatListIsFilledOnce();
    void enterAndArrowsFollowTheRing();
    void opensWithAnEmptyVatBox();
    void vatTypedOnAFreshWindowIsUpperCased();
    void wrongTaxNumberAsksBeforeSaving();

private:
    // The window's text boxes are named Text1 to Text11; box(n) is null for a name the window
    // lacks.
    QLineEdit *box(int n) const { return m_window->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(n)); }
    QPushButton *button(const char *name) const
    {
        return m_window->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Focus first, then the code, then Return, which is the key that makes the window look the
    // code up.
    void lookUp(const QString &code)
    {
        box(1)->setFocus();
        box(1)->setText(code);
        QTest::keyClick(box(1), Qt::Key_Return);
    }

    std::unique_ptr<TempDatabaseFolder> m_folder;
    std::unique_ptr<MessagesGuard> m_messages;
    std::unique_ptr<Clientes> m_window;
};

void TestClientesWindow::init()
{
    m_folder = std::make_unique<TempDatabaseFolder>();
    // The folder and today are set before the window is built, so it reads this folder and shows
    // this date in Text17.
    store::DatabaseFolder::setCurrent(m_folder->path);
    services::setToday(QDate(2026, 12, 11));
    m_messages = std::make_unique<MessagesGuard>();
    // Three customers with codes 0001, 0002 and 0040; 0040 is the highest, so new codes start at
    // 0041.
    storeCustomer(m_folder->folder(), {"0001", "GOMEZ JUAN", "20-17345678-7", "MONOTRIBUTO", "HABILITADA", "150,5", "01/12/2026"});
    storeCustomer(m_folder->folder(), {"0002", "PEREZ ANA", "", "RESP. INSCRIPTO", "SUSPENDIDA", "", ""});
    storeCustomer(m_folder->folder(), {"0040", "ZAPATA LUIS", "27-22987654-1", "CONS. FINAL", "", "-20", ""});
    m_window = std::make_unique<Clientes>();
    m_window->show();
    // The window is made active so the checks on QApplication::focusWidget see its focus.
    QApplication::setActiveWindow(m_window.get());
}

void TestClientesWindow::cleanup()
{
    // The window goes first, before the guard and the folder it uses, and the current folder is
    // cleared before the temporary one is removed.
    m_window.reset();
    m_messages.reset();
    services::setToday(QDate());
    store::DatabaseFolder::setCurrent(QString());
    m_folder.reset();
}

void TestClientesWindow::lookupShowsTheCustomer()
{
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("Text17"))->text(), QStringLiteral("11/12/2026"));
    lookUp(QStringLiteral("0001"));
    QCOMPARE(box(2)->text(), QStringLiteral("GOMEZ JUAN"));
    QCOMPARE(box(3)->text(), QStringLiteral("20-17345678-7"));
    QCOMPARE(m_window->findChild<QComboBox *>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("MONOTRIBUTO"));
    // A stored balance of 150,5 shows with two decimals.
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("Label13"))->text(), QStringLiteral("150,50"));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("Label15"))->text(), QStringLiteral("01/12/2026"));
    QVERIFY(m_window->findChild<QRadioButton *>(QStringLiteral("Option1"))->isChecked());
    QCOMPARE(QApplication::focusWidget(), box(2));
    QCOMPARE(box(2)->selectedText(), QStringLiteral("GOMEZ JUAN"));

    // A customer without CUIT or last payment, right after one with them.
    lookUp(QStringLiteral("0002"));
    QCOMPARE(box(3)->text(), QString());
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("Label15"))->text(), QString());
    // Customer 0002 has no stored balance, and the window shows 0,00 for it.
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("Label13"))->text(), QStringLiteral("0,00"));  // new customer's balance
    QVERIFY(m_window->findChild<QRadioButton *>(QStringLiteral("Option2"))->isChecked());
    QVERIFY(m_messages->fake->shown.isEmpty());
}

void TestClientesWindow::lookupIsExactAndMissClearsTheWindow()
{
    lookUp(QStringLiteral("0001"));
    // A miss shows one information message titled Error and clears every box.
    lookUp(QStringLiteral("1"));  // no zeros are put in front
    QCOMPARE(m_messages->fake->shown.size(), 1);
    QCOMPARE(m_messages->fake->shown[0].title, QStringLiteral("Error"));
    QCOMPARE(m_messages->fake->shown[0].text, QStringLiteral("Cliente no encontrado en la Base de Datos"));
    QCOMPARE(m_messages->fake->shown[0].icon, services::Icon::Information);
    for (int i = 1; i <= 11; ++i)
        QCOMPARE(box(i)->text(), QString());
    // After a miss the balance label reads "0", not "0,00".
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("Label13"))->text(), QStringLiteral("0"));

    // Enter on an empty code, and Grabar with an empty code, do nothing.
    QTest::keyClick(box(1), Qt::Key_Return);
    // The message count stays at 1: neither an empty lookup nor saving an empty code shows
    // anything.
    button("cmdGrabar")->click();
    QCOMPARE(m_messages->fake->shown.size(), 1);
}

void TestClientesWindow::typingIsUpperCased()
{
    box(1)->setFocus();
    QTest::keyClicks(box(1), QStringLiteral("ab"));
    QCOMPARE(box(1)->text(), QStringLiteral("AB"));
    box(9)->setFocus();
    QTest::keyClicks(box(9), QStringLiteral("ventas@correo.com"));
    QCOMPARE(box(9)->text(), QStringLiteral("VENTAS@CORREO.COM"));
}

void TestClientesWindow::newCodesFollowTheLast_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("expected");
    // Codes stored before Agregar is pressed, with "-" meaning every customer is deleted first;
    // with "ZZZ" added after 0040 the proposal is still 0041, so a code that is not a number is
    // passed over.
    QTest::newRow("after 0040") << QStringList{} << "0041";
    QTest::newRow("empty table") << QStringList{"-"} << "0001";
    QTest::newRow("last not a number") << QStringList{"ZZZ"} << "0041";
}

void TestClientesWindow::newCodesFollowTheLast()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, expected);
    // The "-" row empties the table so the proposal starts from 0001.
    if (codes == QStringList{"-"}) {
        auto db = m_folder->open(store::files::Clientes);
        store::TableView v(*db, QStringLiteral("CLIENTES"));
        for (v.moveFirst(); !v.eof(); v.moveNext())
            v.deleteCurrent();
    } else {
        for (const QString &c : codes)
            storeCustomer(m_folder->folder(), {c, "X", "", "", "", "", ""});
    }
    button("cmdAgregar")->click();
    QCOMPARE(box(1)->text(), expected);
    QVERIFY(m_window->findChild<QRadioButton *>(QStringLiteral("Option1"))->isChecked());
    box(2)->setText(QStringLiteral("NUEVO CLIENTE"));
    button("cmdGrabar")->click();
    QCOMPARE(m_messages->fake->shown.last().title, QStringLiteral("Guardar"));
    QCOMPARE(m_messages->fake->shown.last().text, QStringLiteral("Cliente Guardado, Precione Aceptar para Continuar"));
    // A customer added with Agregar is saved as HABILITADA with a balance of 0.
    QCOMPARE(storedField(m_folder->folder(), expected, QStringLiteral("ESTADO")), QStringLiteral("HABILITADA"));
    QCOMPARE(storedField(m_folder->folder(), expected, QStringLiteral("SALDO")), QStringLiteral("0"));
    // The next proposal counts the customer just saved.
    button("cmdAgregar")->click();
    // Example: after saving 0041 the next proposal is 41 + 1 written as "0000", that is 0042.
    QCOMPARE(box(1)->text(), fmt::formatNumber(expected.toInt() + 1, QStringLiteral("0000")));
}

void TestClientesWindow::saveNeverWritesTheBalance()
{
    lookUp(QStringLiteral("0001"));
    // Meanwhile a delivery note raises the balance on another workstation.
    {
        // The balance changes behind the window after it has shown the customer.
        auto db = m_folder->open(store::files::Clientes);
        store::TableView v(*db, QStringLiteral("CLIENTES"));
        v.setIndex(QStringLiteral("COD_CLIENT"));
        QVERIFY(v.seek(QStringLiteral("0001")));
        v.edit();
        v.setValue(QStringLiteral("SALDO"), QStringLiteral("400"));
        v.update();
    }
    box(2)->setText(QStringLiteral("GOMEZ JUAN CARLOS"));
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("RAZON_SOC")),
             QStringLiteral("GOMEZ JUAN CARLOS"));
    // Saving writes the new name but keeps the balance and last payment stored elsewhere, not the
    // values the window showed.
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("SALDO")), QStringLiteral("400"));
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("ULT_PAGO")), QStringLiteral("01/12/2026"));
    QCOMPARE(box(2)->text(), QStringLiteral("GOMEZ JUAN CARLOS"));  // the window keeps its contents
}

void TestClientesWindow::saveKeepsStateWhenNoOptionIsChosen()
{
    lookUp(QStringLiteral("0002"));
    auto *option2 = m_window->findChild<QRadioButton *>(QStringLiteral("Option2"));
    QVERIFY(option2->isChecked());
    // Clear both options as Blanquear does, keeping the boxes.
    const QString name = box(2)->text();
    // Blanquear clears both options; the code and name are put back so the save targets 0002 with
    // no state chosen.
    m_window->Blanquear();
    box(1)->setText(QStringLiteral("0002"));
    box(2)->setText(name);
    button("cmdGrabar")->click();
    // An existing customer saved with no option keeps its stored state.
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0002"), QStringLiteral("ESTADO")), QStringLiteral("SUSPENDIDA"));

    // A new customer saved with neither option has no state.
    box(1)->setText(QStringLiteral("0100"));
    button("cmdGrabar")->click();
    // A new code saved with no option is stored with an empty state, and looking it up leaves both
    // options unchecked.
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0100"), QStringLiteral("ESTADO")), QString());
    lookUp(QStringLiteral("0100"));
    QVERIFY(!m_window->findChild<QRadioButton *>(QStringLiteral("Option1"))->isChecked());
    QVERIFY(!option2->isChecked());
}

void TestClientesWindow::handTypedVatIsStoredAsTyped()
{
    lookUp(QStringLiteral("0001"));
    auto *combo = m_window->findChild<QComboBox *>(QStringLiteral("Combo1"));
    combo->lineEdit()->setFocus();
    // Selecting everything first makes the typed text replace the category shown.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("no categorizado"));
    QCOMPARE(combo->currentText(), QStringLiteral("NO CATEGORIZADO"));
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("TIPO_IVA")), QStringLiteral("NO CATEGORIZADO"));
    lookUp(QStringLiteral("0001"));
    QCOMPARE(combo->currentText(), QStringLiteral("NO CATEGORIZADO"));
    // The list still has 5 items: a hand-typed category is stored but not added to the list.
    QCOMPARE(combo->count(), 5);
}

void TestClientesWindow::secondWorkstationDoesNotOverwriteTheFirst()
{
    // Both workstations press Agregar before either saves.
    auto other = std::make_unique<Clientes>();
    // A second window on the same folder stands for another workstation pressing Agregar at the
    // same time.
    button("cmdAgregar")->click();
    other->findChild<QPushButton *>(QStringLiteral("cmdAgregar"))->click();
    // Both windows propose 0041, since neither has saved yet.
    QCOMPARE(other->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("0041"));
    other->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("PRIMERO"));
    other->findChild<QPushButton *>(QStringLiteral("cmdGrabar"))->click();

    box(2)->setText(QStringLiteral("SEGUNDO"));
    button("cmdGrabar")->click();
    // The later save finds 0041 taken and stores under 0042, shows the new code, and the message
    // before the last one names it.
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0041"), QStringLiteral("RAZON_SOC")), QStringLiteral("PRIMERO"));
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0042"), QStringLiteral("RAZON_SOC")), QStringLiteral("SEGUNDO"));
    QCOMPARE(box(1)->text(), QStringLiteral("0042"));
    QVERIFY(m_messages->fake->shown.size() >= 3);
    QVERIFY(m_messages->fake->shown[m_messages->fake->shown.size() - 2].text.contains(QStringLiteral("0042")));

    // Saving again now changes the customer just added, under its new code.
    box(2)->setText(QStringLiteral("SEGUNDO CAMBIADO"));
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0042"), QStringLiteral("RAZON_SOC")),
             QStringLiteral("SEGUNDO CAMBIADO"));
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0041"), QStringLiteral("RAZON_SOC")), QStringLiteral("PRIMERO"));
}

void TestClientesWindow::deleteAsksAndDeletes()
{
    box(1)->setText(QStringLiteral("0002"));
    // The queued answer is used by the delete confirmation.
    m_messages->fake->answers = {services::Answer::No};
    button("cmdBorrar")->click();
    QCOMPARE(m_messages->fake->shown.last().title, QStringLiteral("Eliminar Cliente --> 0002"));
    QCOMPARE(m_messages->fake->shown.last().text, QStringLiteral("¿Confirme la Eliminación del Cliente? --> PEREZ ANA"));
    QCOMPARE(m_messages->fake->shown.last().icon, services::Icon::Critical);
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0002"), QStringLiteral("RAZON_SOC")), QStringLiteral("PEREZ ANA"));
    // The question shows the stored name of the code, and No leaves the record in place.
    QCOMPARE(box(1)->text(), QString());  // cleared whichever the answer

    box(1)->setText(QStringLiteral("0002"));
    m_messages->fake->answers = {services::Answer::Yes};
    button("cmdBorrar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0002"), QStringLiteral("RAZON_SOC")), QStringLiteral("<none>"));

    // The list is emptied so the count below covers only the next click.
    m_messages->fake->shown.clear();
    button("cmdBorrar")->click();  // empty code
    QCOMPARE(m_messages->fake->shown.size(), 1);
    QCOMPARE(m_messages->fake->shown[0].text, QStringLiteral("Debe poner el Codigo del Cliente a Borrar"));
    QCOMPARE(m_messages->fake->shown[0].icon, services::Icon::Critical);
}

void TestClientesWindow::deleteOfUnknownCodeAsksNothing()
{
    box(1)->setText(QStringLiteral("9999"));
    m_messages->fake->answers = {services::Answer::Yes};
    button("cmdBorrar")->click();
    QCOMPARE(m_messages->fake->shown.size(), 1);
    QCOMPARE(m_messages->fake->shown[0].text, QStringLiteral("Cliente no encontrado en la Base de Datos"));
    QCOMPARE(box(1)->text(), QString());
    auto db = m_folder->open(store::files::Clientes);
    // Nothing is deleted: the table still holds its three customers.
    QCOMPARE(store::TableView(*db, QStringLiteral("CLIENTES")).recordCount(), 3LL);
}

void TestClientesWindow::browsingWrapsWithItsMessages()
{
    auto *previous = button("Command1");
    auto *next = button("Command2");
    // Going back from the first customer wraps to the last one, and going forward from the last
    // wraps to the first, each after its own message.
    previous->click();  // the ordered view starts on the first customer
    QCOMPARE(m_messages->fake->shown.last().text, QStringLiteral("Cominezo del Archivo, Aceptar para ir al Ultimo Registro"));
    QCOMPARE(m_messages->fake->shown.last().title, QStringLiteral("Mensaje"));
    QCOMPARE(box(1)->text(), QStringLiteral("0040"));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("Label13"))->text(), QStringLiteral("-20,00"));
    next->click();
    QCOMPARE(m_messages->fake->shown.last().text, QStringLiteral("Fin del Archivo, Aceptar para ir al Primer Registro"));
    QCOMPARE(box(1)->text(), QStringLiteral("0001"));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("Label13"))->text(), QStringLiteral("150,50"));
    // Moving between customers inside the table shows no message.
    const int messages = int(m_messages->fake->shown.size());
    next->click();
    QCOMPARE(box(1)->text(), QStringLiteral("0002"));
    QCOMPARE(box(3)->text(), QString());  // nothing kept from the customer shown before
    QCOMPARE(m_messages->fake->shown.size(), messages);
}

void TestClientesWindow::vatListIsFilledOnce()
{
    auto *combo = m_window->findChild<QComboBox *>(QStringLiteral("Combo1"));
    // Three lookups and moves later the list holds exactly vatCategories(), with nothing added
    // twice.
    for (int i = 0; i < 3; ++i) {
        lookUp(QStringLiteral("0001"));
        button("Command2")->click();
    }
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, accounts::vatCategories());
}

void TestClientesWindow::enterAndArrowsFollowTheRing()
{
    box(1)->setFocus();
    // Up from the first box wraps to the last, and Down from the last wraps to the first.
    QTest::keyClick(box(1), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), box(11));
    QTest::keyClick(box(11), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), box(1));
    box(3)->setFocus();
    // Return from the tax-number box goes to the VAT combo, and Return there goes on to box 4.
    QTest::keyClick(box(3), Qt::Key_Return);
    auto *combo = m_window->findChild<QComboBox *>(QStringLiteral("Combo1"));
    QVERIFY(combo->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), box(4));
    box(11)->setFocus();
    // Return does not wrap from the last box, unlike the arrow keys.
    QTest::keyClick(box(11), Qt::Key_Return);  // the end of the ring: nothing
    QCOMPARE(QApplication::focusWidget(), box(11));
}

void TestClientesWindow::opensWithAnEmptyVatBox()
{
    auto *combo = m_window->findChild<QComboBox *>(QStringLiteral("Combo1"));
    QCOMPARE(combo->currentText(), QString());
    QCOMPARE(combo->count(), 5);
}

void TestClientesWindow::vatTypedOnAFreshWindowIsUpperCased()
{
    // Agregar proposes 0041, the code the typed category is then saved under.
    button("cmdAgregar")->click();
    auto *combo = m_window->findChild<QComboBox *>(QStringLiteral("Combo1"));
    combo->lineEdit()->setFocus();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("mi categoria"));
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0041"), QStringLiteral("TIPO_IVA")),
             QStringLiteral("MI CATEGORIA"));
}

// A tax number whose check digit is wrong is saved only after a Yes; the
// question names the digit it should have.
void TestClientesWindow::wrongTaxNumberAsksBeforeSaving()
{
    lookUp(QStringLiteral("0001"));
    // A tax number differing only in its check digit from the one stored.
    box(3)->setText(QStringLiteral("20-17345678-4"));
    m_messages->fake->shown.clear();
    // No leaves the stored tax number unchanged and shows only the question.
    m_messages->fake->answers = {services::Answer::No};
    button("cmdGrabar")->click();
    QCOMPARE(m_messages->fake->shown.size(), 1);
    QVERIFY(m_messages->fake->shown[0].text.contains(QStringLiteral("debería ser 7")));
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("CUIT")),
             QStringLiteral("20-17345678-7"));

    // Yes saves the number exactly as typed.
    m_messages->fake->answers = {services::Answer::Yes};
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("CUIT")),
             QStringLiteral("20-17345678-4"));

    // A DNI of eight digits is not checked.
    box(3)->setText(QStringLiteral("17345678"));
    m_messages->fake->shown.clear();
    // Only the Guardar message is shown, no question.
    button("cmdGrabar")->click();
    QCOMPARE(m_messages->fake->shown.size(), 1);
    QCOMPARE(m_messages->fake->shown[0].title, QStringLiteral("Guardar"));
}

// QTEST_MAIN builds the application the widgets need, and the moc include is required because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestClientesWindow)
#include "tst_clientes_window.moc"
