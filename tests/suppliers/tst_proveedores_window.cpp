/*
 * Drives the supplier window through its own widgets, as a user would, and checks what it shows,
 * which messages it raises and what ends up in the Proveedores table. init builds a fresh shop,
 * makes it current, installs the fake message box and stores suppliers 0001, 0007 and 0041 before
 * the window is created. storeSupplier and storedField each open their own connection to the shop,
 * so the tests write and read rows apart from the window's own view. Every widget is found by
 * object name (Text1 to Text11, Combo1 and the button names), so renaming one breaks the tests
 * that use it.
 */
#include "common/services.h"
#include "common/ui/forms.h"
#include "fake_messages.h"
#include "store/record_store.h"
#include "suppliers/proveedores_window.h"
#include "suppliers/suppliers.h"
#include "test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using suppliers::Proveedores;

namespace {

// One supplier row as plain UTF-8 strings, in the field order code, name, CUIT, VAT category,
// city.
struct Stored {
    const char *code, *name, *cuit, *vat, *city;
};

// Appends one row through a connection of its own and writes only these five columns; the database
// closes when the function returns.
void storeSupplier(const store::DatabaseFolder &folder, const Stored &s)
{
    auto db = folder.open(store::files::Proveedores);
    store::TableView v(*db, QStringLiteral("Proveedores"));
    v.addNew();
    v.setValue(QStringLiteral("COD_PROV"), QString::fromUtf8(s.code));
    v.setValue(QStringLiteral("RAZON_SOC"), QString::fromUtf8(s.name));
    v.setValue(QStringLiteral("CUIT"), QString::fromUtf8(s.cuit));
    v.setValue(QStringLiteral("TIPO_IVA"), QString::fromUtf8(s.vat));
    v.setValue(QStringLiteral("CIUDAD"), QString::fromUtf8(s.city));
    v.update();
}

QString storedField(const store::DatabaseFolder &folder, const QString &code, const QString &field)
{
    auto db = folder.open(store::files::Proveedores);
    store::TableView v(*db, QStringLiteral("Proveedores"));
    v.setIndex(QStringLiteral("COD_PROV"));
    return v.seek(code) ? v.value(field) : QStringLiteral("<none>");
}

} // namespace

class TestProveedoresWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::applyStyleSheet(); }
    void init();
    void cleanup();

    void formCarriesTheNamesAndCaptions();
    void lookupShowsTheListEntryAndBrowsingTheCode();
    void savedWithoutTouchingTheComboKeepsTheCategory();
    void aTypedCategoryIsNotStored();
    void lookupOfAnUnknownCodeClearsTheWindow();
    void typingIsUpperCased();
    void newCodesFollowTheHighest_data();
    void newCodesFollowTheHighest();
    void secondWorkstationTakesTheNextCode();
    void noToTheDeleteQuestionKeepsEverything();
    void yesDeletes();
    void deleteRefusals();
    void browsingWrapsWithItsMessages();
    void vatListHoldsTheFiveEntriesOnce();
    void enterAndArrowsFollowTheRing();
    void wrongCheckDigitAsksBeforeSaving();

private:
    // Returns Text<n>, or null if the window has no such child; formCarriesTheNamesAndCaptions
    // checks that all eleven exist.
    QLineEdit *box(int n) const { return m_window->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(n)); }
    QComboBox *combo() const { return m_window->findChild<QComboBox *>(QStringLiteral("Combo1")); }
    QPushButton *button(const char *name) const
    {
        return m_window->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // The lookup is started by Return in the code box, so the box gets the focus and the key
    // press, not just the text.
    void lookUp(const QString &code)
    {
        box(1)->setFocus();
        box(1)->setText(code);
        QTest::keyClick(box(1), Qt::Key_Return);
    }
    // Every message the window shows is recorded here, and the answers list supplies the replies
    // to yes/no questions in order.
    FakeMessages &messages() const { return *m_messages->fake; }

    std::unique_ptr<TempDatabaseFolder> m_folder;
    std::unique_ptr<MessagesGuard> m_messages;
    std::unique_ptr<Proveedores> m_window;
};

