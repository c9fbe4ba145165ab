#include "statement.h"

#include "common/formats.h"
#include "store/database_folder.h"
#include "store/record_store.h"
#include "utilities/reports/listings.h"

#include <QHash>

namespace accounts {

namespace {

const QString kLines = QStringLiteral("CtasCtes1");
const QString kNumero = QStringLiteral("numero");
const QString kCodArt = QStringLiteral("cod_art");
const QString kCanArt = QStringLiteral("can_art");
const QString kPr1 = QStringLiteral("pr1_art");
const QString kPr2 = QStringLiteral("pr2_art");
const QString kTwoDecimals = QStringLiteral("0.00");

constexpr int kTickEvery = 256;

// Article codes are compared as the record store compares text keys:
// without regard to the case of the letters A to Z.
QString keyOf(const QString &code)
{
    QString key = code;
    for (QChar &c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

struct Price {
    QString text;   // NE1 as the screen shows it
    double value = 0;
};

// NE1 of every article with one, by code.
QHash<QString, Price> listOnePrices(store::Database &db)
{
    store::QueryView articles(db, QStringLiteral("SELECT ART, NE1 FROM Articulos"));
    QHash<QString, Price> prices;
    prices.reserve(articles.rowCount());
    for (int r = 0; r < articles.rowCount(); ++r) {
        const QString text = articles.value(r, 1);
        const auto value = fmt::parseNumber(text);
        if (value)
            prices.insert(keyOf(articles.value(r, 0)), {text, *value});
    }
    return prices;
}

QString dateText(const QDate &date) { return fmt::formatDate(date); }

} // namespace

RangeCheck readRange(const QString &firstText, const QString &lastText)
{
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
    const auto first = read(firstText, QStringLiteral("Fecha Inicial"), check.problem);
    if (!first)
        return check;
    const auto last = read(lastText, QStringLiteral("Fecha Final"), check.problem);
    if (!last)
        return check;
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
    const QHash<QString, Price> prices = listOnePrices(db);
    // The notes that have a line to rewrite, found by the engine in one
    // pass: a line whose prices differ from its article's by more than what
    // rounding to cents leaves (lines on a rounding's edge are counted too,
    // and then compared exactly below).
    QStringList notes;
    long long pendingLines = 0;
    {
        store::QueryView pending(
            db, QStringLiteral("SELECT L.numero, count(*) FROM CtasCtes1 AS L JOIN Articulos AS A ON A.ART = L.cod_art "
                               "WHERE A.NE1 IS NOT NULL AND (L.pr1_art IS NULL OR L.pr2_art IS NULL "
                               "OR abs(L.pr1_art - A.NE1) > 1e-9 * max(1, abs(A.NE1)) "
                               "OR abs(L.pr2_art - A.NE1 * coalesce(L.can_art, 0)) > 0.00499) "
                               "GROUP BY L.numero ORDER BY L.numero"));
        notes.reserve(pending.rowCount());
        for (int r = 0; r < pending.rowCount(); ++r) {
            notes << pending.value(r, 0);
            pendingLines += fmt::parseWholeNumber(pending.value(r, 1)).value_or(0);
        }
    }
    if (notes.isEmpty())
        return 0;

    int rewritten = 0;
    int visited = 0;
    const auto visit = [&](store::TableView &line) {
        if (tick && ++visited % kTickEvery == 0)
            tick();
        const auto price = prices.constFind(keyOf(line.value(kCodArt)));
        if (price == prices.constEnd())
            return;
        const QString totalText = fmt::formatNumber(price->value * line.number(kCanArt), kTwoDecimals);
        const double total = fmt::parseNumber(totalText).value_or(0.0);
        const double unit = line.number(kPr1);
        if (unit == price->value && line.number(kPr2) == total && (unit != 0 || !line.value(kPr1).isEmpty())
            && (total != 0 || !line.value(kPr2).isEmpty()))
            return;
        line.edit();
        line.setValue(kPr1, price->text);
        line.setValue(kPr2, totalText);
        line.update();
        ++rewritten;
    };

    store::TableView lines(db, kLines);
    if (pendingLines * 4 > lines.recordCount()) {
        // Much to rewrite: one pass over every line.
        for (lines.moveFirst(); !lines.eof(); lines.moveNext())
            visit(lines);
    } else {
        // Little: only the lines of those notes.
        lines.setIndex(kNumero);
        for (const QString &note : std::as_const(notes))
            for (lines.seek(note); lines.hasRecord() && lines.value(kNumero) == note; lines.moveNext())
                visit(lines);
    }
    return rewritten;
}

double sumLines(store::Database &db, const QString &code, const DateRange &range)
{
    store::QueryView sum(db,
                         QStringLiteral("SELECT total(pr2_art) FROM CtasCtes1 "
                                        "WHERE cod_cli = ?1 AND fechaf >= ?2 AND fechaf <= ?3"),
                         {code, fmt::isoDate(range.first), fmt::isoDate(range.last)});
    const double value = fmt::parseNumberOrZero(sum.value(0, 0)).value_or(0.0);
    return fmt::parseNumber(fmt::formatNumber(value, kTwoDecimals)).value_or(0.0);
}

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
    store::Transaction tx(*m_unit);
    result.repriced = repriceLines(*m_unit, tick);

    // The listing joins with every record of Consultas: exactly one is kept.
    store::TableView parameters(*m_unit, QStringLiteral("Consultas"));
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

    result.listing = reports::readReport(*m_unit, reports::listadoRemitos());
    tx.commit();
    return result;
}

bool StatementFiles::paymentExists(const QString &code, const QDate &last) const
{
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
    payment.customerFound = true;
    payment.total = sumLines(*m_unit, shown.code, range);
    const QString totalText = fmt::formatNumber(payment.total, kTwoDecimals);
    const double balance = m_customers->number(QStringLiteral("SALDO"));
    m_customers->edit();
    m_customers->setValue(QStringLiteral("SALDO"), fmt::formatNumber(balance - payment.total, kTwoDecimals));
    m_customers->setValue(QStringLiteral("ULT_PAGO"), dateText(range.last));
    m_customers->update();

    store::TableView pagos(*m_unit, QStringLiteral("Pagos"));
    pagos.addNew();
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
