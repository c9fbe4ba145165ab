/*
 * Drives the Usuarios window and its ConsUsuario picker with real key clicks and button clicks.
 * The window runs on UserRules, which it exposes through rules(). Messages go to a fake that
 * records each one and replays scripted Yes/No answers. Each test builds a fresh fixture with four
 * users, where ANA carries a description, a DNI and internet access. A fixed today and a logged-in
 * ADMIN are set before the window is built. The helpers reopen the database to check what the
 * window actually stored.
 */
#include "common/services.h"
#include "common/session.h"
#include "common/ui/forms.h"
#include "fake_messages.h"
#include "shell/cons_usuario.h"
#include "shell/user_rules.h"
#include "shell/usuarios_window.h"
#include "temp_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using shell::Usuarios;

// The user window and its picker, driven by keys and buttons.
class TestUsuariosWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::applyStyleSheet(); }
    void init();
    void cleanup();

    void opensEmptyWithTheBoxesLocked();
    void anAddStoresEverythingInUpperCase();
    void aVerificationOffByOneIsRefusedThenSaved();
    void enterInThePasswordDependsOnTheChange();
    void lookupAndBrowsingShowTheStoredUser();
    void aPendingChangeRefusesBrowseAndClose();
    void saveWithoutAChangeSaysSo();
    void anAddUnderATakenNameIsRefused();
    void aModificationNeedsAUserShown();
    void deleteAsksThenDeletes();
    void deleteRefusals_data();
    void deleteRefusals();
    void pickerListsNamesContainingTheText();
    void pickerTakesTheNameIntoText1();

private:
    // Text1 to Text5 hold, in turn, the name, the password, its verification, the description and
    // the DNI. The picker's search results show the description in Text4 and the DNI in Text5.
    QLineEdit *box(int n) const { return m_window->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(n)); }
    QCheckBox *check1() const { return m_window->findChild<QCheckBox *>(QStringLiteral("Check1")); }
    QPushButton *button(const char *name) const
    {
        return m_window->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Selecting everything first makes the typed text replace what the box held. Without it the
    // keys would append to it.
    void typeInto(int n, const QString &text)
    {
        box(n)->setFocus();
        box(n)->selectAll();
        QTest::keyClicks(box(n), text);
    }
    // The text is set directly rather than typed, and Return in Text1 outside an add triggers the
    // lookup.
    void lookUp(const QString &name)
    {
        box(1)->setFocus();
        box(1)->setText(name);
        QTest::keyClick(box(1), Qt::Key_Return);
    }
    // Opens its own connection on each call, so it reads what the window committed and not any
    // cached state.
    shell::UserRecord stored(const QString &name) const
    {
        auto db = store::DatabaseFolder::current().open(store::files::Opcion);
        store::TableView users(*db, QStringLiteral("Usuarios"));
        users.setIndex(QStringLiteral("usuario"));
        return users.seek(name) ? shell::readUser(users) : shell::UserRecord{QStringLiteral("<none>"), {}, {}, {}, false};
    }
    long long userCount() const
    {
        auto db = store::DatabaseFolder::current().open(store::files::Opcion);
        return store::TableView(*db, QStringLiteral("Usuarios")).recordCount();
    }
    // Escape in Text1 opens the picker as a modal dialog. The cast yields null when no picker
    // opened, which callers check with QVERIFY.
    shell::ConsUsuario *openPicker()
    {
        box(1)->setFocus();
        QTest::keyClick(box(1), Qt::Key_Escape);
        return qobject_cast<shell::ConsUsuario *>(QApplication::activeModalWidget());
    }
    FakeMessages &messages() const { return *m_messages->fake; }

    std::unique_ptr<TempDatabase> m_folder;
    std::unique_ptr<MessagesGuard> m_messages;
    std::unique_ptr<Usuarios> m_window;
};