void TestProveedoresWindow::init()
{
    m_folder = std::make_unique<TempDatabaseFolder>();
    // The window is created afterwards and must open this shop, so it is made current first.
    store::DatabaseFolder::setCurrent(m_folder->path);
    m_messages = std::make_unique<MessagesGuard>();
    // 0007 has no city, 0041 has no CUIT and a category that is no list code, and 0041 is the
    // highest code, so the proposed new code is 0042.
    storeSupplier(m_folder->folder(), {"0001", "BULONERA SUR", "30-50001091-2", "MO", "LANUS"});
    storeSupplier(m_folder->folder(), {"0007", "PINTURERIA NORTE", "33-69345023-9", "RI", ""});
    storeSupplier(m_folder->folder(), {"0041", "HERRAJES OESTE", "", "CATEGORIA VIEJA", "MORON"});
    m_window = std::make_unique<Proveedores>();
    m_window->show();
    // Focus moves and key clicks in the tests need the window to be active.
    QApplication::setActiveWindow(m_window.get());
}

void TestProveedoresWindow::cleanup()
{
    // The window goes first, so it no longer holds the shop's tables, and the current folder is
    // cleared before the temporary shop is removed.
    m_window.reset();
    m_messages.reset();
    store::DatabaseFolder::setCurrent(QString());
    m_folder.reset();
}

// Checks the names and captions that every other test relies on to find its widgets.
void TestProveedoresWindow::formCarriesTheNamesAndCaptions()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("Proveedores"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Proveedores"));
    for (int i = 1; i <= 11; ++i)
        QVERIFY(box(i));
    QVERIFY(combo());
    const std::pair<const char *, const char *> buttons[] = {
        {"cmdAgregar", "&Agregar"}, {"cmdBorrar", "&Borrar"}, {"cmdGrabar", "&Grabar"}, {"cmdCerrar", "&Cerrar"}};
    for (const auto &[name, caption] : buttons)
        QCOMPARE(button(name)->text(), QString::fromLatin1(caption));
    for (const char *picture : {"Command1", "Command2", "Command5"})
        QVERIFY(button(picture));
    // A fixed border.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
}

void TestProveedoresWindow::lookupShowsTheListEntryAndBrowsingTheCode()
{
    // A lookup shows the category as a full list entry, moves the focus to the name with its text
    // selected, and raises no message.
    lookUp(QStringLiteral("0007"));
    QCOMPARE(box(2)->text(), QStringLiteral("PINTURERIA NORTE"));
    QCOMPARE(box(3)->text(), QStringLiteral("33-69345023-9"));
    QCOMPARE(combo()->currentText(), QStringLiteral("RI - RESP. INSCRIPTO"));
    QCOMPARE(QApplication::focusWidget(), box(2));
    QCOMPARE(box(2)->selectedText(), QStringLiteral("PINTURERIA NORTE"));
    QVERIFY(messages().shown.isEmpty());

    // The ordered view stands on 0001: the next supplier is 0007.
    button("Command2")->click();
    // Browsing keeps its own position, apart from the lookup, and shows the stored two-letter code
    // as it is rather than the list entry.
    QCOMPARE(box(1)->text(), QStringLiteral("0007"));
    QCOMPARE(combo()->currentText(), QStringLiteral("RI"));
    QCOMPARE(box(5)->text(), QString());  // nothing kept from the window before

    // A stored value that is no code: the lookup leaves the combo empty,
    // browsing shows the text stored.
    lookUp(QStringLiteral("0041"));
    // "CATEGORIA VIEJA" matches no list entry, so the lookup shows nothing, while browsing shows
    // the stored text.
    QCOMPARE(combo()->currentText(), QString());
    button("Command2")->click();
    QCOMPARE(box(1)->text(), QStringLiteral("0041"));
    QCOMPARE(combo()->currentText(), QStringLiteral("CATEGORIA VIEJA"));
}

