/*
 * Tests the customer pickers: the list opened from the customer window and the pickers that fill a
 * caller form's code field. init stores five customers in a temporary folder and makes that folder
 * current. It also shows a customer window and swaps in a window opener that records each
 * requested position and hands out that window for "Clientes". Each test opens a picker, drives it
 * with key clicks and checks the picker and the windows or fields it fills. cleanup closes any
 * modal picker still open, restores the previous opener and tears down in reverse order.
 */
#include "accounts/clientes_window.h"
#include "accounts/customer_pickers.h"
#include "common/ui/window_opener.h"
#include "fake_messages.h"
#include "test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Opens the Clientes file and fills a new CLIENTES record with the code and name, which update()
// then stores; the test data only ever needs these two columns.
void storeCustomer(const store::DatabaseFolder &folder, const QString &code, const QString &name)
{
    auto db = folder.open(store::files::Clientes);
    store::TableView v(*db, QStringLiteral("CLIENTES"));
    v.addNew();
    v.setValue(QStringLiteral("COD_CLIENT"), code);
    v.setValue(QStringLiteral("RAZON_SOC"), name);
    v.update();
}

} // namespace

class TestCustomerPickers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void searchFindsTheFirstNameInSortedOrder();
    void searchWithoutMatchLeavesEverything();
    void pickWritesTheCallersCodeField_data();
    void pickWritesTheCallersCodeField();
    void modifyShowsTheCustomerInTheCustomerWindow();
    void deleteAsksAboutTheCustomer();

private:
    // qobject_cast gives null both when no modal widget is open and when the modal widget is not a
    // RecordPicker.
    forms::RecordPicker *openedPicker() const
    {
        return qobject_cast<forms::RecordPicker *>(QApplication::activeModalWidget());
    }

    // Temporary database folder, made current in init and cleared in cleanup before the folder
    // itself is dropped.
    std::unique_ptr<TempDatabaseFolder> m_folder;
    std::unique_ptr<MessagesGuard> m_messages;
    // The window the replacement opener returns for "Clientes", so the modify and delete tests can
    // read what the picker wrote into it.
    std::unique_ptr<accounts::Clientes> m_clientes;
    // The opener that was installed before init, put back in cleanup.
    ui::WindowOpener m_previousOpener;
    // Left/top of every window the picker asked the opener for; the modify test looks for (1450,
    // 0) here.
    QList<QPoint> m_openedAt;
};

void TestCustomerPickers::init()
{
    m_folder = std::make_unique<TempDatabaseFolder>();
    // Points the store at the temporary folder so the pickers, which are given no folder, list
    // these five customers.
    store::DatabaseFolder::setCurrent(m_folder->path);
    m_messages = std::make_unique<MessagesGuard>();
    // Written out of name order.
    storeCustomer(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("PEREZ ANA"));
    storeCustomer(m_folder->folder(), QStringLiteral("0002"), QStringLiteral("GARCIA SUSANA"));
    storeCustomer(m_folder->folder(), QStringLiteral("0003"), QStringLiteral("ACOSTA Y CIA"));
    storeCustomer(m_folder->folder(), QStringLiteral("0004"), QStringLiteral("GARAGE EL TRIUNFO"));
    storeCustomer(m_folder->folder(), QStringLiteral("0005"), QStringLiteral("BULONERA GARCIA"));
    m_clientes = std::make_unique<accounts::Clientes>();
    m_clientes->show();
    m_openedAt.clear();
    // Every request is logged, and only "Clientes" is answered; any other name gets null.
    m_previousOpener = ui::setWindowOpener([this](const QString &name, int left, int top) -> QWidget * {
        m_openedAt.append({left, top});
        return name == QLatin1String("Clientes") ? m_clientes.get() : nullptr;
    });
}

void TestCustomerPickers::cleanup()
{
    // A picker left open by a failed or unfinished test would otherwise stay the active modal
    // widget for the next test.
    if (auto *open = QApplication::activeModalWidget())
        open->close();
    // The opener goes back before m_clientes is reset, since the lambda hands out
    // m_clientes.get().
    ui::setWindowOpener(std::move(m_previousOpener));
    m_clientes.reset();
    m_messages.reset();
    store::DatabaseFolder::setCurrent(QString());
    m_folder.reset();
}

// Sorted by name, the order is ACOSTA Y CIA, BULONERA GARCIA, GARAGE EL TRIUNFO, GARCIA SUSANA,
// PEREZ ANA. BULONERA GARCIA contains GAR and comes earlier, yet GARAGE EL TRIUNFO (0004) is
// expected, so the search matches the start of the name.
void TestCustomerPickers::searchFindsTheFirstNameInSortedOrder()
{
    auto *picker = accounts::openConsListaCliente(m_clientes.get());
    QCOMPARE(picker->objectName(), QStringLiteral("ConsListaCliente"));
    QCOMPARE(picker->windowTitle(), QStringLiteral("Consulta - Clientes"));
    QCOMPARE(picker->rowCount(), 5);
    QCOMPARE(picker->value(0, QStringLiteral("RAZON_SOC")), QStringLiteral("ACOSTA Y CIA"));  // sorted by name
    QCOMPARE(picker->currentRow(), 0);
    picker->searchBox()->setFocus();
    QTest::keyClicks(picker->searchBox(), QStringLiteral("gar"));
    // Typed lowercase, shown uppercase: the search box changes the case of what is typed.
    QCOMPARE(picker->searchBox()->text(), QStringLiteral("GAR"));
    QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    QCOMPARE(picker->value(picker->currentRow(), QStringLiteral("RAZON_SOC")), QStringLiteral("GARAGE EL TRIUNFO"));
    // A match moves focus from the search box to the list, ready for a pick key.
    QCOMPARE(picker->focusWidget(), picker->list());
    // Every search starts again from the top.
    QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    // A second Return gives 0004 again rather than moving on to GARCIA SUSANA (0002).
    QCOMPARE(picker->value(picker->currentRow(), QStringLiteral("COD_CLIENT")), QStringLiteral("0004"));
}