// The window reads the users when it is built, so every row, including ANA's extra fields, is
// written before the window exists.
void TestUsuariosWindow::init()
{
    m_folder = std::make_unique<TempDatabase>();
    m_folder->setUser(QStringLiteral("JUAN"), QStringLiteral("J1"));
    m_folder->setUser(QStringLiteral("ANA"), QStringLiteral("A1"));
    m_folder->setUser(QStringLiteral("PEDRO"), QStringLiteral("P1"));
    {
        auto db = store::DatabaseFolder::current().open(store::files::Opcion);
        store::TableView users(*db, QStringLiteral("Usuarios"));
        users.setIndex(QStringLiteral("usuario"));
        QVERIFY(users.seek(QStringLiteral("ANA")));
        users.edit();
        // ANA gets a description, a DNI and internet "Si", so a lookup fills every box and ticks
        // Check1. JUAN and PEDRO leave those fields empty.
        users.setValue(QStringLiteral("descripcion"), QStringLiteral("CAJERA"));
        users.setValue(QStringLiteral("dni"), QStringLiteral("30111222"));
        users.setValue(QStringLiteral("internet"), QStringLiteral("Si"));
        users.update();
    }
    session::UsuarioActual() = QStringLiteral("ADMIN");
    // txtFecha shows this fixed day, written day first.
    services::setToday(QDate(2026, 12, 11));
    m_messages = std::make_unique<MessagesGuard>();
    m_window = std::make_unique<Usuarios>();
    m_window->show();
    // Makes the window active so key clicks reach it and focusWidget() reports its boxes.
    QApplication::setActiveWindow(m_window.get());
}

void TestUsuariosWindow::cleanup()
{
    // A picker left open by a test would otherwise outlive the window it belongs to.
    if (auto *open = QApplication::activeModalWidget())
        open->close();
    // The window goes before the message guard, so the fake stays installed for the window's whole
    // life.
    m_window.reset();
    m_messages.reset();
    services::setToday(QDate());
    session::UsuarioActual().clear();
    m_folder.reset();
}

void TestUsuariosWindow::opensEmptyWithTheBoxesLocked()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("Usuarios"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Usuarios"));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("txtFecha"))->text(), QStringLiteral("11/12/2026"));
    const int limits[] = {30, 30, 30, 30, 10};
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(box(i)->text(), QString());
        // Text5, the DNI, takes at most ten characters. The other four boxes take thirty.
        QCOMPARE(box(i)->maxLength(), limits[i - 1]);
        // Only the name box accepts input until an add or a modification unlocks the others.
        QCOMPARE(box(i)->isReadOnly(), i > 1);
    }
    const std::pair<const char *, const char *> buttons[] = {{"cmdAgregar", "&Agregar"}, {"cmdModificar", "&Modificar"},
                                                             {"cmdGrabar", "&Grabar"},   {"cmdEliminar", "&Eliminar"},
                                                             {"cmdCerrar", "&Cerrar"}};
    for (const auto &[name, caption] : buttons)
        QCOMPARE(button(name)->text(), QString::fromLatin1(caption));
    QCOMPARE(check1()->text(), QStringLiteral("Acceso a Internet"));
    // Typing into a locked box changes nothing.
    box(2)->setFocus();
    QTest::keyClicks(box(2), QStringLiteral("X"));
    QCOMPARE(box(2)->text(), QString());
}

void TestUsuariosWindow::anAddStoresEverythingInUpperCase()
{
    // Agregar unlocks Text2 to Text5 and puts the focus on the name.
    button("cmdAgregar")->click();
    QCOMPARE(QApplication::focusWidget(), box(1));
    for (int i = 2; i <= 5; ++i)
        QVERIFY(!box(i)->isReadOnly());
    QTest::keyClicks(box(1), QStringLiteral("luis"));
    QTest::keyClick(box(1), Qt::Key_Return);  // during an add: on to the password, no lookup
    QCOMPARE(QApplication::focusWidget(), box(2));
    // Return moves through the boxes in order: name, password, verification, description, DNI,
    // then the Grabar button.
    QTest::keyClicks(box(2), QStringLiteral("clave"));
    QTest::keyClick(box(2), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), box(3));
    QTest::keyClicks(box(3), QStringLiteral("clave"));
    QTest::keyClick(box(3), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), box(4));
    QTest::keyClicks(box(4), QStringLiteral("repositor"));
    QTest::keyClick(box(4), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), box(5));
    QTest::keyClicks(box(5), QStringLiteral("28a"));
    // Ticking the box does not move the focus, and the test puts it back on Text5 so that Return
    // moves on to Grabar.
    check1()->setChecked(true);
    box(5)->setFocus();
    QTest::keyClick(box(5), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), button("cmdGrabar"));
    QTest::keyClick(button("cmdGrabar"), Qt::Key_Return);

    // An empty message list proves the save went through without any complaint.
    QVERIFY(messages().shown.isEmpty());
    const shell::UserRecord luis = stored(QStringLiteral("LUIS"));
    // Everything was typed in lowercase and is stored in uppercase, including the letter in the
    // DNI.
    QCOMPARE(luis.usuario, QStringLiteral("LUIS"));
    QCOMPARE(luis.contrasena, QStringLiteral("CLAVE"));
    QCOMPARE(luis.descripcion, QStringLiteral("REPOSITOR"));
    QCOMPARE(luis.dni, QStringLiteral("28A"));
    QVERIFY(luis.internet);
    // Emptied, the passwords locked again, idle.
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(box(i)->text(), QString());
    QVERIFY(!check1()->isChecked());
    QVERIFY(box(2)->isReadOnly());
    QVERIFY(box(3)->isReadOnly());
    QVERIFY(!m_window->rules().bandera());
    QCOMPARE(QApplication::focusWidget(), box(1));
}