// Saving must not lose a category that the combo shows as a raw code rather than as a list entry.
void TestProveedoresWindow::savedWithoutTouchingTheComboKeepsTheCategory()
{
    button("Command2")->click();  // 0007, the combo shows "RI"
    QCOMPARE(combo()->currentText(), QStringLiteral("RI"));
    box(5)->setText(QStringLiteral("AVELLANEDA"));
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0007"), QStringLiteral("TIPO_IVA")), QStringLiteral("RI"));
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0007"), QStringLiteral("CIUDAD")), QStringLiteral("AVELLANEDA"));
    // Exactly one message for a save: the confirmation, with the Exclamation icon.
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Guardar"));
    QCOMPARE(messages().shown[0].text, QStringLiteral("Proveedor Guardado, Precione Aceptar para Continuar"));
    QCOMPARE(messages().shown[0].icon, services::Icon::Exclamation);
    QCOMPARE(box(5)->text(), QStringLiteral("AVELLANEDA"));  // the boxes keep their contents

    // Looked up and saved as it is: the list entry is the stored code.
    lookUp(QStringLiteral("0001"));
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("TIPO_IVA")), QStringLiteral("MO"));

    // Another entry chosen from the list.
    combo()->setCurrentIndex(3);
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("TIPO_IVA")), QStringLiteral("CF"));
}

void TestProveedoresWindow::aTypedCategoryIsNotStored()
{
    // The combo is editable and upper-cases what is typed; "ZZ" is no list entry, so the stored MO
    // stays.
    lookUp(QStringLiteral("0001"));
    combo()->setFocus();
    combo()->lineEdit()->selectAll();
    QTest::keyClicks(combo(), QStringLiteral("zz"));
    QCOMPARE(combo()->currentText(), QStringLiteral("ZZ"));
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("TIPO_IVA")), QStringLiteral("MO"));

    // A new supplier saved so gets no category.
    box(1)->setText(QStringLiteral("0100"));
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0100"), QStringLiteral("TIPO_IVA")), QString());
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0100"), QStringLiteral("RAZON_SOC")),
             QStringLiteral("BULONERA SUR"));
}

void TestProveedoresWindow::lookupOfAnUnknownCodeClearsTheWindow()
{
    lookUp(QStringLiteral("0001"));
    // "1" is looked up as typed and is not padded to "0001", so the lookup fails and every box and
    // the combo are cleared.
    lookUp(QStringLiteral("1"));  // no zeros are put in front
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Error"));
    QCOMPARE(messages().shown[0].text, QStringLiteral("Cliente no encontrado en la Base de Datos"));
    QCOMPARE(messages().shown[0].icon, services::Icon::Information);
    for (int i = 1; i <= 11; ++i)
        QCOMPARE(box(i)->text(), QString());
    QCOMPARE(combo()->currentText(), QString());

    // Enter on an empty code, and Grabar with an empty code, do nothing.
    QTest::keyClick(box(1), Qt::Key_Return);
    button("cmdGrabar")->click();
    QCOMPARE(messages().shown.size(), 1);
}

void TestProveedoresWindow::typingIsUpperCased()
{
    // Typing is upper-cased both in the code box and in box 9, whose text is saved to the MAIL
    // column.
    box(1)->setFocus();
    QTest::keyClicks(box(1), QStringLiteral("ab"));
    QCOMPARE(box(1)->text(), QStringLiteral("AB"));
    box(9)->setFocus();
    QTest::keyClicks(box(9), QStringLiteral("ventas@correo.com"));
    QCOMPARE(box(9)->text(), QStringLiteral("VENTAS@CORREO.COM"));
    box(1)->setText(QStringLiteral("0200"));
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0200"), QStringLiteral("MAIL")),
             QStringLiteral("VENTAS@CORREO.COM"));
}

