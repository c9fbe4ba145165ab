/*
 * Converts field values between screen text and stored values, by field kind. toStored checks
 * screen text and converts it, telling a blank number or date, which is stored as null, apart from
 * text that is invalid for the kind. toScreen is the reverse: numbers come back through
 * fmt::plainNumber and ISO dates through fmt::formatDate. Stored text that does not parse is shown
 * as it is. kindName gives the Spanish description of a kind, and findTableDef looks a table's
 * layout up in the catalogue.
 */
#include "store_values.h"

#include "common/formats.h"

namespace store::detail {

QString kindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Number: return QStringLiteral("un número");
    case FieldKind::Date: return QStringLiteral("una fecha (dd/mm/aaaa)");
    default: return QStringLiteral("un texto");
    }
}

// The stored value of a screen text, or nullopt when it is not valid for the
// field's kind.
std::optional<QVariant> toStored(const FieldDef &field, const QString &text)
{
    switch (field.kind) {
    case FieldKind::Text:
        // Text is stored as typed, including empty text.
        return QVariant(text);
    case FieldKind::Number: {
        // A blank number or date becomes a null value, which is different from nullopt, the
        // invalid result.
        if (text.trimmed().isEmpty())
            return QVariant();
        const auto n = fmt::parseNumber(text);
        if (!n)
            return std::nullopt;
        return QVariant(*n);
    }
    case FieldKind::Date: {
        if (text.trimmed().isEmpty())
            return QVariant();
        const auto d = fmt::parseDate(text);
        if (!d)
            return std::nullopt;
        // Dates are stored as ISO text, which dateText reads back from its first ten characters.
        return QVariant(fmt::isoDate(*d));
    }
    }
    return std::nullopt;
}

namespace {

QString numberText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        const auto n = fmt::parseNumber(s);
        // A number stored as text is parsed; text that is not a number is shown as stored.
        return n ? fmt::plainNumber(*n) : s;
    }
    return fmt::plainNumber(v.toDouble());
}

QString dateText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    const QString s = v.toString();
    // Only the first ten characters are read, so an ISO date followed by a time still parses.
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d.isValid() ? fmt::formatDate(d) : s;
}

} // namespace

QString toScreen(FieldKind kind, const QVariant &v)
{
    switch (kind) {
    case FieldKind::Number: return numberText(v);
    case FieldKind::Date: return dateText(v);
    // A null text value shows as empty.
    default: return v.isNull() ? QString() : v.toString();
    }
}

// The layout of a table by name: the file's own first, else any file's.
const TableDef *findTableDef(const FileDef *file, const QString &table)
{
    if (file)
        if (const TableDef *t = file->table(table))
            return t;
    for (const auto &f : catalogue())
        if (const TableDef *t = f.table(table))
            return t;
    return nullptr;
}

} // namespace store::detail
