/*
 * Implements the account statement's reads and writes on one database unit that holds Articulos,
 * Clientes, CtasCtes and Pagos. readRange turns the two typed dates into a DateRange or a message
 * for the operator. consultar, inside one transaction, re-prices the CtasCtes1 lines against each
 * article's NE1, rewrites the single Consultas parameter record and reads the delivery-note
 * listing that depends on those parameters. grabar, in its own transaction, sums the customer's
 * line totals over the range with sumLines, lowers SALDO by that sum and appends one Pagos record.
 */
#include "statement.h"

#include "common/formats.h"
#include "store/database_folder.h"
#include "store/record_store.h"
#include "utilities/reports/listings.h"


namespace accounts {

namespace {

const QString kLines = QStringLiteral("CtasCtes1");
const QString kNumero = QStringLiteral("numero");
const QString kCodArt = QStringLiteral("cod_art");
const QString kCanArt = QStringLiteral("can_art");
const QString kPr1 = QStringLiteral("pr1_art");
const QString kPr2 = QStringLiteral("pr2_art");
// The format every amount is written in, and the rounding applied before amounts are compared.
const QString kTwoDecimals = QStringLiteral("0.00");

// Lines read at a time, in the order written.
constexpr long long kStretch = 8192;

QString dateText(const QDate &date) { return fmt::formatDate(date); }

} // namespace

RangeCheck readRange(const QString &firstText, const QString &lastText)
{
    // Returns the parsed date or nothing, setting problem for an empty box or one that does not
    // parse; the text is trimmed both for parsing and for the message.
    const auto read = [](const QString &text, const QString &caption, QString &problem) -> std::optional<QDate> {
        if (text.trimmed().isEmpty()) {
            problem = QStringLiteral("Ingrese la %1 (dd/mm/aaaa).").arg(caption);
            return std::nullopt;
        }
        const auto date = fmt::parseDate(text.trimmed());
        if (!date)
            problem = QStringLiteral("La %1 «%2» no es una fecha válida (dd/mm/aaaa).").arg(caption, text.trimmed());
        return date;
    };
    RangeCheck check;
    // Only the first problem is reported: a bad first date returns before the last one is read.
    const auto first = read(firstText, QStringLiteral("Fecha Inicial"), check.problem);
    if (!first)
        return check;
    const auto last = read(lastText, QStringLiteral("Fecha Final"), check.problem);
    if (!last)
        return check;
    // Equal dates pass as a one-day range; a first date one day after the last is refused, with
    // both dates named.
    if (*first > *last) {
        check.problem = QStringLiteral("La Fecha Inicial (%1) es posterior a la Fecha Final (%2).")
                            .arg(dateText(*first), dateText(*last));
        return check;
    }
    check.range = DateRange{*first, *last};
    return check;
}

int repriceLines(store::Database &db, const std::function<void()> &tick)
{
    // The lines are read in stretches of the order written, each the lines
    // whose prices differ from their article's by more than what rounding to
    // cents leaves (lines on a rounding's edge come too, and are compared
    // exactly below): the engine does the join, and no stretch keeps the
    // window from painting for long.
    static const QString pending = QStringLiteral(
        "SELECT L.rowid, L.can_art, L.pr1_art, L.pr2_art, A.NE1 FROM CtasCtes1 AS L "
        "JOIN Articulos AS A ON A.ART = L.cod_art "
        "WHERE L.rowid > ?1 AND L.rowid <= ?2 AND A.NE1 IS NOT NULL AND (L.pr1_art IS NULL OR L.pr2_art IS NULL "
        "OR abs(L.pr1_art - A.NE1) > 1e-9 * (CASE WHEN abs(A.NE1) > 1 THEN abs(A.NE1) ELSE 1 END) "
        "OR abs(L.pr2_art - A.NE1 * coalesce(L.can_art, 0)) > 0.00499) "
        "ORDER BY L.rowid");
    long long last = 0;
    {
        store::QueryView extent(db, QStringLiteral("SELECT coalesce(max(rowid), 0) FROM CtasCtes1"));
        // last is the highest rowid; an empty table gives 0, and then the loop does not run and 0
        // is returned.
        last = fmt::parseWholeNumber(extent.value(0, 0)).value_or(0);
    }
    store::Command setPrices(db, QStringLiteral("UPDATE CtasCtes1 SET pr1_art = ?1, pr2_art = ?2 WHERE rowid = ?3"),
                             store::files::CtasCtes);
    int rewritten = 0;
    // Stretches cover rowids (from, from + 8192]: with last 20000 there are three, ending at 8192,
    // 16384 and 24576, and tick runs after each one.
    for (long long from = 0; from < last; from += kStretch) {
        store::QueryView lines(db, pending, {QString::number(from), QString::number(from + kStretch)});
        for (int r = 0; r < lines.rowCount(); ++r) {
            // price is NE1; the total is NE1 times the quantity, formatted to two decimals and
            // parsed back, so it is compared and stored as the rounded value (2.5 times 3 gives
            // 7.50).
            const double price = fmt::parseNumber(lines.value(r, 4)).value_or(0.0);
            const QString quantity = lines.value(r, 1);
            const QString totalText =
                fmt::formatNumber(price * fmt::parseNumberOrZero(quantity).value_or(0.0), kTwoDecimals);
            const double total = fmt::parseNumber(totalText).value_or(0.0);
            const QString unitText = lines.value(r, 2);
            const QString lineTotalText = lines.value(r, 3);
            // A line is left alone only when both stored prices are present and parse to exactly
            // the price and the rounded total; an unparsable stored value falls back to -1 and
            // leads to a rewrite.
            if (!unitText.isEmpty() && !lineTotalText.isEmpty()
                && fmt::parseNumber(unitText).value_or(-1.0) == price
                && fmt::parseNumber(lineTotalText).value_or(-1.0) == total)
                continue;
            // The line is addressed by its rowid, column 0 of the query.
            setPrices.run({price, total, fmt::parseWholeNumber(lines.value(r, 0)).value_or(0)});
            ++rewritten;
        }
        if (tick)
            tick();
    }
    return rewritten;
}

double sumLines(store::Database &db, const QString &code, const DateRange &range)
{
    // The range ends are passed in ISO form and both are included; with no matching line the sum
    // is 0.
    store::QueryView sum(db,
                         QStringLiteral("SELECT coalesce(sum(pr2_art), 0) FROM CtasCtes1 "
                                        "WHERE cod_cli = ?1 AND fechaf >= ?2 AND fechaf <= ?3"),
                         {code, fmt::isoDate(range.first), fmt::isoDate(range.last)});
    const double value = fmt::parseNumberOrZero(sum.value(0, 0)).value_or(0.0);
    // The sum is rounded to cents by formatting and parsing it back, so 0.1 plus 0.2 comes out as
    // 0.30.
    return fmt::parseNumber(fmt::formatNumber(value, kTwoDecimals)).value_or(0.0);
}

// m_customers is built on *m_unit, which the declaration order initialises first.
StatementFiles::StatementFiles(const store::DatabaseFolder &folder)
    : m_unit(folder.openUnit({store::files::Articulos, store::files::Clientes, store::files::CtasCtes,
                              store::files::Pagos})),
      m_customers(std::make_unique<store::TableView>(*m_unit, QStringLiteral("CLIENTES")))
{
    m_customers->setIndex(QStringLiteral("COD_CLIENT"));
}

StatementFiles::~StatementFiles() = default;

std::optional<StatementCustomer> StatementFiles::customer(const QString &code) const
{
    // An empty code returns nothing without a seek.
    if (code.isEmpty() || !m_customers->seek(code))
        return std::nullopt;
    return StatementCustomer{m_customers->value(QStringLiteral("COD_CLIENT")),
                             m_customers->value(QStringLiteral("RAZON_SOC")),
                             m_customers->value(QStringLiteral("CUIT")),
                             m_customers->value(QStringLiteral("TIPO_IVA"))};
}

StatementFiles::Statement StatementFiles::consultar(const QString &code, const DateRange &range,
                                                    const std::function<void()> &tick)
{
    Statement result;
    // Re-pricing, the parameter record and the listing all happen inside this one transaction,
    // which is committed only after the listing is read.
    store::Transaction tx(*m_unit);
    result.repriced = repriceLines(*m_unit, tick);

    // The listing joins with every record of Consultas: exactly one is kept.
    store::TableView parameters(*m_unit, QStringLiteral("Consultas"));
    // An empty table gets a new record; otherwise every record after the first is deleted in one
    // pass to the end, and the first is reopened for editing.
    parameters.moveFirst();
    if (parameters.eof()) {
        parameters.addNew();
    } else {
        parameters.moveNext();
        while (!parameters.eof()) {
            parameters.deleteCurrent();
            parameters.moveNext();
        }
        parameters.moveFirst();
        parameters.edit();
    }
    parameters.setValue(QStringLiteral("cod_cli"), code);
    parameters.setValue(QStringLiteral("fecha1"), dateText(range.first));
    parameters.setValue(QStringLiteral("fecha2"), dateText(range.last));
    parameters.update();

    // Read after the parameters are updated and inside the same transaction, so the listing sees
    // this customer and these dates.
    result.listing = reports::readReport(*m_unit, reports::listadoRemitos());
    tx.commit();
    return result;
}

bool StatementFiles::paymentExists(const QString &code, const QDate &last) const
{
    // Matches on the range's last date only, which is the date grabar stores in fecha.
    store::QueryView found(*m_unit, QStringLiteral("SELECT count(*) FROM Pagos WHERE cod_cli = ?1 AND fecha = ?2"),
                           {code, fmt::isoDate(last)});
    return fmt::parseNumberOrZero(found.value(0, 0)).value_or(0.0) > 0;
}

StatementFiles::Payment StatementFiles::grabar(const StatementCustomer &shown, const DateRange &range)
{
    Payment payment;
    store::Transaction tx(*m_unit);
    // Read and written while other workstations wait: a delivery note
    // charged at the same moment is never lost.
    if (shown.code.isEmpty() || !m_customers->seek(shown.code))
        return payment;
    // Set only after the seek inside the transaction succeeds; an early return leaves it false and
    // the transaction uncommitted.
    payment.customerFound = true;
    payment.total = sumLines(*m_unit, shown.code, range);
    const QString totalText = fmt::formatNumber(payment.total, kTwoDecimals);
    const double balance = m_customers->number(QStringLiteral("SALDO"));
    m_customers->edit();
    // With SALDO 1500.00 and a sum of 400.25, 1099.75 is written back as text in two-decimal form.
    m_customers->setValue(QStringLiteral("SALDO"), fmt::formatNumber(balance - payment.total, kTwoDecimals));
    m_customers->setValue(QStringLiteral("ULT_PAGO"), dateText(range.last));
    m_customers->update();

    store::TableView pagos(*m_unit, QStringLiteral("Pagos"));
    pagos.addNew();
    // The customer fields come from what the window showed, not from the record just read.
    pagos.setValue(QStringLiteral("cod_cli"), shown.code);
    pagos.setValue(QStringLiteral("des_cli"), shown.name);
    pagos.setValue(QStringLiteral("cuit"), shown.cuit);
    pagos.setValue(QStringLiteral("tipo_iva"), shown.vat);
    pagos.setValue(QStringLiteral("total"), totalText);
    pagos.setValue(QStringLiteral("fecha"), dateText(range.last));
    pagos.update();
    tx.commit();
    return payment;
}

} // namespace accounts