void TestUsuariosWindow::aVerificationOffByOneIsRefusedThenSaved()
{
    button("cmdAgregar")->click();
    typeInto(1, QStringLiteral("LUIS"));
    typeInto(2, QStringLiteral("SECRETO"));
    // Differs from the password in the last character only: a zero instead of the letter O.
    typeInto(3, QStringLiteral("SECRET0"));
    button("cmdGrabar")->click();
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Error"));
    QCOMPARE(messages().shown[0].text, QStringLiteral("Verifique las contraseñas sean iguales"));
    QCOMPARE(messages().shown[0].icon, services::Icon::Exclamation);
    QCOMPARE(stored(QStringLiteral("LUIS")).usuario, QStringLiteral("<none>"));
    QCOMPARE(box(1)->text(), QStringLiteral("LUIS"));  // the add stays open
    QVERIFY(m_window->rules().banNuevo());

    typeInto(3, QStringLiteral("SECRETO"));
    button("cmdGrabar")->click();
    // Still one message: the second save succeeded silently once the verification matched.
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(stored(QStringLiteral("LUIS")).contrasena, QStringLiteral("SECRETO"));
}

void TestUsuariosWindow::enterInThePasswordDependsOnTheChange()
{
    lookUp(QStringLiteral("ANA"));
    // Modificar focuses the password with its text selected, so typed keys replace A1.
    button("cmdModificar")->click();
    QCOMPARE(QApplication::focusWidget(), box(2));
    QCOMPARE(box(2)->selectedText(), QStringLiteral("A1"));
    QVERIFY(!box(2)->isReadOnly());
    // Typed in lowercase, the new password is kept as "B2", matching the verification typed later.
    QTest::keyClicks(box(2), QStringLiteral("b2"));
    QTest::keyClick(box(2), Qt::Key_Return);  // during a modification: back to the name
    QCOMPARE(QApplication::focusWidget(), box(1));
    QCOMPARE(box(1)->selectedText(), QStringLiteral("ANA"));
    // Up and Down go between the name and the password.
    QTest::keyClick(box(1), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), box(2));
    QTest::keyClick(box(2), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), box(1));
    // Up from the name wraps to the password: the two boxes form a loop of two.
    QTest::keyClick(box(1), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), box(2));
    typeInto(3, QStringLiteral("B2"));
    button("cmdGrabar")->click();
    QVERIFY(messages().shown.isEmpty());
    QCOMPARE(stored(QStringLiteral("ANA")).contrasena, QStringLiteral("B2"));
    // A modification rewrites only what changed. The description and the row count stay as they
    // were.
    QCOMPARE(stored(QStringLiteral("ANA")).descripcion, QStringLiteral("CAJERA"));
    QCOMPARE(userCount(), 4LL);
}

