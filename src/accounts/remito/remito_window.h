#pragma once

#include "accounts/delivery_notes.h"
#include "sales/fiscal_printer.h"
#include "sales/ticket_printing.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class Remito;
}
namespace store {
class TableView;
}
namespace sales {
class ItemGrid;
}

namespace accounts {

// The delivery-note window "Remito": goods handed to a customer on current
// account. The operator takes a number (Enter in the empty "Nº Int:"),
// looks the customer up, enters the articles on the item grid and presses
// "&Grabar": the note is checked, stored in "CtasCtes.mdb" with its total
// charged to the customer's SALDO as one unit of work, then printed on the
// fiscal printer as a non-fiscal document, and the window is cleared for
// the next note. A stored note is shown again by typing its number; "&Grabar"
// on it prints it again without storing or charging it a second time.
//
// Controls (remito_window.ui):
//   "Text2"  "Nº Int:"      the number; keeps its colour when focused.
//                           Enter: a new number or a stored note shown.
//   "Text1"                 the date, disabled and locked.
//   "Text7"  "Codigo:"      customer code. Enter: lookup; Escape: the
//                           picker ConsListaClienteR; Down: Text4.
//   "Text4"  "Ape. y Nom.:" name. Enter, Down: Combo1; Up: Text7.
//   "Combo1" "IVA:"         VAT category text, typed (no list). Enter,
//                           Down: Text5; Up: Text4.
//   "Text5"  "CUIT:"        tax number. Enter, Down: the first code; Up:
//                           Combo1.
//   "Option1" "Contado", "Option2" "Cta.Cte." in "Frame2": shown, read by
//                           nothing.
//   the item grid "ItemGrid" (sales::ItemGrid: "&Grabar" as its end
//                           button, ConsultaArticulos4precios on Escape,
//                           CodigoBarrasRemito on "C", no VAT columns, the
//                           marks stored with the lines).
//   "Text6"  "TOTAL $"      the note total, locked.
//   "Command1" "&Grabar", "Command2" "&Cerrar".
class Remito : public QWidget {
    Q_OBJECT
public:
    // Opens "CtasCtes.mdb", "Clientes.mdb" and "Articulos.mdb" of the
    // current database folder (throws store::StoreError naming a file that
    // cannot be opened) and shows an empty note dated today.
    explicit Remito(QWidget *parent = nullptr);
    ~Remito() override;

    // ---- Routines -----------------------------------------------------------
    // Enter in Text2.
    void NumeroEnter();
    // Enter in Text7: the customer sought by COD_CLIENT.
    void ClienteEnter();
    // Escape in Text7: ConsListaClienteR.
    void ClienteEscape();
    // The customer the lookup found into the block; a field the customer
    // lacks becomes empty.
    void CargaDesdeBaseDatos();
    // Fills the window from a stored note (after Blanquear).
    void CargaRemitoDesdeBaseDatos(const sales::Document &note);
    // "&Grabar". Returns true when the note was stored (or, for a stored note
    // shown again, printed again); false, with a message and nothing
    // printed, stored or charged, when it was refused.
    bool Grabar();
    // Prints the note on the screen with the given number (NoFiscalRemito):
    // the address lines from the customer sought again by the code in Text7.
    sales::PrintOutcome NoFiscalRemito(const QString &number);
    // Empties the customer block, the total and the grid; keeps the number
    // and the date.
    void Blanquear();
    void Sumar();
    void Pausa();

    // The note on the screen, as it would be stored.
    sales::Document document() const;
    sales::ItemGrid *grid() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void wireKeys();
    bool reprint(const sales::Document &note);
    void clearForNextNote();
    bool askToDiscard();
    bool hasUnstoredEntries() const;

    std::unique_ptr<Ui::Remito> m_ui;
    std::unique_ptr<DeliveryNoteFiles> m_files;
    std::unique_ptr<store::TableView> m_customers;  // keyed on COD_CLIENT
    sales::PrinterFiscal m_printer;
    // The number of the stored note on the screen (empty for a new one).
    QString m_shownNumber;
};

} // namespace accounts
