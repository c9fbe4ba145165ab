#pragma once

#include "utilities/reports/report.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace store {
class Database;
class DatabaseFolder;
class TableView;
}

// The account statement: a customer's delivery-note lines over a range of
// dates, re-priced at the present list-1 prices, listed, and paid.
namespace accounts {

// The first and last day of a range, both included.
struct DateRange {
    QDate first;
    QDate last;
};

// The range typed in the two date boxes, or the operator's message for the
// first thing wrong with it: a box empty or not holding a date, or a first
// date after the last.
struct RangeCheck {
    std::optional<DateRange> range;
    QString problem;
};
RangeCheck readRange(const QString &firstText, const QString &lastText);

// The customer as the statement window shows it.
struct StatementCustomer {
    QString code;   // COD_CLIENT
    QString name;   // RAZON_SOC
    QString cuit;   // CUIT
    QString vat;    // TIPO_IVA
};

// Re-prices every line of CtasCtes1 on `db` (which also holds Articulos):
// a line whose article is stored with a list-1 price gets pr1_art := NE1
// and pr2_art := NE1 times can_art written "0.00"; a line whose article is
// gone, or has no list-1 price, keeps its prices; no other field changes.
// Lines of every customer and date. Writes nothing in a line that already
// holds those prices. Does not begin a unit of work of its own: the caller
// holds one. `tick` (if set) is called after every few thousand lines, so
// that a window can keep painting. Returns the number of lines rewritten.
int repriceLines(store::Database &db, const std::function<void()> &tick = {});

// The sum of pr2_art over the lines of CtasCtes1 on `db` whose cod_cli is
// `code` and whose fechaf lies in the range, both days included; rounded
// to two decimals.
double sumLines(store::Database &db, const QString &code, const DateRange &range);

// The four files the statement window works on (Articulos, Clientes,
// CtasCtes and Pagos), opened as one unit for as long as the window is open.
class StatementFiles {
public:
    // Throws store::StoreError naming a file that is missing or cannot be
    // opened.
    explicit StatementFiles(const store::DatabaseFolder &folder);
    ~StatementFiles();
    StatementFiles(const StatementFiles &) = delete;
    StatementFiles &operator=(const StatementFiles &) = delete;

    store::Database &unit() const { return *m_unit; }

    // The customer stored under `code` (sought as typed), or nothing.
    std::optional<StatementCustomer> customer(const QString &code) const;

    struct Statement {
        int repriced = 0;              // lines rewritten
        reports::ReportData listing;   // the delivery-note listing's rows
    };
    // "&Consultar", as one unit of work: re-prices every line, writes the
    // customer code and the two dates into the one record of Consultas (the
    // only one left there), and reads the delivery-note listing for them.
    // Another workstation's statement cannot come between the parameters
    // and the listing. Throws store::StoreError with nothing changed.
    Statement consultar(const QString &code, const DateRange &range, const std::function<void()> &tick = {});

    // Whether a payment of that customer with that last date is stored.
    bool paymentExists(const QString &code, const QDate &last) const;

    struct Payment {
        bool customerFound = false;   // false: nothing was written
        double total = 0;
    };
    // "&Grabar", as one unit of work: the sum of the customer's stored line
    // totals in the range lowers SALDO, ULT_PAGO := the last date, and one
    // Pagos record is appended with the customer's fields as shown, the sum
    // and the last date. A customer that is not stored writes nothing.
    // Throws store::StoreError with nothing changed.
    Payment grabar(const StatementCustomer &shown, const DateRange &range);

private:
    std::unique_ptr<store::Database> m_unit;
    std::unique_ptr<store::TableView> m_customers;   // keyed on COD_CLIENT
};

} // namespace accounts