void TestUsuariosWindow::lookupAndBrowsingShowTheStoredUser()
{
    // ANA comes back in the stored case, and the verification box is filled with the stored
    // password as well.
    lookUp(QStringLiteral("ana"));  // the index ignores letter case
    QCOMPARE(box(1)->text(), QStringLiteral("ANA"));
    QCOMPARE(box(2)->text(), QStringLiteral("A1"));
    QCOMPARE(box(3)->text(), QStringLiteral("A1"));
    QCOMPARE(box(4)->text(), QStringLiteral("CAJERA"));
    QCOMPARE(box(5)->text(), QStringLiteral("30111222"));
    QVERIFY(check1()->isChecked());
    // After a lookup the focus lands on the password, ready for a modification.
    QCOMPARE(QApplication::focusWidget(), box(2));

    // Browsing goes on from the user looked up (ADMIN, ANA, JUAN, PEDRO).
    button("Command2")->click();
    QCOMPARE(box(1)->text(), QStringLiteral("JUAN"));
    // JUAN has no description and no internet access, so the boxes and the tick are cleared, not
    // left over from ANA.
    QCOMPARE(box(4)->text(), QString());
    QVERIFY(!check1()->isChecked());
    button("Command1")->click();
    QCOMPARE(box(1)->text(), QStringLiteral("ANA"));
    QVERIFY(check1()->isChecked());   // as stored, as the lookup shows it
    button("Command1")->click();
    // From ANA, the first click reaches ADMIN, the first user. The second runs past the start,
    // shows the message and wraps to PEDRO, the last.
    button("Command1")->click();
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Mensaje"));
    QCOMPARE(messages().shown[0].text, QStringLiteral("Comienzo del Archivo, Aceptar para ir al Ultimo Registro"));
    QCOMPARE(messages().shown[0].icon, services::Icon::Exclamation);
    QCOMPARE(box(1)->text(), QStringLiteral("PEDRO"));
    // Past the end, the same kind of message appears, and the browse wraps to ADMIN, the first
    // user.
    button("Command2")->click();
    QCOMPARE(messages().shown.size(), 2);
    QCOMPARE(messages().shown[1].text, QStringLiteral("Fin del Archivo, Aceptar para ir al Primer Registro"));
    QCOMPARE(box(1)->text(), QStringLiteral("ADMIN"));

    // An unknown name: told, emptied, and browsing starts from the first user.
    lookUp(QStringLiteral("NADIE"));
    QCOMPARE(messages().shown.size(), 3);
    QCOMPARE(messages().shown[2].title, QStringLiteral("Error"));
    QCOMPARE(messages().shown[2].text, QStringLiteral("Usuario no encontrado en la Base de Datos"));
    // A failed lookup uses the Error title with the Information icon, not the Exclamation icon of
    // the browse messages.
    QCOMPARE(messages().shown[2].icon, services::Icon::Information);
    QCOMPARE(box(1)->text(), QString());
    // The failed lookup left the position on ADMIN, so Next shows ANA.
    button("Command2")->click();
    QCOMPARE(box(1)->text(), QStringLiteral("ANA"));
}

void TestUsuariosWindow::aPendingChangeRefusesBrowseAndClose()
{
    lookUp(QStringLiteral("JUAN"));
    button("cmdModificar")->click();
    // A pending modification blocks browsing with a Critical message. The focus returns to the
    // name with its text selected.
    button("Command2")->click();
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Error"));
    QCOMPARE(messages().shown[0].text, QStringLiteral("Debe guardar los cambios para poder avanzar"));
    QCOMPARE(messages().shown[0].icon, services::Icon::Critical);
    QCOMPARE(box(1)->text(), QStringLiteral("JUAN"));
    QCOMPARE(QApplication::focusWidget(), box(1));
    QCOMPARE(box(1)->selectedText(), QStringLiteral("JUAN"));

    // Closing is refused while the modification is open, and the window stays visible.
    button("cmdCerrar")->click();
    QCOMPARE(messages().shown.size(), 2);
    QCOMPARE(messages().shown[1].text, QStringLiteral("Debe guardar los cambios para Salir"));
    QCOMPARE(messages().shown[1].icon, services::Icon::Critical);
    QVERIFY(m_window->isVisible());

    // A save with nothing edited still ends the modification without a message, so the close that
    // follows goes through.
    button("cmdGrabar")->click();
    QVERIFY(!m_window->rules().bandera());
    button("cmdCerrar")->click();
    QVERIFY(!m_window->isVisible());
    QCOMPARE(messages().shown.size(), 2);
}

