/*
 * Formats and prints delivery notes and checks, stores and charges them. remitoLines builds the
 * 40-column printout from a RemitoPrint with the number, CUIT and column formatters, and
 * printRemito sends those lines through a sales::FiscalDocumentRun: open, each line, close.
 * DeliveryNoteFiles opens CtasCtes and Clientes as one unit and keeps a CLIENTES view indexed on
 * COD_CLIENT, which headerProblem, address and store seek on. store passes the document tables a
 * charge callback that adds the note's total to the customer's SALDO.
 */
#include "delivery_notes.h"

#include "common/formats.h"
#include "sales/fiscal_printer.h"
#include "sales/item_grid_rules.h"
#include "store/catalogue.h"
#include "store/database_folder.h"
#include "store/record_store.h"

namespace accounts {

namespace {

// Forty dashes and forty blanks: the separators and empty lines of the printout, each exactly
// kRemitoWidth wide.
const QString kDashLine = QString(kRemitoWidth, QLatin1Char('-'));
const QString kBlankLine = QString(kRemitoWidth, QLatin1Char(' '));

// Keeps only ASCII digits, in order: "20-12345678-6" gives "20123456786". The unicode() < 128 test
// drops digits of other scripts that isDigit would accept.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    return digits;
}

// A text of digits without its leading zeros ("" for none or all zeros).
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

} // namespace

QString remitoNumberText(const QString &number)
{
    const QString trimmed = number.trimmed();
    // whole holds only when every trimmed character is an ASCII digit. A note number "0" is whole
    // but has nothing left after its zeros, so it prints as the bare "0000-000".
    const bool whole = !trimmed.isEmpty() && digitsOf(trimmed) == trimmed;
    return QStringLiteral("0000-000") + (whole ? withoutLeadingZeros(trimmed) : QString());
}

QString remitoCuitText(const QString &cuit)
{
    // Zeros are stripped first so that rightJustified pads to exactly eleven. rightJustified does
    // not cut, so twelve digits "123456789012" give n = 12 and "12-345678901-2", with the middle
    // group taking n - 3 digits.
    const QString digits = withoutLeadingZeros(digitsOf(cuit)).rightJustified(11, QLatin1Char('0'));
    const qsizetype n = digits.size();
    return digits.left(2) + QLatin1Char('-') + digits.mid(2, n - 3) + QLatin1Char('-') + digits.right(1);
}

QString remitoColumn(const QString &value)
{
    // left cuts first and leftJustified then pads; leftJustified on its own does not cut a longer
    // value unless its truncate flag is set.
    return value.left(kRemitoWidth).leftJustified(kRemitoWidth, QLatin1Char(' '));
}

QStringList remitoLines(const RemitoPrint &note)
{
    QStringList lines;
    lines << kDashLine
          << kRemitoLarge + QStringLiteral("         R  E  M  I  T  O     R        ")
          << kRemitoStrong + QStringLiteral("                      NUM.") + remitoNumberText(note.number)
          << kRemitoStrong + QStringLiteral("DOCUMENTO NO VALIDO COMO FACTURA        ")
          << kDashLine
          << remitoColumn(note.customerName)
          << remitoColumn(note.vatCategory)
          << remitoCuitText(note.cuit)
          << (note.address.trimmed().isEmpty() ? kBlankLine : remitoColumn(note.address))
          << (note.city.trimmed().isEmpty() || note.province.trimmed().isEmpty()
                  ? kBlankLine
                  : remitoColumn(note.city + QStringLiteral(" - ") + note.province))
          << kDashLine
          << QStringLiteral("CODIGO                            CANT. ")
          << QStringLiteral("DESCRIPCION                             ")
          << kDashLine;
    for (const RemitoRow &row : note.rows) {
        // The line is the code, 28 blanks, then the quantity as given. Unlike the other lines it
        // is neither cut nor padded, so a four-character code puts the quantity at column 33.
        lines << row.code + QString(28, QLatin1Char(' ')) + row.quantity;
        lines << remitoColumn(row.description);
    }
    lines << kDashLine << kBlankLine
          << kRemitoStrong + QStringLiteral("FIRMA:__________________________________") << kBlankLine
          << kRemitoStrong + QStringLiteral("ACLARACION:_____________________________") << kBlankLine
          << kDashLine;
    return lines;
}

sales::PrintOutcome printRemito(sales::PrinterFiscal &printer, const RemitoPrint &note)
{
    sales::FiscalDocumentRun run(printer);
    run.send("AbrirNoFiscal", [&] { return printer.AbrirNoFiscal(); });
    for (const QString &line : remitoLines(note))
        run.send("LineaNoFiscal", [&] { return printer.LineaNoFiscal(line); });
    run.send("CerrarNoFiscal", [&] { return printer.CerrarNoFiscal(); });
    return run.finish();
}

