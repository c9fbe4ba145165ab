/*
 * Tests the supplier picker that suppliers::openConsListaProveedor opens over a
 * suppliers::Proveedores window. Its rows come sorted by RAZON_SOC, the search box upper-cases
 * what is typed and Return moves to the first name that begins with it, and the commands 2, 3 and
 * 4, given by key or by button, close the picker and drive the window. init fills five suppliers
 * into a temporary folder made current, shows the window and installs a window opener that records
 * each requested position and returns that window. cleanup closes any modal left open and restores
 * the previous opener before dropping the window and the folder. Messages go through a
 * MessagesGuard whose fake records what is shown and answers from a preset list.
 */
#include "common/ui/window_opener.h"
#include "fake_messages.h"
#include "store/record_store.h"
#include "suppliers/cons_lista_proveedor.h"
#include "suppliers/proveedores_window.h"
#include "test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// The supplier window's own picker: sorted by name, searched by the
// beginning of the name, driving the supplier window with 2, 3 and 4.
class TestConsListaProveedor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sortedByNameAndSearchedByItsBeginning();
    void commandsDriveTheSupplierWindow_data();
    void commandsDriveTheSupplierWindow();
    void escapeInTheCodeOpensIt();

private:
    // The search box gets the focus because the typing tests send keys straight to it.
    forms::RecordPicker *open() const
    {
        auto *picker = suppliers::openConsListaProveedor(m_window.get());
        picker->searchBox()->setFocus();
        return picker;
    }
    // Finds the window's line edit named TextN; in these tests 1 holds the supplier code and 2 the
    // name.
    QLineEdit *box(int n) const { return m_window->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(n)); }

    std::unique_ptr<TempDatabaseFolder> m_folder;
    std::unique_ptr<MessagesGuard> m_messages;
    std::unique_ptr<suppliers::Proveedores> m_window;
    // The opener in place before init, restored in cleanup.
    ui::WindowOpener m_previousOpener;
    // Positions passed to the window opener, one entry per request.
    QList<QPoint> m_openedAt;
};

void TestConsListaProveedor::init()
{
    m_folder = std::make_unique<TempDatabaseFolder>();
    // The temporary folder becomes the current one before the window is built, and is cleared
    // again in cleanup.
    store::DatabaseFolder::setCurrent(m_folder->path);
    m_messages = std::make_unique<MessagesGuard>();
    {
        auto db = m_folder->open(store::files::Proveedores);
        store::TableView v(*db, QStringLiteral("Proveedores"));
        // Written out of name order; "Pinturas" in lower case sorts after
        // every capital.
        const char *rows[][2] = {{"0001", "PINTURERIA SUR"}, {"0002", "Pinturas del Este"}, {"0003", "BULONERA CENTRAL"},
                                 {"0004", "PINTURAS DEL OESTE"}, {"0005", "ACOPIO NORTE"}};
        for (const auto &row : rows) {
            v.addNew();
            v.setValue(QStringLiteral("COD_PROV"), QLatin1String(row[0]));
            v.setValue(QStringLiteral("RAZON_SOC"), QLatin1String(row[1]));
            v.update();
        }
    }
    m_window = std::make_unique<suppliers::Proveedores>();
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    m_openedAt.clear();
    // Each request is recorded; only "Proveedores" gets the test's window, any other name gets
    // nullptr.
    m_previousOpener = ui::setWindowOpener([this](const QString &name, int left, int top) -> QWidget * {
        m_openedAt.append({left, top});
        return name == QLatin1String("Proveedores") ? m_window.get() : nullptr;
    });
}

void TestConsListaProveedor::cleanup()
{
    // A picker left open by a failed test would otherwise stay modal into the next test.
    if (auto *open = QApplication::activeModalWidget())
        open->close();
    ui::setWindowOpener(std::move(m_previousOpener));
    m_window.reset();
    m_messages.reset();
    store::DatabaseFolder::setCurrent(QString());
    m_folder.reset();
}

