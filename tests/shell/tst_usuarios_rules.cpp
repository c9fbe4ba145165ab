/*
 * Checks UserRules, the user-editing logic, without any window, against a temporary database
 * reopened for each test. Each test starts from a fixture holding ADMIN plus JUAN, ANA and PEDRO,
 * with "admin" as the logged-in name. UserRules keeps a state: idle, an add (bandera and banNuevo
 * set) or a modification (bandera only). grabar's outcome depends on that state and on what the
 * table holds. The helpers read rows straight from the "Usuarios" table so each check sees what
 * was actually written.
 */
#include "common/session.h"
#include "shell/user_rules.h"
#include "store/database_folder.h"
#include "temp_database.h"

#include <QtTest>

using shell::UserRecord;
using shell::UserRules;
using Save = UserRules::SaveOutcome;
using Delete = UserRules::DeleteCheck;

// The users' rules without a window: the state of a change, what a save
// writes and refuses, which users may be deleted, the picker's search.
class TestUsuariosRules : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveNeedsAChangeAndEqualPasswords();
    void anAddRefusesATakenNameWhateverItsCase_data();
    void anAddRefusesATakenNameWhateverItsCase();
    void aModificationChangesTheUserShown();
    void aModificationNeedsAUserShown();
    void deleteRefusals_data();
    void deleteRefusals();
    void deleteChecksAgainWhenItDeletes();
    void searchListsNamesContainingTheText_data();
    void searchListsNamesContainingTheText();

private:
    UserRecord stored(const QString &name) const
    {
        store::TableView users(*m_db, QStringLiteral("Usuarios"));
        users.setIndex(QStringLiteral("usuario"));
        return users.seek(name) ? shell::readUser(users) : UserRecord{QStringLiteral("<none>"), {}, {}, {}, false};
    }
    // Reads the "estado" column, which UserRecord does not carry, so the tests can see whether a
    // save keeps or clears it.
    QString storedEstado(const QString &name) const
    {
        store::TableView users(*m_db, QStringLiteral("Usuarios"));
        users.setIndex(QStringLiteral("usuario"));
        return users.seek(name) ? users.value(QStringLiteral("estado")) : QStringLiteral("<none>");
    }
    // Counts every row of the table, with no index involved, so the added and renamed users in the
    // tests show up directly in this number.
    long long userCount() const { return store::TableView(*m_db, QStringLiteral("Usuarios")).recordCount(); }

    // Declared in the order init builds them. cleanup tears them down in the reverse order,
    // because m_rules works on *m_db.
    std::unique_ptr<TempDatabase> m_folder;
    std::unique_ptr<store::Database> m_db;
    std::unique_ptr<UserRules> m_rules;
};

void TestUsuariosRules::init()
{
    // The fixture already holds ADMIN, so after these three calls the table has four users, the
    // count the modification test checks.
    m_folder = std::make_unique<TempDatabase>();
    m_folder->setUser(QStringLiteral("JUAN"), QStringLiteral("J1"), QStringLiteral("Activo"));
    m_folder->setUser(QStringLiteral("ANA"), QStringLiteral("A1"));
    m_folder->setUser(QStringLiteral("PEDRO"), QStringLiteral("P1"));
    // Lowercase on purpose while the table stores ADMIN, so the logged-in check in deleteRefusals
    // ("logged in, other case") must ignore letter case.
    session::UsuarioActual() = QStringLiteral("admin");  // as typed at the login
    // Opened only after the users are written, so the rules and the helpers all see the same four
    // rows through m_db.
    m_db = store::DatabaseFolder::current().open(store::files::Opcion);
    m_rules = std::make_unique<UserRules>(*m_db);
}

void TestUsuariosRules::cleanup()
{
    // The rules go first because they hold a reference to the database, and the database goes
    // before the folder that holds its files.
    m_rules.reset();
    m_db.reset();
    m_folder.reset();
    session::UsuarioActual().clear();
}

