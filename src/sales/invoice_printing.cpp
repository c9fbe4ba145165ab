/*
 * Turns an invoice window's customer and grid into what the fiscal printer needs for a
 * ticket-invoice or credit note, and sends it. invoiceVersion picks letter, VAT letter, identity
 * kind and layout from the exact VAT text. buildInvoice checks and converts the filled grid rows.
 * abrirFacturaArguments and invoiceItem then format the opening and item lines for that layout.
 * printInvoice sends everything in the printer's order through one FiscalDocumentRun, whose finish
 * gives the outcome. printTestInvoice runs the same path with fixed data.
 */
#include "invoice_printing.h"

#include "common/formats.h"
#include "sales/fiscal_printer.h"

namespace sales {

namespace {

QString fixed(const QString &text, int width)
{
    // The text is cut first, then padded, so the result always has exactly width characters.
    // fixed("ABC", 5) gives "ABC  " and fixed("ABCDEFG", 5) gives "ABCDE".
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString blanks(int width)
{
    return QString(width, QLatin1Char(' '));
}

} // namespace

QString SacarGuiones(const QString &text)
{
    // A character is dropped when it appears anywhere in this set. Digits and unaccented letters
    // stay, so "30-12345678-9" becomes "30123456789".
    static const QString removed = QStringLiteral("\" .:<>{}[]^+,;_-/*?¿!$%&/¨Ññ()='áéíóúÁÉÍÓÚ¡");
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text)
        if (!removed.contains(c))
            clean.append(c);
    return clean;
}

std::optional<InvoiceVersion> invoiceVersion(const QString &vatText, InvoiceKind kind)
{
    // The comparisons below are exact. A trailing blank or a different case matches nothing and
    // gives nullopt. For example, "RESP. INSCRIPTO" on a credit note gives routine "NotaCreditoA",
    // letter "A", VAT letter "I" and layout A.
    const bool credit = kind == InvoiceKind::NotaCredito;
    const QString prefix = credit ? QStringLiteral("NotaCredito") : QStringLiteral("TicketFactura");
    if (vatText == QLatin1String("RESP. INSCRIPTO"))
        return InvoiceVersion{prefix + QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("I"),
                              QStringLiteral("CUIT"), InvoiceLayout::A};
    if (vatText == QLatin1String("MONOTRIBUTO"))
        return InvoiceVersion{prefix + QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("M"),
                              QStringLiteral("CUIT"), InvoiceLayout::B};
    if (vatText == QLatin1String("EXCENTO"))
        return InvoiceVersion{prefix + QStringLiteral("B_Exento"), QStringLiteral("B"), QStringLiteral("E"),
                              QStringLiteral("CUIT"), InvoiceLayout::B};
    if (vatText == QLatin1String("CONS. FINAL") && !credit)
        return InvoiceVersion{prefix + QStringLiteral("B_DNI"), QStringLiteral("B"), QStringLiteral("F"),
                              QStringLiteral("DNI "), InvoiceLayout::B_DNI};
    return std::nullopt;
}

QStringList abrirFacturaArguments(InvoiceKind kind, const InvoiceVersion &version, const InvoiceCustomer &customer)
{
    // Empty fields become blanks of the same width, so every field has a fixed length. The
    // identity is stripped before it is cut, so dashes do not use up its 11 places:
    // "30-12345678-9" (13 characters) becomes 11 digits.
    const QString name = customer.name.isEmpty() ? blanks(30) : fixed(customer.name, 30);
    const QString identity = customer.identity.isEmpty() ? blanks(11) : fixed(SacarGuiones(customer.identity), 11);
    const QString address = customer.address.isEmpty() ? blanks(30) : fixed(customer.address, 30);
    // The locality is blank unless both city and province are given. "CIUDAD" and "PROVINCIA" give
    // "CIUDAD - PROVINCIA", padded to 30.
    const QString locality = customer.city.isEmpty() || customer.province.isEmpty()
        ? blanks(30)
        : fixed(customer.city + QStringLiteral(" - ") + customer.province, 30);
    // Layout A sends the locality as address2 and fills reference1 and reference2 with text
    // prefixed by character 127. B and B_DNI send the locality as reference1 and leave address2
    // and reference2 empty. name2 is empty for B and 30 blanks for A and B_DNI.
    const bool a = version.layout == InvoiceLayout::A;
    const QChar del(127);
    return {
        kind == InvoiceKind::NotaCredito ? QStringLiteral("M") : QStringLiteral("T"),
        QStringLiteral("C"),
        version.letter,
        QStringLiteral("1"),
        QStringLiteral("P"),
        QStringLiteral("12"),
        QStringLiteral("I"),
        version.vatLetter,
        name,
        version.layout == InvoiceLayout::B ? QString() : blanks(30),
        version.identityKind,
        identity,
        QStringLiteral("N"),
        address,
        a ? locality : QString(),
        QString(),
        a ? QString(del) + QStringLiteral("REM 1") : locality,
        a ? QString(del) + QStringLiteral("REM 2") : QString(),
        QStringLiteral("G"),
    };
}

FiscalItem invoiceItem(const InvoiceRow &row, InvoiceLayout layout)
{
    // Only layout A takes the price without VAT; B and B_DNI both take the price with VAT. The
    // fixed-format conversions are left to the fiscal* helpers.
    const double price = layout == InvoiceLayout::A ? row.priceWithoutVat : row.priceWithVat;
    return {row.code, fiscalDescription(row.description), fiscalQuantity(row.quantity), fiscalPrice(price),
            fiscalVatRate(row.vatRate)};
}

PrintOutcome printInvoice(PrinterFiscal &printer, const Invoice &invoice)
{
    FiscalDocumentRun run(printer);
    // The list has 19 entries, and indices 0 to 18 map onto AbrirFactura's parameters in order.
    const QStringList a = abrirFacturaArguments(invoice.kind, invoice.version, invoice.customer);
    run.send("AbrirFactura", [&] {
        return printer.AbrirFactura(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12],
                                    a[13], a[14], a[15], a[16], a[17], a[18]);
    });
    run.send("OpcionTicket", [&] { return printer.OpcionTicket(1); });
    // Each row sends LineaCodigo before its ItemFactura. An invoice without rows goes straight
    // from OpcionTicket to the subtotal.
    for (const InvoiceRow &row : invoice.rows) {
        const FiscalItem item = invoiceItem(row, invoice.version.layout);
        run.send("LineaCodigo", [&] { return printer.LineaCodigo(item.code); });
        run.send("ItemFactura", [&] {
            return printer.ItemFactura(item.description, item.quantity, item.unitPrice, item.vatRate,
                                       QStringLiteral("M"), QStringLiteral("0"), QStringLiteral("0"), QString(),
                                       QString(), QString(), QStringLiteral("0000"),
                                       QStringLiteral("00000000000000000"));
        });
    }
    run.send("SubtotalFactura",
             [&] { return printer.SubtotalFactura(QStringLiteral("P"), subtotalText(invoice.number)); });
    run.send("PagoFactura", [&] {
        // The amount is passed as the text the payment window gave, for example "1,21".
        return printer.PagoFactura(QStringLiteral("Pago con: "), invoice.amountTendered, QStringLiteral("T"));
    });
    run.send("CerrarFactura",
             [&] { return printer.CerrarFactura(QStringLiteral("T"), QStringLiteral("A"), QString()); });
    return run.finish();
}