// Each row adds codes to the three stored suppliers; "-" instead means empty the table. "9999"
// gives "10000", so four digits is only the least width, and "ZZZ" takes no part, leaving 0041 as
// the highest.
void TestProveedoresWindow::newCodesFollowTheHighest_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("after 0041") << QStringList{} << "0042";
    QTest::newRow("after 9999") << QStringList{"9999"} << "10000";
    QTest::newRow("last not a number") << QStringList{"ZZZ"} << "0042";
    QTest::newRow("empty table") << QStringList{"-"} << "0001";
}

void TestProveedoresWindow::newCodesFollowTheHighest()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, expected);
    // The table is emptied through a separate connection before the window does anything.
    if (codes == QStringList{"-"}) {
        auto db = m_folder->open(store::files::Proveedores);
        store::TableView v(*db, QStringLiteral("Proveedores"));
        for (v.moveFirst(); !v.eof(); v.moveNext())
            v.deleteCurrent();
    } else {
        for (const QString &c : codes)
            storeSupplier(m_folder->folder(), {qPrintable(c), "X", "", "", ""});
    }
    // A supplier is shown first, so the test also checks that Agregar clears the name and the
    // combo.
    lookUp(QStringLiteral("0007"));
    button("cmdAgregar")->click();
    QCOMPARE(box(1)->text(), expected);
    QCOMPARE(box(2)->text(), QString());
    QCOMPARE(combo()->currentText(), QString());
    box(2)->setText(QStringLiteral("NUEVO PROVEEDOR"));
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), expected, QStringLiteral("RAZON_SOC")), QStringLiteral("NUEVO PROVEEDOR"));
    // The next proposal counts the supplier just saved.
    button("cmdAgregar")->click();
    // Compared as numbers so the padding does not matter: 0042 is followed by 43, 10000 by 10001
    // and 0001 by 2.
    QCOMPARE(box(1)->text().toInt(), expected.toInt() + 1);
}

// Both windows propose 0042 before either saves; the second window saves first, so the first
// window's save finds 0042 taken and stores under 0043.
void TestProveedoresWindow::secondWorkstationTakesTheNextCode()
{
    // Never shown: its buttons are clicked directly, and it records its messages in the same fake
    // as the main window.
    auto other = std::make_unique<Proveedores>();
    button("cmdAgregar")->click();
    other->findChild<QPushButton *>(QStringLiteral("cmdAgregar"))->click();
    QCOMPARE(other->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("0042"));
    other->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("PRIMERO"));
    other->findChild<QPushButton *>(QStringLiteral("cmdGrabar"))->click();

    box(2)->setText(QStringLiteral("SEGUNDO"));
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0042"), QStringLiteral("RAZON_SOC")), QStringLiteral("PRIMERO"));
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0043"), QStringLiteral("RAZON_SOC")), QStringLiteral("SEGUNDO"));
    QCOMPARE(box(1)->text(), QStringLiteral("0043"));
    const auto &shown = messages().shown;
    // The fake is shared, so the other window's save message comes first, then the note naming
    // 0042 and 0043, then the main window's save.
    QCOMPARE(shown.size(), 3);  // the first save, the code taken, the second save
    QVERIFY(shown[1].text.contains(QStringLiteral("0042")));
    QVERIFY(shown[1].text.contains(QStringLiteral("0043")));
    QCOMPARE(shown[2].text, QStringLiteral("Proveedor Guardado, Precione Aceptar para Continuar"));
}

void TestProveedoresWindow::noToTheDeleteQuestionKeepsEverything()
{
    // With the answer No, the delete only asks: a Critical yes/no question whose title holds the
    // code and whose text holds the name; record, boxes and combo stay as they were.
    lookUp(QStringLiteral("0001"));
    messages().answers = {services::Answer::No};
    button("cmdBorrar")->click();
    QCOMPARE(messages().shown.size(), 1);
    const services::Message &question = messages().shown[0];
    QVERIFY(question.yesNo);
    QCOMPARE(question.icon, services::Icon::Critical);
    QCOMPARE(question.title, QStringLiteral("Eliminar Proveedor --> 0001"));
    QCOMPARE(question.text, QStringLiteral("¿Confirme la Eliminación del Proveedor? --> BULONERA SUR"));
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("RAZON_SOC")), QStringLiteral("BULONERA SUR"));
    QCOMPARE(box(1)->text(), QStringLiteral("0001"));
    QCOMPARE(box(2)->text(), QStringLiteral("BULONERA SUR"));
    QCOMPARE(box(5)->text(), QStringLiteral("LANUS"));
    QCOMPARE(combo()->currentText(), QStringLiteral("MO - MONOTRIBUTO"));
}

