/*
 * Emulates a fiscal printer that prints on a text tape. Each command is checked against a rule
 * table for its name and argument count. Its handler then works on a Step: copies of the fiscal
 * memory and of the open document, plus the lines to print. A handler returns an empty string on
 * success or a reason; a reason prints a refusal line and changes nothing. commit() saves changed
 * memory to its file before printing and only then adopts the new state, so memory and tape move
 * together.
 */
#include "sales/fiscal_emulator.h"

#include "common/formats.h"

#include <cmath>
#include <optional>

namespace sales {

namespace {

using tape::closeNumber;
using tape::columns;
using tape::describe;
using tape::documentNumber;
using tape::money;
using tape::ruleLine;
using tape::visible;

// A fixed-width field of digits only: "00001000" with width 8.
std::optional<qint64> fixedDigits(const QString &text, int width)
{
    // Exact width and ASCII digits only, so a sign, space or decimal point refuses the value;
    // "00001000" with width 8 gives 1000.
    if (text.size() != width)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

QString malformed(const QString &what, int width, const QString &text)
{
    return QStringLiteral("%1 mal formado: se esperan %2 dígitos y llegó \"%3\"")
        .arg(what)
        .arg(width)
        .arg(visible(text));
}

const QString kTicket = QStringLiteral("TICKET");
const QString kNonFiscal = QStringLiteral("DOCUMENTO NO FISCAL");

} // namespace

FiscalEmulator::FiscalEmulator(const QString &tapePath)
    : m_tape(tapePath)
    , m_memoryFile(FiscalMemoryFile::pathForTape(tapePath))
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    // An unreadable memory file is noted on the tape and emulation goes on with whatever load()
    // left in m_state.
    if (m_memoryFile.load(m_state) == FiscalMemoryFile::Load::Unreadable)
        m_tape.append({QStringLiteral("*** MEMORIA FISCAL ILEGIBLE: contadores y totales a cero")});

    // A document left open by the previous run is cancelled, as a printer
    // does when it is switched on.
    if (!m_state.openKind.isEmpty()) {
        m_tape.append({QStringLiteral("*** %1 Nº %2 CANCELADO AL ENCENDER LA IMPRESORA")
                           .arg(m_state.openKind, documentNumber(m_state.openNumber))});
        m_state.openKind.clear();
        m_state.openNumber = 0;
        // Saved at once, so the next start does not cancel the same document again.
        m_memoryFile.save(m_state);
    }
}

QString FiscalEmulator::statePathFor(const QString &tapePath)
{
    return FiscalMemoryFile::pathForTape(tapePath);
}

void FiscalEmulator::refuse(const QString &command, int occurrence)
{
    m_refusals.refuse(command, occurrence);
}

void FiscalEmulator::setClock(std::function<QDateTime()> clock)
{
    // An empty function puts the system clock back, so headerTime() never calls an empty clock.
    m_clock = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); };
}

const QMap<QString, FiscalEmulator::CommandRule> &FiscalEmulator::rules()
{
    // Each rule gives the exact argument count (-1 lets the handler check), the handler, and the
    // document type it expects. Several commands share one handler and differ only by that type.
    static const QMap<QString, CommandRule> table{
        {QStringLiteral("CierreDiario"), {-1, &FiscalEmulator::cierreDiario, DocType::None}},
        {QStringLiteral("AbrirTicket"), {1, &FiscalEmulator::abrir, DocType::Ticket}},
        {QStringLiteral("OpcionTicket"), {1, &FiscalEmulator::opcionTicket, DocType::None}},
        {QStringLiteral("LineaCodigo"), {1, &FiscalEmulator::lineaCodigo, DocType::None}},
        {QStringLiteral("ItemTicket"), {7, &FiscalEmulator::item, DocType::Ticket}},
        {QStringLiteral("SubtotalTicket"), {2, &FiscalEmulator::subtotal, DocType::Ticket}},
        {QStringLiteral("PagoTicket"), {3, &FiscalEmulator::pago, DocType::Ticket}},
        {QStringLiteral("CerrarTicket"), {0, &FiscalEmulator::cerrar, DocType::Ticket}},
        {QStringLiteral("AbrirFactura"), {19, &FiscalEmulator::abrirFactura, DocType::Factura}},
        {QStringLiteral("ItemFactura"), {12, &FiscalEmulator::item, DocType::Factura}},
        {QStringLiteral("SubtotalFactura"), {2, &FiscalEmulator::subtotal, DocType::Factura}},
        {QStringLiteral("PagoFactura"), {3, &FiscalEmulator::pago, DocType::Factura}},
        {QStringLiteral("CerrarFactura"), {3, &FiscalEmulator::cerrar, DocType::Factura}},
        {QStringLiteral("AbrirNoFiscal"), {0, &FiscalEmulator::abrir, DocType::NonFiscal}},
        {QStringLiteral("LineaNoFiscal"), {1, &FiscalEmulator::lineaNoFiscal, DocType::NonFiscal}},
        {QStringLiteral("CerrarNoFiscal"), {0, &FiscalEmulator::cerrar, DocType::NonFiscal}},
        {QStringLiteral("CancelarComprobante"), {0, &FiscalEmulator::cancelar, DocType::None}},
    };
    return table;
}