// With no match, the current row stays at 0 and focus stays in the search box so the text can be
// corrected.
void TestCustomerPickers::searchWithoutMatchLeavesEverything()
{
    auto *picker = accounts::openConsListaCliente(m_clientes.get());
    picker->searchBox()->setFocus();
    QTest::keyClicks(picker->searchBox(), QStringLiteral("ZZ"));
    QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    QCOMPARE(picker->currentRow(), 0);
    QCOMPARE(picker->focusWidget(), picker->searchBox());
    // Enter in the list of the customer window's own picker takes nothing.
    picker->list()->setFocus();
    QTest::keyClick(picker->list(), Qt::Key_Return);
    QVERIFY(picker->isVisible());
}

// Each row pairs a picker name with the object name of the caller's field that should receive the
// code.
void TestCustomerPickers::pickWritesTheCallersCodeField_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("field");
    QTest::newRow("delivery note") << "ConsListaClienteR" << "Text7";
    QTest::newRow("invoice") << "ConsListaClienteA" << "Text7";
    QTest::newRow("credit note") << "ConsListaClienteN" << "Text7";
    QTest::newRow("statement") << "ConsListaClienteC" << "Text1";
}

void TestCustomerPickers::pickWritesTheCallersCodeField()
{
    QFETCH(QString, picker);
    QFETCH(QString, field);
    // A bare caller with the code field and a Text4 name field, so the test can check which field
    // the picker writes.
    QWidget caller;
    auto *code = new QLineEdit(&caller);
    code->setObjectName(field);
    auto *name = new QLineEdit(&caller);
    name->setObjectName(QStringLiteral("Text4"));
    caller.show();
    auto *p = accounts::openCustomerPicker(picker, &caller, field);
    QCOMPARE(p->objectName(), picker);
    // Picking without a search takes the first customer of the sorted list.
    p->list()->setFocus();
    QTest::keyClick(p->list(), Qt::Key_Return);
    // QTRY_VERIFY keeps the event loop running until the picker has hidden.
    QTRY_VERIFY(!p->isVisible());
    // Row 0 of the name-sorted list is ACOSTA Y CIA, whose code is 0003.
    QCOMPARE(code->text(), QStringLiteral("0003"));
    QCOMPARE(code->selectedText(), QStringLiteral("0003"));
    QCOMPARE(name->text(), QString());  // nothing is looked up yet
}

// PER matches PEREZ ANA, code 0001. Key 3 in the list closes the picker and asks the opener for
// the customer window at (1450, 0). That window then shows the code in Text1, selected, and the
// name in Text2.
void TestCustomerPickers::modifyShowsTheCustomerInTheCustomerWindow()
{
    auto *picker = accounts::openConsListaCliente(m_clientes.get());
    picker->searchBox()->setFocus();
    QTest::keyClicks(picker->searchBox(), QStringLiteral("PER"));
    QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    QTest::keyClick(picker->list(), Qt::Key_3);
    QTRY_VERIFY(!picker->isVisible());
    QVERIFY(m_openedAt.contains(QPoint(1450, 0)));
    auto *text1 = m_clientes->findChild<QLineEdit *>(QStringLiteral("Text1"));
    QCOMPARE(text1->text(), QStringLiteral("0001"));
    QCOMPARE(m_clientes->findChild<QLineEdit *>(QStringLiteral("Text2"))->text(), QStringLiteral("PEREZ ANA"));
    QCOMPARE(text1->selectedText(), QStringLiteral("0001"));
}

// BUL matches BULONERA GARCIA (0005). The queued No is the answer to the one confirmation, whose
// title carries the code and whose text carries the name. Afterwards the customer window still
// shows that customer.
void TestCustomerPickers::deleteAsksAboutTheCustomer()
{
    auto *picker = accounts::openConsListaCliente(m_clientes.get());
    picker->searchBox()->setFocus();
    QTest::keyClicks(picker->searchBox(), QStringLiteral("BUL"));
    QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    m_messages->fake->answers = {services::Answer::No};
    picker->findChild<QPushButton *>(QStringLiteral("cmdBorrar"))->click();
    QTRY_VERIFY(!picker->isVisible());
    QCOMPARE(m_messages->fake->shown.size(), 1);
    QCOMPARE(m_messages->fake->shown[0].title, QStringLiteral("Eliminar Cliente --> 0005"));
    QCOMPARE(m_messages->fake->shown[0].text, QStringLiteral("¿Confirme la Eliminación del Cliente? --> BULONERA GARCIA"));
    QCOMPARE(m_clientes->findChild<QLineEdit *>(QStringLiteral("Text2"))->text(), QStringLiteral("BULONERA GARCIA"));
}

// QTEST_MAIN creates the QApplication the pickers and QApplication::activeModalWidget need.
QTEST_MAIN(TestCustomerPickers)
#include "tst_customer_pickers.moc"