void TestProveedoresWindow::yesDeletes()
{
    // The code is typed without a lookup, yet the question names PINTURERIA NORTE, so the delete
    // finds the stored name itself.
    box(1)->setText(QStringLiteral("0007"));
    messages().answers = {services::Answer::Yes};
    button("cmdBorrar")->click();
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].text, QStringLiteral("¿Confirme la Eliminación del Proveedor? --> PINTURERIA NORTE"));
    // After Yes the row is gone and the boxes are cleared.
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0007"), QStringLiteral("RAZON_SOC")), QStringLiteral("<none>"));
    QCOMPARE(box(1)->text(), QString());
    QCOMPARE(box(2)->text(), QString());
}

void TestProveedoresWindow::deleteRefusals()
{
    // With no code there is a Critical error and no question at all.
    button("cmdBorrar")->click();  // no code
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Error"));
    QCOMPARE(messages().shown[0].text, QStringLiteral("Debe poner el Codigo del Proveedor a Borrar"));
    QCOMPARE(messages().shown[0].icon, services::Icon::Critical);

    // An unknown code is refused before any question, so the queued Yes is never used; its message
    // says Proveedor, where the lookup's says Cliente.
    box(1)->setText(QStringLiteral("0999"));
    box(2)->setText(QStringLiteral("ESCRITO"));
    messages().answers = {services::Answer::Yes};
    button("cmdBorrar")->click();  // unknown: told, nothing asked or deleted
    QCOMPARE(messages().shown.size(), 2);
    QCOMPARE(messages().shown[1].text, QStringLiteral("Proveedor no encontrado en la Base de Datos"));
    QCOMPARE(messages().shown[1].icon, services::Icon::Information);
    // The boxes are cleared, the typed name included, and the table still holds the three stored
    // rows.
    QCOMPARE(box(1)->text(), QString());
    QCOMPARE(box(2)->text(), QString());
    auto db = m_folder->open(store::files::Proveedores);
    QCOMPARE(store::TableView(*db, QStringLiteral("Proveedores")).recordCount(), 3LL);
}

void TestProveedoresWindow::browsingWrapsWithItsMessages()
{
    // Going back from the first supplier wraps to the last (0041) after a message; going forward
    // from the last wraps to 0001 after another.
    button("Command1")->click();  // the ordered view starts on the first supplier
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Mensaje"));
    QCOMPARE(messages().shown[0].text, QStringLiteral("Cominezo del Archivo, Aceptar para ir al Ultimo Registro"));
    QCOMPARE(messages().shown[0].icon, services::Icon::Exclamation);
    QCOMPARE(box(1)->text(), QStringLiteral("0041"));
    button("Command2")->click();
    QCOMPARE(messages().shown.size(), 2);
    QCOMPARE(messages().shown[1].text, QStringLiteral("Fin del Archivo, Aceptar para ir al Primer Registro"));
    QCOMPARE(box(1)->text(), QStringLiteral("0001"));
    QCOMPARE(combo()->currentText(), QStringLiteral("MO"));
    button("Command2")->click();
    // An ordinary step raises no message, and 0007's empty city clears 0001's LANUS instead of
    // leaving it behind.
    QCOMPARE(box(1)->text(), QStringLiteral("0007"));
    QCOMPARE(box(5)->text(), QString());
    QCOMPARE(messages().shown.size(), 2);
}

