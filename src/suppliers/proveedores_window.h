#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;

namespace Ui {
class Proveedores;
}
namespace forms {
class RecordWindow;
}
namespace store {
class TableView;
}

namespace suppliers {

enum class VatShown;

// The supplier window "Proveedores": creates, looks up, browses, changes
// and deletes suppliers. The supplier picker ConsListaProveedor drives it
// through CrearProveedor, BuscarEntrada and BorrarProveedor after putting a
// code into Text1.
class Proveedores : public QWidget {
    Q_OBJECT
public:
    // Opens Proveedores.mdb of the current database folder (throws
    // store::StoreError when it cannot).
    explicit Proveedores(QWidget *parent = nullptr);
    ~Proveedores() override;

    // Empties the window and proposes the next code in Text1.
    Q_INVOKABLE void CrearProveedor();
    // Looks up the code in Text1 and shows the supplier (the focus stays).
    Q_INVOKABLE void BuscarEntrada();
    // Looks up the code in Text1, shows the supplier and asks; Yes deletes
    // it and empties the window, No leaves everything as it is.
    Q_INVOKABLE void BorrarProveedor();

    void Blanquear();
    void CargarComboIVA();
    // The keyed view's record (the combo shows the list entry), the ordered
    // view's record (the combo shows the stored two letters).
    void CargaDesdeBaseDatos();
    void CargaDesdeBaseDatos2();

private:
    void showRecord(const store::TableView &record, VatShown vat);
    void lookupOnEnter();
    void grabar();
    void borrar();
    void openPicker();

    std::unique_ptr<Ui::Proveedores> m_ui;
    std::unique_ptr<forms::RecordWindow> m_record;
    QList<QLineEdit *> m_text;  // Text1 .. Text11
};

} // namespace suppliers