bool FiscalEmulator::command(const QString &name, const QStringList &args)
{
    // A provoked refusal is checked before anything else, so it applies even to unknown commands
    // or wrong argument counts.
    if (m_refusals.takeCall(name))
        return refuseWith(name, args, QStringLiteral("rechazo provocado"));

    const auto rule = rules().constFind(name);
    if (rule == rules().constEnd())
        return refuseWith(name, args, QStringLiteral("comando desconocido"));
    if (rule->argCount >= 0 && args.size() != rule->argCount)
        return refuseWith(name, args,
                          QStringLiteral("se esperaban %1 argumentos y llegaron %2")
                              .arg(rule->argCount)
                              .arg(args.size()));

    // Handlers work on copies of m_state and m_doc; nothing in the emulator changes until
    // commit().
    Step step{m_state, m_doc, {}};
    const QString reason = (this->*(rule->handler))(args, step, rule->type);
    if (!reason.isEmpty())
        return refuseWith(name, args, reason);
    return commit(std::move(step));
}

// ---- Handlers ---------------------------------------------------------------

QString FiscalEmulator::cierreDiario(const QStringList &args, Step &step, DocType) const
{
    // Only ("Z") and ("X", "P") are accepted; other sizes get an argument-count message, other
    // values of a right size a message naming the two forms.
    const bool z = args == QStringList{QStringLiteral("Z")};
    const bool x = args == QStringList{QStringLiteral("X"), QStringLiteral("P")};
    if (!z && !x) {
        if (args.isEmpty() || args.size() > 2)
            return QStringLiteral("se esperaban 1 o 2 argumentos y llegaron %1").arg(args.size());
        return QStringLiteral("se esperaba (\"Z\") o (\"X\", \"P\")");
    }
    // No closing or report while a document is open.
    if (step.doc.type != DocType::None)
        return QStringLiteral("hay un documento abierto (%1 Nº %2)")
            .arg(step.doc.kind, documentNumber(step.doc.number));

    step.lines << ruleLine();
    if (z) {
        // Z numbers its closing, prints the day's totals and clears them; X numbers its own
        // report, prints the same totals and leaves them as they are.
        step.state.lastZ += 1;
        step.lines << QStringLiteral("CIERRE Z Nº %1  %2").arg(closeNumber(step.state.lastZ), headerTime());
        printDayTotals(step.state.day, step.lines);
        step.lines << QStringLiteral("Totales del día puestos a cero");
        step.state.day = DayTotals{};
    } else {
        step.state.lastX += 1;
        step.lines << QStringLiteral("INFORME X Nº %1  %2").arg(closeNumber(step.state.lastX), headerTime());
        printDayTotals(step.state.day, step.lines);
        step.lines << QStringLiteral("Totales del día sin cambios");
    }
    return {};
}

QString FiscalEmulator::abrir(const QStringList &, Step &step, DocType type) const
{
    return openDocument(step, type, type == DocType::Ticket ? kTicket : kNonFiscal);
}

