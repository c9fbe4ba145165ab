/*
 * Reads and writes sales documents as one header row in CtasCtes plus line rows in CtasCtes1, all
 * keyed by the six-digit text number. nextNumber() takes the last six-digit header from the
 * ordered view and adds one. store() picks the number inside a transaction, writes header and
 * lines through write(), and starts over with a fresh number when the unique index reports a
 * duplicate. find() rebuilds a document from both tables. sameAsStored() and isStoredCopy()
 * compare a document with its stored copy by value, so an unchanged reprint is not stored twice.
 */
#include "sales/documents.h"

#include "common/formats.h"
#include "store/record_store.h"

namespace sales {

namespace {

const QString kNumber = QStringLiteral("numero");
const QString kNumberFormat = QStringLiteral("000000");
// How often a store starts over after the unique index refused its number.
constexpr int kStoreAttempts = 20;

// The whole number of a stored document number, or nullopt when it is not
// one of the sequence (anything but six digits).
std::optional<long long> sequenceNumber(const QString &text)
{
    const QString t = text.trimmed();
    // The length check rejects "12" or "0000012"; parseWholeNumber then decides on six characters
    // that are not all digits.
    if (t.size() != kNumberFormat.size())
        return std::nullopt;
    return fmt::parseWholeNumber(t);
}

// Two screen texts of a number field hold the same value ("25,00" and "25").
bool sameNumber(const QString &a, const QString &b)
{
    // When both sides parse, they are compared at two decimals, so "25,00" and "25" match;
    // otherwise the trimmed texts must be equal.
    const auto x = fmt::parseNumber(a);
    const auto y = fmt::parseNumber(b);
    if (x && y)
        return fmt::formatNumber(*x, QStringLiteral("0.00")) == fmt::formatNumber(*y, QStringLiteral("0.00"));
    return a.trimmed() == b.trimmed();
}

bool sameLine(const DocumentLine &a, const DocumentLine &b)
{
    // Code is compared trimmed, description exactly; the price-list mark is not part of the
    // comparison.
    return a.code.trimmed() == b.code.trimmed() && a.description == b.description
        && sameNumber(a.quantity, b.quantity) && sameNumber(a.unitPrice, b.unitPrice)
        && sameNumber(a.total, b.total);
}

} // namespace

NumberingError::NumberingError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString formatDocumentNumber(const QString &typed)
{
    const QString t = typed.trimmed();
    if (const auto n = fmt::parseWholeNumber(t))
        return fmt::formatNumber(double(*n), kNumberFormat);
    return t;
}

QString numberAfter(std::optional<long long> last)
{
    // Example: last 41 gives 42, printed "000042"; nullopt gives "000001"; last 999999 gives
    // 1000000 and throws.
    const long long next = last ? *last + 1 : 1;
    if (next > kLastDocumentNumber)
        throw NumberingError(QStringLiteral("Se agotó la numeración de documentos: el último número es %1.")
                                 .arg(fmt::formatNumber(double(kLastDocumentNumber), kNumberFormat)));
    // The max keeps a last value below zero from producing a number under 1.
    return fmt::formatNumber(double(std::max(next, 1LL)), kNumberFormat);
}

DocumentTables::DocumentTables(store::Database &db)
    : m_db(db),
      m_headers(std::make_unique<store::TableView>(db, QStringLiteral("CtasCtes"))),
      m_ordered(std::make_unique<store::TableView>(db, QStringLiteral("CtasCtes"))),
      m_lines(std::make_unique<store::TableView>(db, QStringLiteral("CtasCtes1")))
{
    // Every view uses the numero index: seek() finds a number, and the ordered view walks the
    // headers in number order.
    m_headers->setIndex(kNumber);
    m_ordered->setIndex(kNumber);
    m_lines->setIndex(kNumber);
}

DocumentTables::~DocumentTables() = default;

QString DocumentTables::nextNumber()
{
    // Six-digit numbers sort as text in number order; anything else typed
    // into an old file (letters, other lengths) is passed over.
    m_ordered->moveLast();
    while (m_ordered->hasRecord()) {
        if (const auto n = sequenceNumber(m_ordered->value(kNumber)))
            return numberAfter(*n);
        m_ordered->movePrevious();
    }
    return numberAfter(std::nullopt);
}

std::optional<Document> DocumentTables::find(const QString &typed)
{
    const QString number = formatDocumentNumber(typed);
    // An empty number, or a header seek that fails, means no document; lines are read only once
    // the header exists.
    if (number.isEmpty() || !m_headers->seek(number))
        return std::nullopt;
    Document d;
    d.number = m_headers->value(kNumber);
    d.date = m_headers->value(QStringLiteral("fecha"));
    d.statementDate = m_headers->value(QStringLiteral("fechaf"));
    d.customerCode = m_headers->value(QStringLiteral("cod_cli"));
    d.customerName = m_headers->value(QStringLiteral("des_cli"));
    d.vatCategory = m_headers->value(QStringLiteral("tipo_iva"));
    d.cuit = m_headers->value(QStringLiteral("cuit"));
    d.total = m_headers->value(QStringLiteral("total"));
    if (m_lines->seek(number)) {
        // Lines of one number sit together in index order; the loop stops at the first line of
        // another number (compared case-insensitively) or at the end of the table.
        while (m_lines->hasRecord()
               && m_lines->value(kNumber).compare(number, Qt::CaseInsensitive) == 0) {
            DocumentLine l;
            l.code = m_lines->value(QStringLiteral("cod_art"));
            l.description = m_lines->value(QStringLiteral("des_art"));
            l.quantity = m_lines->value(QStringLiteral("can_art"));
            l.unitPrice = m_lines->value(QStringLiteral("pr1_art"));
            l.total = m_lines->value(QStringLiteral("pr2_art"));
            l.mark = m_lines->value(QStringLiteral("ref_pre"));
            d.lines.append(l);
            m_lines->moveNext();
        }
    }
    return d;
}

bool DocumentTables::sameAsStored(const Document &document)
{
    const auto stored = find(document.number);
    // Quick rejects come before the line-by-line comparison: no stored header, a different total,
    // or a different number of lines.
    if (!stored || !sameNumber(stored->total, document.total) || stored->lines.size() != document.lines.size())
        return false;
    for (qsizetype i = 0; i < document.lines.size(); ++i)
        if (!sameLine(stored->lines[i], document.lines[i]))
            return false;
    return true;
}

bool DocumentTables::isStoredCopy(const Document &document)
{
    const auto stored = find(document.number);
    // Customer codes compare trimmed and case-insensitively; the lines and the total are compared
    // by sameAsStored, which runs its own find().
    return stored && stored->customerCode.trimmed().compare(document.customerCode.trimmed(), Qt::CaseInsensitive) == 0
        && sameAsStored(document);
}

void DocumentTables::write(const Document &document, const QString &number)
{
    // Header first, then one line row per document line, each repeating the number, dates and
    // customer code of the header.
    store::TableView &h = *m_ordered;
    h.addNew();
    h.setValue(kNumber, number);
    h.setValue(QStringLiteral("fecha"), document.date);
    if (!document.statementDate.isEmpty())
        h.setValue(QStringLiteral("fechaf"), document.statementDate);
    h.setValue(QStringLiteral("cod_cli"), document.customerCode);
    h.setValue(QStringLiteral("des_cli"), document.customerName);
    h.setValue(QStringLiteral("tipo_iva"), document.vatCategory);
    h.setValue(QStringLiteral("cuit"), document.cuit);
    h.setValue(QStringLiteral("total"), document.total);
    h.update();

    store::TableView &l = *m_lines;
    for (const DocumentLine &line : document.lines) {
        l.addNew();
        l.setValue(kNumber, number);
        l.setValue(QStringLiteral("cod_art"), line.code);
        l.setValue(QStringLiteral("des_art"), line.description);
        l.setValue(QStringLiteral("can_art"), line.quantity);
        l.setValue(QStringLiteral("pr1_art"), line.unitPrice);
        l.setValue(QStringLiteral("pr2_art"), line.total);
        if (!line.mark.isEmpty())
            l.setValue(QStringLiteral("ref_pre"), line.mark);
        l.setValue(QStringLiteral("fecha"), document.date);
        if (!document.statementDate.isEmpty())
            l.setValue(QStringLiteral("fechaf"), document.statementDate);
        l.setValue(QStringLiteral("cod_cli"), document.customerCode);
        // Every new line is written as unpaid.
        l.setValue(QStringLiteral("pagado"), QStringLiteral("no"));
        l.update();
    }
}

DocumentTables::StoreResult DocumentTables::store(const Document &document, StoreMode mode,
                                                 const Alongside &alongside)
{
    // requested keeps the formatted number, so a change of number can be reported as Renumbered.
    const QString requested = formatDocumentNumber(document.number);
    QString number = requested;
    for (int attempt = 1;; ++attempt) {
        try {
            // Other workstations that write this file wait until the commit,
            // so the number found free here is still free when written.
            store::Transaction tx(m_db);
            Outcome outcome = Outcome::Stored;
            // A missing number, or one already in the headers, needs a new one. In Reprint mode an
            // identical stored copy ends the store here, with nothing written and nothing
            // committed.
            if (number.isEmpty() || m_headers->seek(number)) {
                if (mode == StoreMode::Reprint && !number.isEmpty()) {
                    Document copy = document;
                    copy.number = number;
                    if (sameAsStored(copy))
                        return {Outcome::AlreadyStored, number};
                }
                // Read inside the transaction, so the number is chosen while other writers wait.
                number = nextNumber();
                outcome = Outcome::Renumbered;
            }
            write(document, number);
            // The callback sees the final number and runs before the commit, so its writes land or
            // fail with the document.
            if (alongside)
                alongside(number);
            tx.commit();
            if (number != requested)
                outcome = Outcome::Renumbered;
            return {outcome, number};
        } catch (const store::StoreError &e) {
            // Another writer holds the number after all (the unique index
            // refused it): everything of this attempt was rolled back.
            if (e.kind() != store::StoreError::Kind::DuplicateKey || attempt >= kStoreAttempts)
                throw;
            // Clearing the number makes the next attempt take nextNumber(). Any other store error,
            // or the 20th duplicate, reaches the caller.
            number.clear();
        }
    }
}

} // namespace sales
