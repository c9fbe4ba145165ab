#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;

namespace Ui {
class Clientes;
}
namespace forms {
class RecordWindow;
}
namespace store {
class TableView;
}

namespace accounts {

struct Customer;

// The customer window "Clientes": creates, looks up, browses, changes and
// deletes customers. It never writes the balance or the last-payment date.
// The customer picker drives it through CrearCliente, BuscarEntrada and
// BorrarCliente after putting a code into Text1.
class Clientes : public QWidget {
    Q_OBJECT
public:
    // Opens Clientes.mdb of the current database folder (throws
    // store::StoreError when it cannot).
    explicit Clientes(QWidget *parent = nullptr);
    ~Clientes() override;

    Q_INVOKABLE void CrearCliente();
    Q_INVOKABLE void BuscarEntrada();
    Q_INVOKABLE void BorrarCliente();
    void Blanquear();
    void CargaDesdeBaseDatos();
    void CargaDesdeBaseDatos2();
    void CargarComboIVA();

private:
    void lookupOnEnter();
    void grabar();
    void openPicker();
    void showRecord(const store::TableView &view);
    Customer fromBoxes() const;

    std::unique_ptr<Ui::Clientes> m_ui;
    std::unique_ptr<forms::RecordWindow> m_record;  // Data1 (keyed) and Data2 (ordered)
    QList<QLineEdit *> m_text;                      // Text1 .. Text11 (index 0 .. 10)
};

} // namespace accounts
