#pragma once

#include "sales/documents.h"
#include "sales/ticket_printing.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace store {
class Database;
class DatabaseFolder;
}
namespace sales {
class PrinterFiscal;
}

// Delivery notes: goods handed over on current account. A note is a
// document of CtasCtes.mdb (header and lines, as the sales documents) whose
// total is charged to the customer's SALDO in Clientes.mdb; it is printed
// on the fiscal printer as a non-fiscal document.
namespace accounts {

// ---- The printout -----------------------------------------------------------

// The printer's line attributes, sent as the first character of a line.
inline constexpr QChar kRemitoLarge{0xF2};   // the title line
inline constexpr QChar kRemitoStrong{0xF1};  // number, notice, signature lines

// The width of every line of the printout.
inline constexpr int kRemitoWidth = 40;

// "0000-000" and the note number without leading zeros: "000123" ->
// "0000-000123", "012345" -> "0000-00012345". A number that is not a whole
// number (or none) prints as "0000-000".
QString remitoNumberText(const QString &number);

// The tax number from its digits alone (dashes and blanks dropped), at least
// eleven digits with leading zeros, grouped 2-8-1: "20123456786" and
// "20-12345678-6" -> "20-12345678-6", DNI "12345678" -> "00-01234567-8".
// A number without digits prints "00-00000000-0".
QString remitoCuitText(const QString &cuit);

// A value laid into a 40-column line: left-aligned, blanks up to 40, a
// longer value cut at 40 characters.
QString remitoColumn(const QString &value);

struct RemitoRow {
    QString code;         // Text10
    QString quantity;     // Text12, exactly as shown
    QString description;  // Text11
};

struct RemitoPrint {
    QString number;        // Text2
    QString customerName;  // Text4
    QString vatCategory;   // Combo1
    QString cuit;          // Text5
    QString address;       // DOMICILIO of the customer
    QString city;          // CIUDAD
    QString province;      // PROVINCIA
    QList<RemitoRow> rows; // the grid rows whose code is not empty, in order
};

// The lines NoFiscalRemito sends, in order: the header block, two lines per
// row (code and quantity; description), the signature block. No prices.
QStringList remitoLines(const RemitoPrint &note);

// NoFiscalRemito: AbrirNoFiscal, every line with LineaNoFiscal,
// CerrarNoFiscal, as one document. The first operation the printer refuses
// ends it: nothing more is sent and the document left open is cancelled
// (see sales::FiscalDocumentRun); the outcome says what happened.
sales::PrintOutcome printRemito(sales::PrinterFiscal &printer, const RemitoPrint &note);

// ---- Storing and charging ---------------------------------------------------

struct CustomerAddress {
    QString address;   // DOMICILIO
    QString city;      // CIUDAD
    QString province;  // PROVINCIA
};

struct RemitoStored {
    QString number;          // the number it was stored under
    bool renumbered = false; // not the number given
};

// The two files a delivery note writes, CtasCtes.mdb and Clientes.mdb,
// opened as one unit for as long as the delivery-note window is open.
class DeliveryNoteFiles {
public:
    // Throws store::StoreError naming a file that is missing or cannot be
    // opened.
    explicit DeliveryNoteFiles(const store::DatabaseFolder &folder);
    ~DeliveryNoteFiles();
    DeliveryNoteFiles(const DeliveryNoteFiles &) = delete;
    DeliveryNoteFiles &operator=(const DeliveryNoteFiles &) = delete;

    store::Database &unit() const { return *m_unit; }
    sales::DocumentTables &documents() const { return *m_documents; }

    // What must be there before a note is printed, stored or charged: a
    // number, a customer code of a stored customer (headerProblem), at least
    // one row, and on every row a quantity and price the item grid accepts
    // with the line total they make (sales::checkRow; rows are counted as
    // the note's lines). Returns the operator's message for the first thing
    // missing, or empty.
    QString problem(const sales::Document &note) const;
    QString headerProblem(const sales::Document &note) const;

    // The address of the customer stored under `code`, sought again (empty
    // when there is no such customer).
    CustomerAddress address(const QString &code) const;

    // The note's header and lines stored in CtasCtes.mdb and its total added
    // to the customer's SALDO in Clientes.mdb as one unit of work: both files
    // change together or neither does, also when the program is killed half
    // way. The number is decided inside the unit (another workstation that
    // stored the same number first makes this note take the next free one:
    // the result says so). Throws store::StoreError or
    // sales::NumberingError with nothing stored or charged.
    RemitoStored store(const sales::Document &note) const;

    // A stored note shown again: whether `note` (its customer, total and
    // lines) is the copy stored under its number. A reprint stores and
    // charges nothing; a note changed after it was shown is not stored again
    // under the same number.
    bool isStoredCopy(const sales::Document &note) const;

private:
    std::unique_ptr<store::Database> m_unit;
    std::unique_ptr<sales::DocumentTables> m_documents;
    std::unique_ptr<store::TableView> m_customers;  // keyed on COD_CLIENT
};

} // namespace accounts