QString FiscalEmulator::abrirFactura(const QStringList &args, Step &step, DocType type) const
{
    QString kind;
    // Argument 0 chooses factura (T) or credit note (M), argument 2 the letter A, B or C. Both are
    // checked before openDocument, so a refused command uses no number.
    if (args.at(0) == QLatin1String("T"))
        kind = QStringLiteral("FACTURA");
    else if (args.at(0) == QLatin1String("M"))
        kind = QStringLiteral("NOTA DE CREDITO");
    else
        return QStringLiteral("tipo de documento desconocido: \"%1\"").arg(visible(args.at(0)));
    const QString letter = args.at(2);
    if (letter != QLatin1String("A") && letter != QLatin1String("B") && letter != QLatin1String("C"))
        return QStringLiteral("letra de documento desconocida: \"%1\"").arg(visible(letter));

    const QString reason = openDocument(step, type, kind + QLatin1Char(' ') + letter);
    if (!reason.isEmpty())
        return reason;
    // Letter A prices exclude VAT, so item() adds VAT on top; for B and C the VAT stays 0.
    step.doc.pricesWithoutVat = letter == QLatin1String("A");
    step.doc.creditNote = args.at(0) == QLatin1String("M");

    // Customer block: positions 8 to 18, blank ones left out.
    auto add = [&step](const QString &label, const QString &value) {
        // Each value is shown visible and trimmed; a blank one prints no line.
        const QString v = visible(value).trimmed();
        if (!v.isEmpty())
            step.lines << label + v;
    };
    add(QStringLiteral("Cliente: "), args.at(8));
    add(QStringLiteral("         "), args.at(9));
    add(QStringLiteral("IVA: "), args.at(7));
    // Arguments 10 and 11 are joined on one line; 12 and 18 are not printed.
    add(QString(), (args.at(10).trimmed() + QLatin1Char(' ') + args.at(11).trimmed()));
    for (int i = 13; i <= 15; ++i)
        add(QString(), args.at(i));
    add(QStringLiteral("Ref.: "), args.at(16));
    add(QStringLiteral("Ref.: "), args.at(17));
    return {};
}

QString FiscalEmulator::opcionTicket(const QStringList &args, Step &step, DocType) const
{
    const QString reason = requireFiscalItems(step);
    if (!reason.isEmpty())
        return reason;
    bool ok = false;
    // Any integer is accepted; the option is only echoed on the tape.
    const int option = args.at(0).toInt(&ok);
    if (!ok)
        return QStringLiteral("opción mal formada: \"%1\"").arg(visible(args.at(0)));
    step.lines << QStringLiteral("(opción %1)").arg(option);
    return {};
}

QString FiscalEmulator::lineaCodigo(const QStringList &args, Step &step, DocType) const
{
    const QString reason = requireFiscalItems(step);
    if (!reason.isEmpty())
        return reason;
    step.lines << QStringLiteral("Código: ") + visible(args.at(0));
    return {};
}

QString FiscalEmulator::item(const QStringList &args, Step &step, DocType type) const
{
    QString reason = requireDocument(step, type);
    if (reason.isEmpty() && step.doc.phase != Phase::Items)
        reason = QStringLiteral("después del subtotal no se aceptan ítems");
    if (!reason.isEmpty())
        return reason;

    const auto quantity = fixedDigits(args.at(1), 8); // thousandths
    if (!quantity)
        return malformed(QStringLiteral("cantidad"), 8, args.at(1));
    const auto price = fixedDigits(args.at(2), 7); // cents
    if (!price)
        return malformed(QStringLiteral("precio unitario"), 7, args.at(2));
    const auto rate = fixedDigits(args.at(3), 4); // hundredths of a percent
    if (!rate)
        return malformed(QStringLiteral("tasa de IVA"), 4, args.at(3));

    // Thousandths times cents, divided by 1000 with rounding half up: 1.500 units at 199 cents
    // give (1500*199+500)/1000 = 299 cents.
    const qint64 amount = (*quantity * *price + 500) / 1000;
    // The rate is in hundredths of a percent: 1000 cents at 2100 (21 %) give (2100000+5000)/10000
    // = 210 cents of VAT.
    const qint64 vat = step.doc.pricesWithoutVat ? (amount * *rate + 5000) / 10000 : 0;
    step.doc.items += 1;
    step.doc.netCents += amount;
    step.doc.vatCents += vat;

    step.lines << visible(args.at(0));
    // Factura items carry three more description arguments, 7 to 9, each printed only when not
    // empty.
    if (type == DocType::Factura) {
        for (int i = 7; i <= 9; ++i)
            if (!args.at(i).isEmpty())
                step.lines << visible(args.at(i));
    }
    step.lines << columns(QStringLiteral("  %1 x %2  IVA %3 %")
                              .arg(fmt::plainNumber(double(*quantity) / 1000.0), money(*price),
                                   fmt::plainNumber(double(*rate) / 100.0)),
                          money(amount));
    return {};
}

