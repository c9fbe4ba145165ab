/*
 * Applies the user administration rules to the table Usuarios of the options file, apart from any
 * widget. UserRules keeps the stored name of the user shown and the add and modify flags. agregar
 * or modificar set these, grabar checks the boxes and writes one record in a transaction, and
 * finish clears them after a save or delete. Deletion is judged by one routine, run by canDelete
 * and again inside remove's transaction. The rules compare names without regard to letter case,
 * while the search in usersContaining is case sensitive.
 */
#include "user_rules.h"

#include "common/session.h"
#include "store/record_store.h"

namespace shell {

namespace {

const QString kTable = QStringLiteral("Usuarios");
const QString kIndex = QStringLiteral("usuario");
const QString kUsuario = QStringLiteral("usuario");
const QString kSi = QStringLiteral("Si");
const QString kNo = QStringLiteral("No");

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void writeUser(store::TableView &record, const UserRecord &user)
{
    record.setValue(kUsuario, user.usuario);
    record.setValue(QStringLiteral("contrasena"), user.contrasena);
    record.setValue(QStringLiteral("descripcion"), user.descripcion);
    record.setValue(QStringLiteral("dni"), user.dni);
    record.setValue(QStringLiteral("internet"), user.internet ? kSi : kNo);
}

} // namespace

UserRecord readUser(const store::TableView &view)
{
    UserRecord user;
    user.usuario = view.value(kUsuario);
    user.contrasena = view.value(QStringLiteral("contrasena"));
    user.descripcion = view.value(QStringLiteral("descripcion"));
    user.dni = view.value(QStringLiteral("dni"));
    // The flag is written as Si or No, and any stored text other than exactly Si reads as false.
    user.internet = view.value(QStringLiteral("internet")) == kSi;
    return user;
}

QList<UserRecord> usersContaining(store::Database &opcion, const QString &text)
{
    QList<UserRecord> found;
    store::TableView users(opcion, kTable);
    users.setIndex(kIndex);
    for (users.moveFirst(); !users.eof(); users.moveNext()) {
        // Contains with an empty text is true, so an empty search lists every user.
        if (users.value(kUsuario).contains(text, Qt::CaseSensitive))
            found.append(readUser(users));
    }
    return found;
}

UserRules::UserRules(store::Database &opcion) : m_db(opcion)
{
    // The table must be there: fail when the window opens, not on a save.
    store::TableView users(m_db, kTable);
}

void UserRules::agregar()
{
    m_shown.clear();
    m_bandera = m_banNuevo = true;
    m_passwordsUnlocked = m_detailsUnlocked = true;
}

bool UserRules::modificar()
{
    if (m_shown.isEmpty())
        return false;
    m_bandera = true;
    m_passwordsUnlocked = m_detailsUnlocked = true;
    return true;
}

void UserRules::finish()
{
    m_bandera = m_banNuevo = false;
    // m_detailsUnlocked is left as it is, so the description and DNI boxes stay typeable after a
    // save or delete.
    m_passwordsUnlocked = false;
    m_shown.clear();
}

UserRules::SaveOutcome UserRules::grabar(const UserRecord &boxes, const QString &verification)
{
    if (!m_bandera)
        return SaveOutcome::NothingToSave;
    if (boxes.contrasena != verification)
        return SaveOutcome::PasswordsDiffer;
    if (boxes.usuario.isEmpty())
        return SaveOutcome::NoName;

    store::Transaction tx(m_db);
    store::TableView users(m_db, kTable);
    users.setIndex(kIndex);
    // A modification changes the stored record only while the shown name is still found. Example:
    // JUAN is shown but another workstation removed its record, so changing is false and the boxes
    // are added as a new user.
    const bool changing = !m_banNuevo && !m_shown.isEmpty() && users.seek(m_shown);
    // A name is taken when another record has it; a changed user may keep
    // its own name, in any letter case.
    const bool renamed = !changing || !sameName(boxes.usuario, m_shown);
    // Example: shown JUAN and boxes juan give renamed false, and no lookup is made. Boxes PEDRO
    // while PEDRO is stored give NameTaken, returned before the commit, so nothing is written.
    if (renamed && users.seek(boxes.usuario))
        return SaveOutcome::NameTaken;
    if (changing) {
        // The name check may have moved the view, so the shown record is sought again before
        // editing.
        users.seek(m_shown);
        users.edit();
    } else {
        users.addNew();
        // A new record gets an empty estado, since writeUser sets only the other five fields.
        users.setValue(QStringLiteral("estado"), QString());
    }
    writeUser(users, boxes);
    users.update();
    tx.commit();

    // The session name follows only a rename of the record the logged-in user is using.
    if (changing && renamed && sameName(session::UsuarioActual(), m_shown))
        session::UsuarioActual() = boxes.usuario;
    finish();
    return SaveOutcome::Saved;
}

UserRules::DeleteCheck UserRules::check(store::TableView &users, const QString &name) const
{
    if (name.isEmpty())
        return DeleteCheck::NoName;
    users.setIndex(kIndex);
    if (!users.seek(name))
        return DeleteCheck::NotFound;
    // The logged-in check comes after the existence check, so an unknown name reports NotFound
    // first.
    if (sameName(name, session::UsuarioActual()))
        return DeleteCheck::LoggedIn;
    // Counts the non-empty names other than this one, ignoring letter case. Example: the names
    // ANA, ana and an empty one, deleting ANA: others is 0, so the result is LastUser.
    int others = 0;
    for (users.moveFirst(); !users.eof(); users.moveNext())
        if (!users.value(kUsuario).isEmpty() && !sameName(users.value(kUsuario), name))
            ++others;
    return others == 0 ? DeleteCheck::LastUser : DeleteCheck::Allowed;
}

UserRules::DeleteCheck UserRules::canDelete(const QString &name) const
{
    store::TableView users(m_db, kTable);
    return check(users, name);
}

UserRules::DeleteCheck UserRules::remove(const QString &name)
{
    // The check runs again on the view inside the transaction, so the delete follows what the
    // table holds now rather than canDelete's earlier answer.
    store::Transaction tx(m_db);
    store::TableView users(m_db, kTable);
    const DeleteCheck verdict = check(users, name);
    if (verdict != DeleteCheck::Allowed)
        return verdict;
    // The counting loop in check moved the view, so the name is sought again before the record is
    // deleted.
    users.seek(name);
    users.deleteCurrent();
    tx.commit();
    finish();
    return DeleteCheck::Deleted;
}

} // namespace shell
