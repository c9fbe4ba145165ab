#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class RangoClienteCtaCte;
}
namespace reports {
class ListingPreview;
}

namespace accounts {

class StatementFiles;

// The account statement window "Clientes" (RangoClienteCtaCte): a
// customer's current account over a range of dates.
//   "&Consultar"  re-prices every delivery-note line at the present list-1
//                 prices, writes the customer and range into Consultas and
//                 shows the delivery-note listing; the fields stay
//   "&Grabar"     records the payment of the range: the customer's balance
//                 lowered by the sum of the stored line totals, ULT_PAGO,
//                 one Pagos record; the window is cleared without a message
// Both refuse, with a message and without changing anything, an empty code,
// a date that is empty or not a date, and a first date after the last;
// "&Grabar" also a customer that is not stored, and asks before paying a
// second time a range that ends on the same day.
class RangoClienteCtaCte : public QWidget {
    Q_OBJECT
public:
    // Opens the four files of the current database folder (throws
    // store::StoreError when it cannot).
    explicit RangoClienteCtaCte(QWidget *parent = nullptr);
    ~RangoClienteCtaCte() override;

    void Blanquear();
    // Enter in Text1: looks the customer up and shows it.
    void CargaDesdeBaseDatos();
    // Waits one second while the user interface keeps running.
    void Pausa();

    // "&Consultar" and "&Grabar"; false when refused or cancelled.
    bool Consultar();
    bool Grabar();

    // The listing the last "&Consultar" showed, while it is open.
    reports::ListingPreview *listing() const;

private:
    void openPicker();
    // Both buttons disabled while one of them works: a click that arrives
    // while the interface runs waits for the next press.
    void setButtonsEnabled(bool enabled);
    void showListing(reports::ListingPreview *listing);

    std::unique_ptr<Ui::RangoClienteCtaCte> m_ui;
    std::unique_ptr<StatementFiles> m_files;
    QPointer<reports::ListingPreview> m_listing;
};

} // namespace accounts