void TestUsuariosRules::saveNeedsAChangeAndEqualPasswords()
{
    const UserRecord luis{QStringLiteral("LUIS"), QStringLiteral("CLAVE1"), QStringLiteral("CAJERO"),
                          QStringLiteral("30111222"), true};
    // Idle: no add and no modification is open, so even a complete record with matching passwords
    // has nothing to save.
    QVERIFY(!m_rules->bandera());
    QCOMPARE(m_rules->grabar(luis, luis.contrasena), Save::NothingToSave);
    QVERIFY(!m_rules->passwordsUnlocked());
    QVERIFY(!m_rules->detailsUnlocked());

    m_rules->agregar();
    QVERIFY(m_rules->bandera());
    QVERIFY(m_rules->banNuevo());
    QVERIFY(m_rules->passwordsUnlocked());
    // "CLAVE" against "CLAVE1" is refused, and the add stays open so the operator can type the
    // verification again.
    QCOMPARE(m_rules->grabar(luis, QStringLiteral("CLAVE")), Save::PasswordsDiffer);  // one character short
    QVERIFY(m_rules->bandera());  // still open
    // An empty name with equal passwords is refused as NoName. banNuevo still holds afterwards, so
    // a refusal never ends the add.
    QCOMPARE(m_rules->grabar(UserRecord{QString(), QStringLiteral("X"), {}, {}, false}, QStringLiteral("X")),
             Save::NoName);
    QVERIFY(m_rules->banNuevo());
    // Neither refusal wrote anything.
    QCOMPARE(stored(QStringLiteral("LUIS")).usuario, QStringLiteral("<none>"));

    QCOMPARE(m_rules->grabar(luis, QStringLiteral("CLAVE1")), Save::Saved);
    const UserRecord back = stored(QStringLiteral("LUIS"));
    QCOMPARE(back.contrasena, QStringLiteral("CLAVE1"));
    QCOMPARE(back.descripcion, QStringLiteral("CAJERO"));
    QCOMPARE(back.dni, QStringLiteral("30111222"));
    QVERIFY(back.internet);
    // A user added through the rules gets an empty estado. The modification test shows that an
    // existing estado is kept.
    QCOMPARE(storedEstado(QStringLiteral("LUIS")), QString());
    QVERIFY(!m_rules->bandera());
    QVERIFY(!m_rules->banNuevo());
    // A save locks the passwords again, not the other boxes.
    QVERIFY(!m_rules->passwordsUnlocked());
    QVERIFY(m_rules->detailsUnlocked());
    // Back to idle after the save, so saving the same record again reports NothingToSave.
    QCOMPARE(m_rules->grabar(luis, luis.contrasena), Save::NothingToSave);
}

void TestUsuariosRules::anAddRefusesATakenNameWhateverItsCase_data()
{
    QTest::addColumn<QString>("name");
    // Matches the stored name exactly.
    QTest::newRow("same") << "ANA";
    // Differs only in letter case, so the name check must fold case.
    QTest::newRow("other case") << "ana";
    // Matches ADMIN, the user the fixture creates, written in mixed case.
    QTest::newRow("the first user") << "Admin";
}

void TestUsuariosRules::anAddRefusesATakenNameWhateverItsCase()
{
    QFETCH(QString, name);
    m_rules->agregar();
    const long long before = userCount();
    // The refusal writes nothing, which the unchanged count below confirms.
    QCOMPARE(m_rules->grabar(UserRecord{name, QStringLiteral("Z"), {}, {}, false}, QStringLiteral("Z")), Save::NameTaken);
    QCOMPARE(userCount(), before);
    QVERIFY(m_rules->banNuevo());  // the add stays open for another name
    // Appending "2" gives a free name, and the same open add saves it without a new agregar.
    QCOMPARE(m_rules->grabar(UserRecord{name + QStringLiteral("2"), QStringLiteral("Z"), {}, {}, false},
                             QStringLiteral("Z")),
             Save::Saved);
    QCOMPARE(userCount(), before + 1);
}

