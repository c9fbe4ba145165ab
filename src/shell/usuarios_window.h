#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class Usuarios;
}
namespace forms {
class RecordWindow;
}
namespace store {
class TableView;
}

namespace shell {

class UserRules;
struct UserRecord;

// The user administration window "Usuarios": adds, looks up, browses,
// changes and deletes the users who may log in. Agregar and Modificar open
// a change (see UserRules); until it is saved the window neither browses
// nor closes. Text1 takes a user name: Enter looks it up (during an add it
// moves on), Escape opens the picker ConsUsuario.
class Usuarios : public QWidget {
    Q_OBJECT
public:
    // Opens Opcion.mdb of the current database folder (throws
    // store::StoreError when it cannot).
    explicit Usuarios(QWidget *parent = nullptr);
    ~Usuarios() override;

    const UserRules &rules() const { return *m_rules; }

    // Empties every box and the internet flag.
    void Blanquear();

protected:
    // Refused, with its message, while a change is pending.
    void closeEvent(QCloseEvent *event) override;

private:
    void showUser(const store::TableView &view);
    UserRecord fromBoxes() const;
    void applyLocks();
    void lookupOnEnter();
    void passwordOnEnter();
    void agregar();
    void modificar();
    void grabar();
    void eliminar();
    void browse(bool forward);
    void openPicker();

    std::unique_ptr<Ui::Usuarios> m_ui;
    std::unique_ptr<forms::RecordWindow> m_record;
    std::unique_ptr<UserRules> m_rules;
};

} // namespace shell
