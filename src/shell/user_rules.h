#pragma once

#include <QList>
#include <QString>

namespace store {
class Database;
class TableView;
}

// The rules of the user administration window, without any window: its
// state (a change pending, an add under way), what a save writes, and which
// users may be deleted.
namespace shell {

// One user as the window shows it.
struct UserRecord {
    QString usuario;
    QString contrasena;
    QString descripcion;
    QString dni;
    bool internet = false;  // stored as "Si" / "No"
};

// The user where `view` stands on the table Usuarios.
UserRecord readUser(const store::TableView &view);

// Every user whose name contains `text` (anywhere, letter case compared
// exactly), in the order of the users' index; an empty text gives every
// user.
QList<UserRecord> usersContaining(store::Database &opcion, const QString &text);

// The state of the window over the table `Usuarios` of an open options
// file: Bandera (a change to save: an add or a modification) and BanNuevo
// (an add). Both false at first and after a save.
class UserRules {
public:
    explicit UserRules(store::Database &opcion);

    bool bandera() const { return m_bandera; }
    bool banNuevo() const { return m_banNuevo; }
    // Whether the password boxes (Text2, Text3) and the other boxes (Text4,
    // Text5) may be typed into: both once an add or a modification begins;
    // a save locks the password boxes again.
    bool passwordsUnlocked() const { return m_passwordsUnlocked; }
    bool detailsUnlocked() const { return m_detailsUnlocked; }

    // The user on screen, by its stored name (empty: none). A modification
    // changes the user last shown.
    void setShown(const QString &storedName) { m_shown = storedName; }
    const QString &shown() const { return m_shown; }

    // Agregar: an add begins.
    void agregar();
    // Modificar: a modification of the user shown begins. False (nothing
    // changes) when no user is shown.
    bool modificar();

    enum class SaveOutcome {
        NothingToSave,    // no add or modification under way
        PasswordsDiffer,  // password and verification differ: the change stays open
        NoName,           // an empty user name: the change stays open
        NameTaken,        // another user has that name (letter case aside): the change stays open
        Saved,
    };
    // Grabar: with the boxes and the verification, adds the user (during an
    // add, or when the user shown is gone) or changes the user shown (who
    // may get a new name), in one transaction. Saved: the flags are cleared
    // and no user is shown. A logged-in user who gets a new name stays the
    // logged-in user under it. Throws store::StoreError (nothing written).
    SaveOutcome grabar(const UserRecord &boxes, const QString &verification);

    enum class DeleteCheck {
        NoName,    // no user name given
        NotFound,  // no user of that name
        LoggedIn,  // the user logged in at this workstation
        LastUser,  // the only user left: nobody could log in afterwards
        Allowed,
        Deleted,   // (remove only)
    };
    // Whether the user of that name may be deleted.
    DeleteCheck canDelete(const QString &name) const;
    // Deletes the user after checking again, in one transaction (another
    // workstation may have deleted users meanwhile); Deleted ends any add
    // or modification and shows no user. Otherwise what refused it.
    DeleteCheck remove(const QString &name);

private:
    DeleteCheck check(store::TableView &users, const QString &name) const;
    void finish();

    store::Database &m_db;
    QString m_shown;
    bool m_bandera = false;
    bool m_banNuevo = false;
    bool m_passwordsUnlocked = false;
    bool m_detailsUnlocked = false;
};

} // namespace shell
