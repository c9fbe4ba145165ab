/*
 * Turns a stored document into the fiscal printer's arguments and drives the consumer-final ticket
 * through the printer. buildConsumerTicket converts each document line with the format helpers and
 * looks up its VAT rate, stopping at the first line it cannot convert. printConsumerTicket sends
 * every operation through one FiscalDocumentRun, whose single flag makes the first refusal skip
 * every later call. finish() then reports the outcome and cancels an opened document that was left
 * incomplete, and incompleteDocumentText turns that outcome into the operator's message.
 */
#include "sales/ticket_printing.h"

#include "common/formats.h"
#include "sales/fiscal_printer.h"

namespace sales {

QString fiscalDescription(const QString &description)
{
    QString d = description;
    // Only the capital letter is mapped; a lower-case "ñ" goes to the printer unchanged.
    d.replace(QChar(0x00D1), QChar(0x00A5));  // Ñ -> ¥
    return d;
}

QString fiscalQuantity(double quantity)
{
    // Three decimals become an integer: 2,5 gives 2500, formatted as "00002500".
    return fmt::formatNumber(quantity * 1000, QStringLiteral("00000000"));
}

QString fiscalPrice(double unitPrice)
{
    // 3 gives 300, formatted as "0000300".
    return fmt::formatNumber(unitPrice * 100, QStringLiteral("0000000"));
}

QString fiscalVatRate(double percent)
{
    return fmt::formatNumber(percent * 100, QStringLiteral("0000"));
}

QString subtotalText(const QString &number)
{
    // The number is inserted as given, with no padding added here.
    return QStringLiteral("SUB TOTAL(NumInt:") + number + QLatin1Char(')');
}

ConsumerTicketBuild buildConsumerTicket(const Document &document, const QString &amountTendered,
                                        const VatLookup &vatOf)
{
    // The number copied here is the document's own; Ticket::preparePrint later replaces it with
    // the number the document was stored under.
    ConsumerTicket t;
    t.number = document.number;
    t.amountTendered = amountTendered;
    for (const DocumentLine &line : document.lines) {
        const auto quantity = fmt::parseNumber(line.quantity);
        const auto price = fmt::parseNumber(line.unitPrice);
        // The first line that fails ends the build, so no partial ticket is ever returned.
        if (!quantity || !price)
            return {std::nullopt,
                    QStringLiteral("El artículo %1 tiene una cantidad o un precio que no es un número.").arg(line.code)};
        // The VAT rate is looked up only after both numbers parsed.
        const auto vat = vatOf(line.code);
        if (!vat)
            return {std::nullopt,
                    QStringLiteral("Articulo %1 no encontrado en la Base de Datos: no se puede leer su IVA. "
                                   "Quite ese renglón o cámbielo por otro artículo.")
                        .arg(line.code)};
        t.items.append({line.code, fiscalDescription(line.description), fiscalQuantity(*quantity),
                        fiscalPrice(*price), fiscalVatRate(*vat)});
    }
    // An empty error together with a ticket means success.
    return {t, {}};
}

bool FiscalDocumentRun::send(const char *operation, const std::function<bool()> &call)
{
    // Once a call was refused, later calls are not made at all.
    if (!m_flag)
        return false;
    m_flag = call();
    // The first send is taken as the opening; m_opened records whether the printer accepted it.
    if (!m_started) {
        m_started = true;
        m_opened = m_flag;
    }
    // Because the flag stays false after a refusal, this is set at most once and names the first
    // refused operation.
    if (!m_flag)
        m_refused = QString::fromLatin1(operation);
    return m_flag;
}

PrintOutcome FiscalDocumentRun::finish()
{
    PrintOutcome out;
    // A run with no send at all reports not completed.
    out.completed = m_started && m_flag;
    out.refused = m_refused;
    // Cancellation is attempted only when the opening was accepted and a later operation was
    // refused; a refused opening leaves NotNeeded.
    if (m_opened && !m_flag)
        out.cancellation = m_printer.CancelarComprobante() ? PrintOutcome::Cancellation::Done
                                                           : PrintOutcome::Cancellation::Refused;
    return out;
}

QString incompleteDocumentText(const PrintOutcome &outcome, const QString &document)
{
    QString text = QStringLiteral("%1 no se completó: la impresora fiscal rechazó «%2».").arg(document, outcome.refused);
    switch (outcome.cancellation) {
    case PrintOutcome::Cancellation::Done:
        text += QStringLiteral(" La impresora lo anuló y queda lista para el próximo.");
        break;
    case PrintOutcome::Cancellation::Refused:
        text += QStringLiteral(" La impresora no pudo anularlo y lo tiene abierto: apáguela y vuelva a encenderla "
                               "antes de imprimir otro.");
        break;
    case PrintOutcome::Cancellation::NotNeeded:
        break;
    }
    return text;
}

PrintOutcome printConsumerTicket(PrinterFiscal &printer, const ConsumerTicket &ticket)
{
    FiscalDocumentRun run(printer);
    // AbrirTicket must be the first send, because the run treats the first send as the opening.
    run.send("AbrirTicket", [&] { return printer.AbrirTicket(QStringLiteral("G")); });
    run.send("OpcionTicket", [&] { return printer.OpcionTicket(1); });
    // Each item sends its code line and then its item line; a refusal in the middle skips every
    // remaining item.
    for (const FiscalItem &item : ticket.items) {
        run.send("LineaCodigo", [&] { return printer.LineaCodigo(item.code); });
        run.send("ItemTicket", [&] {
            return printer.ItemTicket(item.description, item.quantity, item.unitPrice, item.vatRate,
                                      QStringLiteral("M"), QStringLiteral("0"), QStringLiteral("0"));
        });
    }
    // The subtotal text carries the ticket number.
    run.send("SubtotalTicket", [&] { return printer.SubtotalTicket(QStringLiteral("P"), subtotalText(ticket.number)); });
    run.send("PagoTicket", [&] {
        return printer.PagoTicket(QStringLiteral("Pago con: "), ticket.amountTendered, QStringLiteral("T"));
    });
    run.send("CerrarTicket", [&] { return printer.CerrarTicket(); });
    return run.finish();
}

} // namespace sales