void TestProveedoresWindow::vatListHoldsTheFiveEntriesOnce()
{
    // Showing, browsing and adding several times must not append the entries again; the list keeps
    // five entries in this order.
    for (int i = 0; i < 3; ++i) {
        lookUp(QStringLiteral("0007"));
        button("Command2")->click();
        button("cmdAgregar")->click();
    }
    QStringList items;
    for (int i = 0; i < combo()->count(); ++i)
        items << combo()->itemText(i);
    QCOMPARE(items, (QStringList{"RI - RESP. INSCRIPTO", "RN - RESP. NO INSCR.", "MO - MONOTRIBUTO",
                                 "CF - CONS. FINAL", "EX - EXCENTO"}));
}

void TestProveedoresWindow::enterAndArrowsFollowTheRing()
{
    // Up in Text1 goes round to Text11, Down in Text11 back to Text1.
    box(1)->setFocus();
    // Up and Down move round a ring of the boxes; Return in Text11, the end of the Enter order,
    // leaves the focus there.
    QTest::keyClick(box(1), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), box(11));
    QTest::keyClick(box(11), Qt::Key_Return);  // the end of the Enter order: nothing
    QCOMPARE(QApplication::focusWidget(), box(11));
    QTest::keyClick(box(11), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), box(1));
    QTest::keyClick(box(1), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), box(2));

    // Through the combo: it takes the focus, and its own arrows move its list.
    box(3)->setFocus();
    // The combo sits between Text3 and Text4; inside it Down changes the selected entry instead of
    // the focus, and Return leaves it for Text4.
    QTest::keyClick(box(3), Qt::Key_Down);
    QVERIFY(combo()->hasFocus());
    combo()->setCurrentIndex(0);
    QTest::keyClick(combo(), Qt::Key_Down);
    QVERIFY(combo()->hasFocus());
    QCOMPARE(combo()->currentIndex(), 1);
    QTest::keyClick(combo(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), box(4));
    QTest::keyClick(box(4), Qt::Key_Up);
    QVERIFY(combo()->hasFocus());

    box(4)->setText(QStringLiteral("CALLE 1"));
    box(5)->setFocus();
    QTest::keyClick(box(5), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), box(4));
    // Arriving in a box selects its whole text.
    QCOMPARE(box(4)->selectedText(), QStringLiteral("CALLE 1"));
    // Return moves on from each box, Text4 to Text10, to the next one.
    for (int i = 4; i < 11; ++i) {
        QTest::keyClick(box(i), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(i + 1));
    }
}

void TestProveedoresWindow::wrongCheckDigitAsksBeforeSaving()
{
    // The CUIT's last digit is changed from 2 to 3; saving asks a yes/no question that names 2,
    // and No leaves the stored CUIT as it was.
    lookUp(QStringLiteral("0001"));
    box(3)->setText(QStringLiteral("30-50001091-3"));
    messages().answers = {services::Answer::No};
    button("cmdGrabar")->click();
    QCOMPARE(messages().shown.size(), 1);
    QVERIFY(messages().shown[0].yesNo);
    QVERIFY(messages().shown[0].text.contains(QStringLiteral("debería ser 2")));
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("CUIT")), QStringLiteral("30-50001091-2"));

    // Yes saves the CUIT as typed and then shows the save message.
    messages().answers = {services::Answer::Yes};
    button("cmdGrabar")->click();
    QCOMPARE(storedField(m_folder->folder(), QStringLiteral("0001"), QStringLiteral("CUIT")), QStringLiteral("30-50001091-3"));
    QCOMPARE(messages().shown.last().title, QStringLiteral("Guardar"));

    // A DNI is not checked.
    box(3)->setText(QStringLiteral("17345678"));
    // The recorded messages are cleared, so the count that follows covers only this save: the
    // number without dashes is saved with no question.
    messages().shown.clear();
    button("cmdGrabar")->click();
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Guardar"));
}

QTEST_MAIN(TestProveedoresWindow)
#include "tst_proveedores_window.moc"