CustomerBlock customerBlockAfterLookup(const CustomerBlock &shown, const CustomerBlock &stored)
{
    // A stored value made only of blanks counts as empty. Any other stored value is taken as
    // stored, blanks included. A stored name "  " with "PEREZ" shown keeps "PEREZ".
    auto take = [](const QString &storedValue, const QString &shownValue) {
        return storedValue.trimmed().isEmpty() ? shownValue : storedValue;
    };
    return {take(stored.name, shown.name), take(stored.vat, shown.vat), take(stored.cuit, shown.cuit)};
}

InvoiceBuild buildInvoice(InvoiceKind kind, const InvoiceVersion &version, const InvoiceCustomer &customer,
                          const QList<GridRow> &rows, const QString &amountTendered, const VatLookup &vatOf)
{
    Invoice invoice;
    invoice.kind = kind;
    invoice.version = version;
    invoice.customer = customer;
    invoice.amountTendered = amountTendered;
    // Unfilled rows are skipped without a message. The first faulty row ends the build with its
    // message and no invoice, so a partial invoice is never returned.
    for (const GridRow &g : rows) {
        if (!g.isFilled())
            continue;
        // The trimmed code is used for vatOf and for the messages. The description is kept as
        // typed.
        const QString code = g.code.trimmed();
        const auto quantity = fmt::parseNumber(g.quantity);
        const auto price = fmt::parseNumber(g.unitPrice);
        if (!quantity || !price)
            return {std::nullopt,
                    QStringLiteral("El artículo %1 tiene una cantidad o un precio que no es un número.").arg(code)};
        std::optional<double> rate;
        // A rate typed in the row wins. Only a blank rate asks vatOf, so an article missing from
        // the database fails the build only when its row has no rate.
        if (!g.vatRate.trimmed().isEmpty()) {
            rate = fmt::parseNumber(g.vatRate);
            if (!rate)
                return {std::nullopt, QStringLiteral("El IVA del artículo %1 no es un número.").arg(code)};
        } else {
            rate = vatOf(code);
            if (!rate)
                return {std::nullopt,
                        QStringLiteral("Articulo %1 no encontrado en la Base de Datos: no se puede leer su IVA. "
                                       "Quite ese renglón o cámbielo por otro artículo.")
                            .arg(code)};
        }
        // When the hidden net price is not a number (for example empty), it is computed from the
        // unit price text and the rate through netPriceText.
        std::optional<double> net = fmt::parseNumber(g.netPrice);
        if (!net)
            net = fmt::parseNumber(netPriceText(g.unitPrice, fmt::plainNumber(*rate)));
        if (!net)
            return {std::nullopt, QStringLiteral("El IVA del artículo %1 no es un número.").arg(code)};
        // The fields follow InvoiceRow's order: the unit price becomes priceWithVat and the net
        // price becomes priceWithoutVat.
        invoice.rows.append({code, g.description, *quantity, *price, *net, *rate});
    }
    // The number stays empty here; the caller sets it before printing.
    return {invoice, {}};
}

PrintOutcome printTestInvoice(PrinterFiscal &printer)
{
    Invoice test;
    test.kind = InvoiceKind::TicketFactura;
    // The dereference holds because "RESP. INSCRIPTO" always yields a version. That is layout A,
    // so the row sends the price without VAT (1) and rate 21, and the tendered "1,21" equals 1 ×
    // 1.21.
    test.version = *invoiceVersion(QStringLiteral("RESP. INSCRIPTO"), InvoiceKind::TicketFactura);
    test.customer = {QStringLiteral("CLIENTE DE PRUEBA S.A."), QStringLiteral("30-12345678-9"),
                     QStringLiteral("CALLE FALSA 123"), QStringLiteral("CIUDAD"), QStringLiteral("PROVINCIA")};
    test.number = QStringLiteral("000000");
    test.rows = {{QStringLiteral("00000"), QStringLiteral("ARTICULO DE PRUEBA"), 1, 1.21, 1, 21}};
    test.amountTendered = QStringLiteral("1,21");
    return printInvoice(printer, test);
}

} // namespace sales
