/*
 * Stateless rules behind the item grid: they classify codes, format list prices, map marks to
 * lists or keys, compute line totals, net prices and the grand total, and check rows before
 * printing. checkRows walks the rows through checkRow, which calls checkAmounts, which parses each
 * amount and applies checkAmount with the quantity or the price rule. The first problem found is
 * returned with its 0-based row and a message that names the row from 1. Numbers are read and
 * written through fmt::parseNumber and fmt::formatNumber.
 */
#include "sales/item_grid_rules.h"

#include "common/formats.h"

namespace sales {

namespace {

const QString kTwoDecimals = QStringLiteral("0.00");

RowProblem problem(int row, RowField field, const QString &text)
{
    // %1 receives the row counted from 1, so row 0 appears as "renglón 1".
    return {row, field, text.arg(row + 1)};
}

// Digits after the decimal separator, trailing zeros left out ("2,50" has 1).
int decimalsOf(const QString &number)
{
    // A comma is preferred as the separator and a dot is used only when there is none; "1,250" has
    // 2 decimals, and "1,000" and "3" have 0.
    const QString t = number.trimmed();
    qsizetype separator = t.indexOf(QLatin1Char(','));
    if (separator < 0)
        separator = t.indexOf(QLatin1Char('.'));
    if (separator < 0)
        return 0;
    qsizetype last = t.size() - 1;
    while (last > separator && t.at(last) == QLatin1Char('0'))
        --last;
    return int(last - separator);
}

// How a quantity or a price that is a number can still be impossible. The
// texts take the row as %1, and tooLarge the maximum as %2.
struct AmountRule {
    // checkAmount applies the rule in a fixed order: zero, then negative, then too many decimals,
    // then over the maximum.
    RowField field;
    int decimals;
    double maximum;
    const char *zero;
    const char *negative;
    const char *tooPrecise;
    const char *tooLarge;
};

const AmountRule kQuantityRule{
    RowField::Quantity,
    kQuantityDecimals,
    kMaxQuantity,
    "La cantidad del renglón %1 es cero: escriba la cantidad vendida y presione Enter.",
    "La cantidad del renglón %1 es negativa: escriba la cantidad sin signo y presione Enter.",
    "La cantidad del renglón %1 tiene más de tres decimales, y la impresora fiscal la recibe en milésimas: "
    "corríjala y presione Enter.",
    "La cantidad del renglón %1 es mayor que %2, la mayor que recibe la impresora fiscal: "
    "corríjala y presione Enter.",
};

const AmountRule kUnitPriceRule{
    RowField::UnitPrice,
    kUnitPriceDecimals,
    kMaxUnitPrice,
    "El precio del renglón %1 es cero: escriba el precio y presione Enter.",
    "El precio del renglón %1 es negativo: escriba el precio sin signo y presione Enter.",
    "El precio del renglón %1 tiene más de dos decimales, y la impresora fiscal lo recibe en centavos: "
    "corríjalo y presione Enter.",
    "El precio del renglón %1 es mayor que %2, el mayor que recibe la impresora fiscal: "
    "corríjalo y presione Enter.",
};

std::optional<RowProblem> checkAmount(int row, const QString &text, double value, const AmountRule &rule)
{
    if (value == 0.0)
        return problem(row, rule.field, QString::fromUtf8(rule.zero));
    if (value < 0)
        return problem(row, rule.field, QString::fromUtf8(rule.negative));
    if (decimalsOf(text) > rule.decimals)
        return problem(row, rule.field, QString::fromUtf8(rule.tooPrecise));
    if (value > rule.maximum) {
        RowProblem p = problem(row, rule.field, QString::fromUtf8(rule.tooLarge));
        // problem() has already filled %1, so this arg fills the lowest marker left, %2, with the
        // maximum.
        p.message = p.message.arg(fmt::plainNumber(rule.maximum));
        return p;
    }
    return std::nullopt;
}

} // namespace

CodeKind classifyCode(const QString &code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return CodeKind::Empty;
    // Only the length decides: "12345" is an article code, while "1234" and "779123" are bar
    // codes.
    return c.size() == 5 ? CodeKind::ArticleCode : CodeKind::BarCode;
}

QString amountText(const QString &stored)
{
    return fmt::amountText(stored);
}

QString listPrice(const QString &stored)
{
    // An unreadable or zero price gives empty text, which callers treat as no price on that list.
    const auto n = fmt::parseNumber(stored);
    if (!n || *n == 0.0)
        return {};
    return fmt::formatNumber(*n, QStringLiteral("0.00"));
}

std::optional<QString> priceForMark(const QString &mark, const ListPrices &prices)
{
    // nullopt means the mark names no list; a list without a price still gives a value, the empty
    // text.
    const QString m = mark.trimmed();
    if (m == QLatin1String("1"))
        return listPrice(prices.ne1);
    if (m == QLatin1String("2"))
        return listPrice(prices.ne2);
    if (m == QLatin1String("3"))
        return listPrice(prices.ne3);
    if (m == QLatin1String("4"))
        return listPrice(prices.ne4);
    return std::nullopt;
}

MarkKey markKey(const QString &typed)
{
    // Either case of c opens the bar-code window and inserts nothing.
    if (typed.compare(QLatin1String("c"), Qt::CaseInsensitive) == 0)
        return {MarkKey::Action::OpenBarcodeWindow, {}};
    if (typed == QLatin1String(" "))
        return {MarkKey::Action::Insert, QStringLiteral("X")};
    return {MarkKey::Action::Insert, typed.toUpper()};
}

std::optional<QString> lineTotal(const QString &quantity, const QString &unitPrice)
{
    // Either text unreadable gives nullopt; otherwise 2.5 × 12.50 = 31.25, formatted with two
    // decimals.
    const auto q = fmt::parseNumber(quantity);
    const auto p = fmt::parseNumber(unitPrice);
    if (!q || !p)
        return std::nullopt;
    return fmt::formatNumber(*q * *p, kTwoDecimals);
}

QString netPriceText(const QString &unitPrice, const QString &vatRate)
{
    const auto p = fmt::parseNumber(unitPrice);
    const auto v = fmt::parseNumber(vatRate);
    // A rate of -100 or below would divide by zero or by a negative number, so it gives empty
    // text.
    if (!p || !v || *v <= -100)
        return {};
    // Rounded to two decimals first, then written by plainNumber: 121 at a rate of 21 gives 100.
    const QString rounded = fmt::formatNumber(*p / (1 + *v / 100), kTwoDecimals);
    return fmt::plainNumber(fmt::parseNumber(rounded).value_or(0));
}

QString sumLineTotals(const QList<QString> &lineTotals)
{
    // Added on the two-decimal texts, so that thirty lines add up exactly.
    long long cents = 0;
    for (const QString &t : lineTotals) {
        // Each total is rounded to two decimals, and its text with commas removed is read as a
        // whole number of cents.
        if (const auto n = fmt::parseNumberOrZero(t))
            cents += fmt::formatNumber(*n, kTwoDecimals).remove(QLatin1Char(',')).toLongLong();
    }
    return fmt::formatNumber(double(cents) / 100.0, kTwoDecimals);
}

std::optional<RowProblem> checkAmounts(int row, const QString &quantity, const QString &unitPrice)
{
    const auto q = fmt::parseNumber(quantity);
    if (!q)
        return problem(row, RowField::Quantity,
                       QStringLiteral("La cantidad del renglón %1 no es un número: escriba la cantidad "
                                      "(por ejemplo 2,5) y presione Enter."));
    // The quantity is fully checked before the price is parsed, so a row with both wrong reports
    // its quantity.
    if (auto p = checkAmount(row, quantity, *q, kQuantityRule))
        return p;
    const auto p = fmt::parseNumber(unitPrice);
    if (!p)
        return problem(row, RowField::UnitPrice,
                       QStringLiteral("El precio del renglón %1 no es un número: escriba el precio "
                                      "(por ejemplo 12,50) y presione Enter."));
    return checkAmount(row, unitPrice, *p, kUnitPriceRule);
}

std::optional<RowProblem> checkRow(int row, const GridRow &r)
{
    // An unfilled row is accepted unless it still shows a total, which is then reported on its
    // code.
    if (!r.isFilled()) {
        if (!r.total.trimmed().isEmpty())
            return problem(row, RowField::Code,
                           QStringLiteral("El renglón %1 tiene total pero no tiene artículo: "
                                          "escriba el código o presione Enter en el código vacío para borrarlo."));
        return std::nullopt;
    }
    if (auto p = checkAmounts(row, r.quantity, r.unitPrice))
        return p;
    const auto expected = lineTotal(r.quantity, r.unitPrice);
    const auto shown = fmt::parseNumber(r.total);
    // Compared as two-decimal texts, so a total typed or stored as 31.250 still matches 31.25;
    // checkAmounts passed, so expected has a value.
    if (!shown || fmt::formatNumber(*shown, kTwoDecimals) != *expected)
        return problem(row, RowField::UnitPrice,
                       QStringLiteral("El total del renglón %1 no corresponde a la cantidad por el precio: "
                                      "presione Enter en el precio para calcularlo."));
    return std::nullopt;
}

std::optional<RowProblem> checkRows(const QList<GridRow> &rows)
{
    bool any = false;
    for (int i = 0; i < rows.size(); ++i) {
        if (auto p = checkRow(i, rows[i]))
            return p;
        any = any || rows[i].isFilled();
    }
    // A grid with no filled row is a problem on row 0.
    if (!any)
        return RowProblem{0, RowField::Code, QStringLiteral("No hay artículos cargados: no se imprime nada.")};
    return std::nullopt;
}

} // namespace sales