void TestUsuariosRules::aModificationChangesTheUserShown()
{
    // modificar works on the name set here and not on a record argument.
    m_rules->setShown(QStringLiteral("JUAN"));
    QVERIFY(m_rules->modificar());
    QVERIFY(m_rules->bandera());
    QVERIFY(!m_rules->banNuevo());
    UserRecord juan = stored(QStringLiteral("JUAN"));
    juan.contrasena = QStringLiteral("NUEVA");
    juan.descripcion = QStringLiteral("ENCARGADO");
    QCOMPARE(m_rules->grabar(juan, QStringLiteral("NUEVA")), Save::Saved);
    QCOMPARE(stored(QStringLiteral("JUAN")).contrasena, QStringLiteral("NUEVA"));
    QCOMPARE(storedEstado(QStringLiteral("JUAN")), QStringLiteral("Activo"));  // the login's mark stays
    QCOMPARE(userCount(), 4LL);

    // A new name: the same record, unless another user has the name.
    m_rules->setShown(QStringLiteral("PEDRO"));
    QVERIFY(m_rules->modificar());
    UserRecord pedro = stored(QStringLiteral("PEDRO"));
    // Renaming onto another user's name is refused like an add would be.
    pedro.usuario = QStringLiteral("ANA");
    QCOMPARE(m_rules->grabar(pedro, pedro.contrasena), Save::NameTaken);
    pedro.usuario = QStringLiteral("PEDRO LUIS");
    QCOMPARE(m_rules->grabar(pedro, pedro.contrasena), Save::Saved);
    // A rename rewrites the same row: the old name disappears, the password P1 moves with it, and
    // the count stays at four.
    QCOMPARE(stored(QStringLiteral("PEDRO")).usuario, QStringLiteral("<none>"));
    QCOMPARE(stored(QStringLiteral("PEDRO LUIS")).contrasena, QStringLiteral("P1"));
    QCOMPARE(userCount(), 4LL);

    // The logged-in user renamed stays the logged-in user.
    m_rules->setShown(QStringLiteral("ADMIN"));
    QVERIFY(m_rules->modificar());
    UserRecord admin = stored(QStringLiteral("ADMIN"));
    admin.usuario = QStringLiteral("JEFE");
    // The save also updates the session when the renamed row is the logged-in one, so "admin"
    // becomes "JEFE" and the delete check still recognises it.
    QCOMPARE(m_rules->grabar(admin, admin.contrasena), Save::Saved);
    QCOMPARE(session::UsuarioActual(), QStringLiteral("JEFE"));
    QCOMPARE(m_rules->canDelete(QStringLiteral("JEFE")), Delete::LoggedIn);
}

void TestUsuariosRules::aModificationNeedsAUserShown()
{
    // With no user shown, modificar returns false and leaves the rules idle with the passwords
    // locked.
    QVERIFY(!m_rules->modificar());
    QVERIFY(!m_rules->bandera());
    QVERIFY(!m_rules->passwordsUnlocked());

    // The user shown was deleted at another workstation meanwhile: the save
    // stores it again instead of failing.
    m_rules->setShown(QStringLiteral("ANA"));
    QVERIFY(m_rules->modificar());
    UserRecord ana = stored(QStringLiteral("ANA"));
    {
        store::TableView users(*m_db, QStringLiteral("Usuarios"));
        users.setIndex(QStringLiteral("usuario"));
        QVERIFY(users.seek(QStringLiteral("ANA")));
        // Removes the row behind the rules' back while the modification is open.
        users.deleteCurrent();
    }
    // grabar finds no row under the name and writes a new one, so the user comes back with
    // password A1.
    QCOMPARE(m_rules->grabar(ana, ana.contrasena), Save::Saved);
    QCOMPARE(stored(QStringLiteral("ANA")).contrasena, QStringLiteral("A1"));
}