void TestUsuariosWindow::saveWithoutAChangeSaysSo()
{
    lookUp(QStringLiteral("JUAN"));
    // A user looked up but neither added nor modified has nothing to save. The focus returns to
    // the name box.
    button("cmdGrabar")->click();
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Error"));
    QCOMPARE(messages().shown[0].text, QStringLiteral("No hay datos que guardar"));
    QCOMPARE(messages().shown[0].icon, services::Icon::Critical);
    QCOMPARE(QApplication::focusWidget(), box(1));
}

void TestUsuariosWindow::anAddUnderATakenNameIsRefused()
{
    button("cmdAgregar")->click();
    // Typed in lowercase, the name is uppercased, so the error message names "JUAN".
    typeInto(1, QStringLiteral("juan"));
    typeInto(2, QStringLiteral("X"));
    typeInto(3, QStringLiteral("X"));
    button("cmdGrabar")->click();
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Error"));
    QVERIFY(messages().shown[0].text.contains(QStringLiteral("JUAN")));
    // JUAN keeps J1 and no fifth row appears. The add stays open with the focus back on the name.
    QCOMPARE(stored(QStringLiteral("JUAN")).contrasena, QStringLiteral("J1"));
    QCOMPARE(userCount(), 4LL);
    QVERIFY(m_window->rules().banNuevo());
    QCOMPARE(QApplication::focusWidget(), box(1));
}

void TestUsuariosWindow::aModificationNeedsAUserShown()
{
    // With no user shown, Modificar reports an error and leaves the passwords locked.
    button("cmdModificar")->click();
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Error"));
    QVERIFY(!m_window->rules().bandera());
    QVERIFY(box(2)->isReadOnly());
}

void TestUsuariosWindow::deleteAsksThenDeletes()
{
    lookUp(QStringLiteral("PEDRO"));
    // The fake replies to the next question with No, so the delete is asked and then dropped.
    messages().answers = {services::Answer::No};
    button("cmdEliminar")->click();
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Eliminar"));
    QCOMPARE(messages().shown[0].text, QStringLiteral("¿Confirme la Eliminación del Usuario?"));
    QCOMPARE(messages().shown[0].icon, services::Icon::Critical);
    // The question is a Yes/No box with the Critical icon. Answering No changes neither the table
    // nor the boxes.
    QVERIFY(messages().shown[0].yesNo);
    QCOMPARE(userCount(), 4LL);
    QCOMPARE(box(1)->text(), QStringLiteral("PEDRO"));

    // Answering Yes removes the row and empties every box, with the focus back on the name.
    messages().answers = {services::Answer::Yes};
    button("cmdEliminar")->click();
    QCOMPARE(stored(QStringLiteral("PEDRO")).usuario, QStringLiteral("<none>"));
    QCOMPARE(userCount(), 3LL);
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(box(i)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), box(1));
}

void TestUsuariosWindow::deleteRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("onlyUser");   // the table holds that user alone
    QTest::addColumn<QString>("said");
    QTest::newRow("empty") << "" << false << "Debe poner el nombre del Usuario a Eliminar";
    QTest::newRow("unknown") << "NADIE" << false << "Usuario no encontrado en la Base de Datos";
    // "admin" differs in case from the logged-in ADMIN, so the window must compare without regard
    // to case.
    QTest::newRow("logged in") << "admin" << false << "ingresó al sistema";
    // Only the message's wording is checked, by a substring of it.
    QTest::newRow("the last user") << "PEDRO" << true << "nadie podría ingresar";
}

void TestUsuariosWindow::deleteRefusals()
{
    QFETCH(QString, name);
    QFETCH(bool, onlyUser);
    QFETCH(QString, said);
    if (onlyUser) {
        // Rebuilds the table so that PEDRO is its only row.
        m_folder->removeAllUsers();
        m_folder->setUser(name, QStringLiteral("P1"));
    }
    const long long before = userCount();
    // The delete acts on whatever Text1 holds. No lookup is needed first.
    box(1)->setText(name);
    messages().answers = {services::Answer::Yes};
    button("cmdEliminar")->click();
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown[0].title, QStringLiteral("Error"));
    // Every refusal comes before the confirmation question, so the Yes answered in advance is
    // never used.
    QVERIFY(!messages().shown[0].yesNo);   // refused before any question
    QVERIFY2(messages().shown[0].text.contains(said), qPrintable(messages().shown[0].text));
    QCOMPARE(userCount(), before);
}