void TestConsListaProveedor::sortedByNameAndSearchedByItsBeginning()
{
    auto *picker = open();
    QCOMPARE(picker->objectName(), QStringLiteral("ConsListaProveedor"));
    QCOMPARE(picker->windowTitle(), QStringLiteral("Consulta - Proveedores"));
    QVERIFY(picker->isModal());
    QStringList names;
    for (int r = 0; r < picker->rowCount(); ++r)
        names << picker->value(r, QStringLiteral("RAZON_SOC"));
    // PINTURAS DEL OESTE comes before PINTURERIA SUR because 'A' sorts before 'E' at the first
    // difference.
    QCOMPARE(names, (QStringList{"ACOPIO NORTE", "BULONERA CENTRAL", "PINTURAS DEL OESTE", "PINTURERIA SUR",
                                 "Pinturas del Este"}));
    QStringList captions;
    for (auto *b : picker->findChildren<QPushButton *>())
        captions << b->text();
    for (const char *caption : {"ESC = Salir", "2 = Agregar", "3 = Modificar", "4 = Borrar"})
        QVERIFY2(captions.contains(QLatin1String(caption)), caption);

    QTest::keyClicks(picker->searchBox(), QStringLiteral("pintu"));
    // Lower-case typing is shown upper-cased.
    QCOMPARE(picker->searchBox()->text(), QStringLiteral("PINTU"));
    QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    // Return moves to the first sorted name beginning with PINTU and hands the focus to the list.
    QCOMPARE(picker->value(picker->currentRow(), QStringLiteral("RAZON_SOC")), QStringLiteral("PINTURAS DEL OESTE"));
    QCOMPARE(picker->focusWidget(), picker->list());

    // No name begins so: nothing moves, the focus stays.
    picker->searchBox()->setFocus();
    picker->searchBox()->setText(QStringLiteral("ZZ"));
    // ZZ matches no name, so the row stays where it was.
    QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    QCOMPARE(picker->value(picker->currentRow(), QStringLiteral("RAZON_SOC")), QStringLiteral("PINTURAS DEL OESTE"));
    QCOMPARE(picker->focusWidget(), picker->searchBox());
}

void TestConsListaProveedor::commandsDriveTheSupplierWindow_data()
{
    // Each command runs once by key and once by button.
    QTest::addColumn<QString>("how");  // "key" or "button"
    QTest::newRow("keys") << "key";
    QTest::newRow("buttons") << "button";
}

void TestConsListaProveedor::commandsDriveTheSupplierWindow()
{
    QFETCH(QString, how);
    const bool byKey = how == QLatin1String("key");
    // Keys go to the list; buttons are found by their object name.
    auto command = [byKey](forms::RecordPicker *picker, Qt::Key key, const char *button) {
        if (byKey)
            QTest::keyClick(picker->list(), key);
        else
            picker->findChild<QPushButton *>(QLatin1String(button))->click();
    };
    auto search = [this](const char *text) {
        auto *picker = open();
        QTest::keyClicks(picker->searchBox(), QLatin1String(text));
        QTest::keyClick(picker->searchBox(), Qt::Key_Return);
        return picker;
    };

    // 3: the supplier of the row, shown, its code selected.
    QPointer<forms::RecordPicker> picker = search("BUL");
    command(picker, Qt::Key_3, "cmdModificar");
    QTRY_VERIFY(!picker);
    // The opener was asked once for the window, at this position.
    QCOMPARE(m_openedAt, (QList<QPoint>{{1450, 0}}));
    QCOMPARE(box(1)->text(), QStringLiteral("0003"));
    QCOMPARE(box(2)->text(), QStringLiteral("BULONERA CENTRAL"));
    // The code box shows the supplier's code selected.
    QCOMPARE(box(1)->selectedText(), QStringLiteral("0003"));

    // 2: a new supplier under the next code.
    picker = open();
    command(picker, Qt::Key_2, "cmdAgregar");
    QTRY_VERIFY(!picker);
    // A new supplier gets the code after the highest stored one, 0005, giving 0006.
    QCOMPARE(box(1)->text(), QStringLiteral("0006"));
    QCOMPARE(box(2)->text(), QString());

    // 4: the supplier shown and the question asked; No keeps it.
    picker = search("ACO");
    // The fake answers No to the delete question.
    m_messages->fake->answers = {services::Answer::No};
    command(picker, Qt::Key_4, "cmdBorrar");
    QTRY_VERIFY(!picker);
    // Three commands, three window requests.
    QCOMPARE(m_openedAt.size(), 3);
    QCOMPARE(m_messages->fake->shown.size(), 1);
    QCOMPARE(m_messages->fake->shown[0].title, QStringLiteral("Eliminar Proveedor --> 0005"));
    QCOMPARE(box(2)->text(), QStringLiteral("ACOPIO NORTE"));
    auto db = m_folder->open(store::files::Proveedores);
    // Answering No kept all five suppliers.
    QCOMPARE(store::TableView(*db, QStringLiteral("Proveedores")).recordCount(), 5LL);
}

void TestConsListaProveedor::escapeInTheCodeOpensIt()
{
    box(1)->setFocus();
    // Escape in the code box opens the picker as the active modal widget.
    QTest::keyClick(box(1), Qt::Key_Escape);
    auto *picker = qobject_cast<forms::RecordPicker *>(QApplication::activeModalWidget());
    QVERIFY(picker);
    QCOMPARE(picker->objectName(), QStringLiteral("ConsListaProveedor"));
    // Row 0 holds the first name in sort order.
    QCOMPARE(picker->value(0, QStringLiteral("RAZON_SOC")), QStringLiteral("ACOPIO NORTE"));
    // Escape in the list closes the picker, leaving no modal widget.
    QTest::keyClick(picker->list(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestConsListaProveedor)
#include "tst_cons_lista_proveedor.moc"