// Members are built in declaration order, so the document tables and the customer view are made on
// the unit opened just before them. They are destroyed in reverse order, before the unit.
DeliveryNoteFiles::DeliveryNoteFiles(const store::DatabaseFolder &folder)
    : m_unit(folder.openUnit({store::files::CtasCtes, store::files::Clientes})),
      m_documents(std::make_unique<sales::DocumentTables>(*m_unit)),
      m_customers(std::make_unique<store::TableView>(*m_unit, QStringLiteral("CLIENTES")))
{
    // This index is what lets seek(code) in headerProblem, address and store find a customer by
    // its code.
    m_customers->setIndex(QStringLiteral("COD_CLIENT"));
}

DeliveryNoteFiles::~DeliveryNoteFiles() = default;

QString DeliveryNoteFiles::headerProblem(const sales::Document &note) const
{
    if (note.number.trimmed().isEmpty())
        return QStringLiteral("Falta el número del remito: presione Enter en el número para tomar uno nuevo.");
    if (note.customerCode.trimmed().isEmpty())
        return QStringLiteral("Falta el código del cliente al que se carga el remito.");
    // The file is checked at the moment of the call. store seeks again inside its unit, because
    // the customer may be gone by the time the note is saved.
    if (!m_customers->seek(note.customerCode))
        return QStringLiteral("El cliente %1 no está en la Base de Datos: el remito no se puede cargar a su cuenta.")
            .arg(note.customerCode.trimmed());
    return {};
}

QString DeliveryNoteFiles::problem(const sales::Document &note) const
{
    if (const QString header = headerProblem(note); !header.isEmpty())
        return header;
    if (note.lines.isEmpty())
        return QStringLiteral("El remito no tiene artículos.");
    for (qsizetype i = 0; i < note.lines.size(); ++i) {
        const sales::DocumentLine &line = note.lines.at(i);
        // Each line is copied into a sales::GridRow so the item grid's own checks apply. The
        // message counts rows from 1, so the third line reports "renglón 3".
        sales::GridRow row;
        row.code = line.code;
        row.description = line.description;
        row.mark = line.mark;
        row.quantity = line.quantity;
        row.unitPrice = line.unitPrice;
        row.total = line.total;
        if (!row.isFilled())
            return QStringLiteral("El renglón %1 del remito no tiene artículo.").arg(i + 1);
        if (const auto p = sales::checkRow(int(i), row))
            return p->message;
    }
    // The total is only checked to be a number. It is checked after the rows, so a row's problem
    // is reported first.
    if (!fmt::parseNumber(note.total))
        return QStringLiteral("El total del remito «%1» no es un número.").arg(note.total);
    return {};
}

CustomerAddress DeliveryNoteFiles::address(const QString &code) const
{
    CustomerAddress a;
    // An empty code returns the empty address without seeking.
    if (code.trimmed().isEmpty() || !m_customers->seek(code))
        return a;
    a.address = m_customers->value(QStringLiteral("DOMICILIO"));
    a.city = m_customers->value(QStringLiteral("CIUDAD"));
    a.province = m_customers->value(QStringLiteral("PROVINCIA"));
    return a;
}

RemitoStored DeliveryNoteFiles::store(const sales::Document &note) const
{
    // The total is parsed again because store can be called without problem(). An unparsable total
    // throws BadValue naming CtasCtes before the unit of work starts.
    const auto total = fmt::parseNumber(note.total);
    if (!total)
        throw store::StoreError(store::StoreError::Kind::BadValue,
                                QStringLiteral("El total del remito «%1» no es un número.").arg(note.total),
                                store::files::CtasCtes);
    // The charge is read and written inside the note's unit of work, while
    // other workstations wait: a charge or payment made at the same moment
    // is never lost, and a customer missing by then stores nothing.
    const auto charge = [&](const QString &) {
        if (!m_customers->seek(note.customerCode))
            throw store::StoreError(store::StoreError::Kind::NoRecord,
                                    QStringLiteral("El cliente %1 no está en la Base de Datos: no se grabó el remito.")
                                        .arg(note.customerCode.trimmed()),
                                    store::files::Clientes);
        // Example: a SALDO of 150.00 and a total of 49.5 store "199.50", formatted as "0.00".
        const double balance = m_customers->number(QStringLiteral("SALDO"));
        m_customers->edit();
        m_customers->setValue(QStringLiteral("SALDO"), fmt::formatNumber(balance + *total, QStringLiteral("0.00")));
        m_customers->update();
    };
    // StoreMode::New stores the note as a new document, with charge run inside the same unit. A
    // Renumbered outcome means the number taken differs from the note's own.
    const auto result = m_documents->store(note, sales::DocumentTables::StoreMode::New, charge);
    return {result.number, result.outcome == sales::DocumentTables::Outcome::Renumbered};
}

bool DeliveryNoteFiles::isStoredCopy(const sales::Document &note) const
{
    return m_documents->isStoredCopy(note);
}

} // namespace accounts