void TestUsuariosWindow::pickerListsNamesContainingTheText()
{
    QPointer<shell::ConsUsuario> picker = openPicker();
    QVERIFY(picker);
    QCOMPARE(picker->objectName(), QStringLiteral("ConsUsuario"));
    QCOMPARE(picker->windowTitle(), QStringLiteral("Consulta - Usuarios"));
    QTableWidget *list = picker->list();
    QCOMPARE(list->objectName(), QStringLiteral("MSFlexGrid1"));
    // The grid has the same fixed number of rows before and after a search. Rows past the matches
    // have no items.
    QCOMPARE(list->rowCount(), 499);
    QCOMPARE(list->columnCount(), 5);
    QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("USUARIO"));
    QCOMPARE(list->horizontalHeaderItem(2)->text(), QStringLiteral("DESCRIPCION"));
    QCOMPARE(list->horizontalHeaderItem(3)->text(), QStringLiteral("DNI"));
    // Opening the picker lists every user at once, starting with ADMIN.
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("ADMIN"));  // every user on opening

    QTest::keyClicks(picker->searchBox(), QStringLiteral("an"));
    // The search box uppercases what is typed, as the user boxes do.
    QCOMPARE(picker->searchBox()->text(), QStringLiteral("AN"));
    QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("ANA"));
    QCOMPARE(list->item(0, 2)->text(), QStringLiteral("CAJERA"));
    QCOMPARE(list->item(0, 3)->text(), QStringLiteral("30111222"));
    QCOMPARE(list->item(1, 1)->text(), QStringLiteral("JUAN"));
    // Only two names contain "AN", so the third row has no item at all.
    QVERIFY(!list->item(2, 1));   // not PEDRO, nor ADMIN
    QCOMPARE(list->rowCount(), 499);
    // The list has the focus on the first row's name; the Enter took nothing.
    QCOMPARE(picker->focusWidget(), list);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->currentColumn(), 1);
    QVERIFY(picker->isVisible());
    // The Enter key only ran the search and moved the focus to the grid, so the picker stays open
    // and Text1 is still empty.
    QCOMPARE(box(1)->text(), QString());

    // Backspace in the grid sends the focus back to the search box with its text selected, ready
    // to be replaced.
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(picker->focusWidget(), picker->searchBox());
    QCOMPARE(picker->searchBox()->selectedText(), QStringLiteral("AN"));
    picker->searchBox()->clear();
    // An empty search lists every user again, in name order: PEDRO is the fourth.
    QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    QCOMPARE(list->item(3, 1)->text(), QStringLiteral("PEDRO"));
    // Escape closes the picker without taking a name. QTRY waits until the QPointer clears.
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!picker);
    QCOMPARE(box(1)->text(), QString());
}

void TestUsuariosWindow::pickerTakesTheNameIntoText1()
{
    QPointer<shell::ConsUsuario> picker = openPicker();
    QVERIFY(picker);
    picker->searchBox()->setText(QStringLiteral("JU"));
    QTest::keyClick(picker->searchBox(), Qt::Key_Return);
    // Return in the grid takes the current row's name into Text1 and closes the picker.
    QTest::keyClick(picker->list(), Qt::Key_Return);
    QTRY_VERIFY(!picker);
    QCOMPARE(box(1)->text(), QStringLiteral("JUAN"));
    // The focus comes back to Text1 only after the picker is gone, which is why this check also
    // waits.
    QTRY_COMPARE(QApplication::focusWidget(), box(1));
    QCOMPARE(box(1)->selectedText(), QStringLiteral("JUAN"));
    // Taking a name does not look it up, so the other boxes stay empty until Return in Text1.
    QCOMPARE(box(2)->text(), QString());   // nothing looked up yet

    // An empty row takes nothing.
    picker = openPicker();
    picker->list()->setFocus();
    // Row 10 lies beyond the four users and holds no item.
    picker->list()->setCurrentCell(10, 1);
    QTest::keyClick(picker->list(), Qt::Key_Return);
    // Nothing was taken, so the picker stays open. cleanup closes it.
    QVERIFY(picker->isVisible());
}

QTEST_MAIN(TestUsuariosWindow)
#include "tst_usuarios_window.moc"