QString FiscalEmulator::subtotal(const QStringList &args, Step &step, DocType type) const
{
    QString reason = requireDocument(step, type);
    if (!reason.isEmpty())
        return reason;
    // A subtotal may be repeated until the payment, but not after it.
    if (step.doc.phase == Phase::Paid)
        return QStringLiteral("el documento ya tiene un pago");
    if (step.doc.items == 0)
        return QStringLiteral("el documento no tiene ítems");

    step.doc.phase = Phase::Subtotal;
    if (step.doc.pricesWithoutVat) {
        step.lines << columns(QStringLiteral("Neto gravado"), money(step.doc.netCents));
        step.lines << columns(QStringLiteral("IVA"), money(step.doc.vatCents));
    }
    // Argument 1 is the label of the subtotal line; the amount is net plus VAT.
    step.lines << columns(visible(args.at(1)), money(step.doc.netCents + step.doc.vatCents));
    return {};
}

QString FiscalEmulator::pago(const QStringList &args, Step &step, DocType type) const
{
    QString reason = requireDocument(step, type);
    if (!reason.isEmpty())
        return reason;
    // Payment needs a subtotal first; repeated payments add up in paidCents.
    if (step.doc.phase == Phase::Items)
        return QStringLiteral("el pago requiere un subtotal previo");
    const auto amount = fmt::parseNumber(args.at(1));
    if (!amount || *amount < 0)
        return QStringLiteral("importe del pago mal formado: \"%1\"").arg(visible(args.at(1)));

    const qint64 total = step.doc.netCents + step.doc.vatCents;
    step.doc.phase = Phase::Paid;
    // The amount is parsed as a decimal and rounded to whole cents.
    step.doc.paidCents += std::llround(*amount * 100.0);
    step.lines << visible(args.at(0)) + visible(args.at(1));
    // Change is printed only once the payments cover the total: a total of 1000 cents paid with
    // 1200 prints 200.
    if (step.doc.paidCents >= total)
        step.lines << columns(QStringLiteral("Vuelto"), money(step.doc.paidCents - total));
    return {};
}

QString FiscalEmulator::cerrar(const QStringList &, Step &step, DocType type) const
{
    QString reason = requireDocument(step, type);
    if (!reason.isEmpty())
        return reason;

    const Document &doc = step.doc;
    DayTotals &day = step.state.day;
    // Non-fiscal documents are only counted; fiscal ones need a payment and add their total to the
    // sales or to the credit notes.
    if (type == DocType::NonFiscal) {
        day.nonFiscalDocuments += 1;
    } else {
        if (doc.phase != Phase::Paid)
            return QStringLiteral("el cierre requiere un pago previo");
        const qint64 total = doc.netCents + doc.vatCents;
        step.lines << columns(QStringLiteral("TOTAL"), money(total));
        if (doc.creditNote) {
            day.creditNotes += 1;
            day.creditCents += total;
        } else {
            day.salesDocuments += 1;
            day.salesCents += total;
        }
    }
    step.lines << QStringLiteral("--- fin de %1 Nº %2 ---").arg(doc.kind, documentNumber(doc.number));
    endDocument(step);
    return {};
}

QString FiscalEmulator::cancelar(const QStringList &, Step &step, DocType) const
{
    if (step.doc.type == DocType::None)
        return QStringLiteral("no hay un documento abierto");
    // Cancelling prints a mark line and closes the document without touching the day totals; its
    // number stays used.
    step.lines << QStringLiteral("*** %1 Nº %2 CANCELADO").arg(step.doc.kind, documentNumber(step.doc.number));
    endDocument(step);
    return {};
}

QString FiscalEmulator::lineaNoFiscal(const QStringList &args, Step &step, DocType type) const
{
    const QString reason = requireDocument(step, type);
    if (!reason.isEmpty())
        return reason;
    step.lines << tape::nonFiscalLine(args.at(0));
    return {};
}

// ---- Sequence helpers -------------------------------------------------------

QString FiscalEmulator::openDocument(Step &step, DocType type, const QString &kind) const
{
    // Only one document may be open at a time.
    if (step.doc.type != DocType::None)
        return QStringLiteral("ya hay un documento abierto (%1 Nº %2)")
            .arg(step.doc.kind, documentNumber(step.doc.number));
    // Each kind, such as "TICKET" or "FACTURA B", has its own counter starting from 0, so its
    // first document is 1. The counter only advances if the command commits.
    const int number = step.state.lastNumbers.value(kind) + 1;
    step.state.lastNumbers[kind] = number;
    // The open document is also kept in the memory, so that a restart can cancel it.
    step.state.openKind = kind;
    step.state.openNumber = number;
    step.doc = Document{};
    step.doc.type = type;
    step.doc.kind = kind;
    step.doc.number = number;
    step.lines << ruleLine()
               << QStringLiteral("%1 Nº %2  %3").arg(kind, documentNumber(number), headerTime());
    return {};
}