void TestUsuariosRules::deleteRefusals_data()
{
    QTest::addColumn<QStringList>("users");   // the table's users
    QTest::addColumn<QString>("name");
    QTest::addColumn<Delete>("verdict");
    const QStringList all{"ADMIN", "JUAN", "ANA", "PEDRO"};
    QTest::newRow("empty name") << all << "" << Delete::NoName;
    QTest::newRow("unknown") << all << "NADIE" << Delete::NotFound;
    QTest::newRow("logged in, other case") << all << "ADMIN" << Delete::LoggedIn;
    QTest::newRow("the last user") << QStringList{"PEDRO"} << "PEDRO" << Delete::LastUser;
    QTest::newRow("another user") << all << "ana" << Delete::Allowed;
}

void TestUsuariosRules::deleteRefusals()
{
    QFETCH(QStringList, users);
    QFETCH(QString, name);
    QFETCH(Delete, verdict);
    {
        store::TableView view(*m_db, QStringLiteral("Usuarios"));
        // Trims the table to the row's user list before anything else runs, so "the last user"
        // really has one row.
        for (view.moveFirst(); !view.eof(); view.moveNext())
            if (!users.contains(view.value(QStringLiteral("usuario"))))
                view.deleteCurrent();
    }
    const long long before = userCount();
    // Opens an add so the test can see which outcomes end it.
    m_rules->agregar();
    QCOMPARE(m_rules->canDelete(name), verdict);
    if (verdict == Delete::Allowed) {
        QCOMPARE(m_rules->remove(name), Delete::Deleted);
        QCOMPARE(userCount(), before - 1);
        QVERIFY(!m_rules->bandera());   // a delete ends the add
        return;
    }
    // remove gives the same refusal that canDelete gave and touches neither the table nor the open
    // add.
    QCOMPARE(m_rules->remove(name), verdict);
    QCOMPARE(userCount(), before);
    QVERIFY(m_rules->bandera());
}

void TestUsuariosRules::deleteChecksAgainWhenItDeletes()
{
    // With no one logged in, LoggedIn cannot be the answer and only the row count decides.
    session::UsuarioActual().clear();
    m_folder->removeAllUsers();
    m_folder->setUser(QStringLiteral("ANA"), QStringLiteral("A1"));
    m_folder->setUser(QStringLiteral("JUAN"), QStringLiteral("J1"));
    QCOMPARE(m_rules->canDelete(QStringLiteral("ANA")), Delete::Allowed);
    // Before the operator answers, another workstation deletes JUAN.
    {
        store::TableView users(*m_db, QStringLiteral("Usuarios"));
        users.setIndex(QStringLiteral("usuario"));
        QVERIFY(users.seek(QStringLiteral("JUAN")));
        users.deleteCurrent();
    }
    // remove counts again instead of trusting the earlier Allowed. One row is left, so the answer
    // is LastUser and ANA stays.
    QCOMPARE(m_rules->remove(QStringLiteral("ANA")), Delete::LastUser);
    QCOMPARE(userCount(), 1LL);
}

void TestUsuariosRules::searchListsNamesContainingTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // Matches anywhere in the name: "AN" is the start of ANA and the middle of JUAN. Names come
    // out in name order.
    QTest::newRow("AN") << "AN" << QStringList{"ANA", "JUAN"};
    QTest::newRow("empty: everybody") << "" << QStringList{"ADMIN", "ANA", "JUAN", "PEDRO"};
    // The match is case-sensitive, so lowercase text finds none of the uppercase names.
    QTest::newRow("letter case counts") << "an" << QStringList{};
    QTest::newRow("at the end") << "RO" << QStringList{"PEDRO"};
    QTest::newRow("nobody") << "XYZ" << QStringList{};
}

void TestUsuariosRules::searchListsNamesContainingTheText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QStringList found;
    // usersContaining reads the table directly, without going through UserRules.
    for (const UserRecord &user : shell::usersContaining(*m_db, text))
        found << user.usuario;
    QCOMPARE(found, names);
}

QTEST_GUILESS_MAIN(TestUsuariosRules)
#include "tst_usuarios_rules.moc"
