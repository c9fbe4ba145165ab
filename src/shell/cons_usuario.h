#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;
class QTableWidget;

namespace Ui {
class ConsUsuario;
}
namespace store {
class Database;
}

namespace shell {

struct UserRecord;

// The user picker "Consulta - Usuarios" of the user window: "Buscar:" with
// the search box Text1 above the list MSFlexGrid1 (a header row and 499
// rows by 5 columns: a narrow first column, user name, description, DNI
// and a narrow last column). It opens listing every user.
//
// Keys:
//   search box  letters are upper-cased; Enter lists the users whose name
//               contains the text (an empty text: every user), then the
//               list takes the focus on the first row's name; Esc closes.
//   list        Enter or a double click takes the row's user name into the
//               caller's Text1, which gets the focus with the text
//               selected, and closes the picker (an empty row takes
//               nothing); Backspace goes back to the search box with its
//               text selected; Esc closes.
// More users than rows make the list longer.
class ConsUsuario : public QDialog {
    Q_OBJECT
public:
    // Opens the options file of the current database folder for as long as
    // the picker lives (throws store::StoreError when it cannot).
    explicit ConsUsuario(QWidget *caller);
    ~ConsUsuario() override;

    // Builds the picker for `caller`, deleted when it closes, and opens it
    // modally.
    static ConsUsuario *openFor(QWidget *caller);

    // The search of Enter in the search box.
    void Buscar();

    QLineEdit *searchBox() const;
    QTableWidget *list() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill(const QList<UserRecord> &users);
    void take();

    std::unique_ptr<Ui::ConsUsuario> m_ui;
    std::unique_ptr<store::Database> m_opcion;
    bool m_centred = false;
};

} // namespace shell