void FiscalEmulator::endDocument(Step &step) const
{
    step.state.openKind.clear();
    step.state.openNumber = 0;
    step.doc = Document{};
}

QString FiscalEmulator::requireDocument(const Step &step, DocType type) const
{
    // A mismatch names the expected type and, when another document is open, that one too.
    if (step.doc.type == type)
        return {};
    QString reason;
    switch (type) {
    case DocType::Ticket:
        reason = QStringLiteral("no hay un ticket abierto");
        break;
    case DocType::Factura:
        reason = QStringLiteral("no hay una factura ni una nota de crédito abierta");
        break;
    case DocType::NonFiscal:
        reason = QStringLiteral("no hay un documento no fiscal abierto");
        break;
    case DocType::None:
        break;
    }
    if (step.doc.type != DocType::None)
        reason += QStringLiteral(" (está abierto %1 Nº %2)")
                      .arg(step.doc.kind, documentNumber(step.doc.number));
    return reason;
}

// OpcionTicket and LineaCodigo: inside a ticket or a factura, before the
// subtotal.
QString FiscalEmulator::requireFiscalItems(const Step &step) const
{
    if (step.doc.type != DocType::Ticket && step.doc.type != DocType::Factura) {
        QString reason = QStringLiteral("no hay un ticket ni una factura abiertos");
        if (step.doc.type != DocType::None)
            reason += QStringLiteral(" (está abierto %1 Nº %2)")
                          .arg(step.doc.kind, documentNumber(step.doc.number));
        return reason;
    }
    // The phase leaves Items at the first subtotal and never goes back.
    if (step.doc.phase != Phase::Items)
        return QStringLiteral("después del subtotal no se aceptan líneas");
    return {};
}

void FiscalEmulator::printDayTotals(const DayTotals &day, QStringList &lines) const
{
    lines << columns(QStringLiteral("Tickets y facturas:"), QString::number(day.salesDocuments))
          << columns(QStringLiteral("Total tickets y facturas:"), money(day.salesCents))
          << columns(QStringLiteral("Notas de crédito:"), QString::number(day.creditNotes))
          << columns(QStringLiteral("Total notas de crédito:"), money(day.creditCents))
          << columns(QStringLiteral("Documentos no fiscales:"),
                     QString::number(day.nonFiscalDocuments));
}

QString FiscalEmulator::headerTime() const
{
    // The time comes from m_clock, so a clock set through setClock decides what is printed.
    const QDateTime now = m_clock();
    return fmt::formatDate(now.date()) + QLatin1Char(' ')
           + now.time().toString(QStringLiteral("HH:mm:ss"));
}

// ---- Committing a command ---------------------------------------------------

bool FiscalEmulator::refuseWith(const QString &name, const QStringList &args, const QString &reason)
{
    // The write result of the refusal line is not checked; the command is reported as refused
    // either way.
    m_tape.append({QStringLiteral("*** RECHAZADO: ") + describe(name, args) + QStringLiteral(" - ") + reason});
    return false;
}

// Saves the memory first, then prints; a tape that cannot be written puts
// the saved memory back and refuses the command.
bool FiscalEmulator::commit(Step &&step)
{
    // Comparing serialized forms skips the file write when a command changed nothing in memory,
    // such as an item, which changes only the document.
    const bool stateChanged = FiscalMemoryFile::serialize(step.state) != FiscalMemoryFile::serialize(m_state);
    if (stateChanged && !m_memoryFile.save(step.state)) {
        m_tape.append({QStringLiteral("*** ERROR: no se pudo guardar la memoria fiscal en ") + m_memoryFile.path()});
        return false;
    }
    if (!m_tape.append(step.lines)) {
        // The tape failed: the old memory goes back into the file to match the tape, and m_state
        // and m_doc keep their old values.
        if (stateChanged)
            m_memoryFile.save(m_state);
        return false;
    }
    // Only after both writes succeed do the memory and the document take the step's values.
    m_state = std::move(step.state);
    m_doc = std::move(step.doc);
    return true;
}

} // namespace sales
