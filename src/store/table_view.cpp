/*
 * Opens a view over one table of a record store file and moves it along an index. The constructor
 * finds the table's layout, checks once that every catalogue field is present in the file, builds
 * the column list and the statements for the index, and stands on the first record. Every move
 * first drops any edit under way. Seek and the moves to either end discard an insert not yet taken
 * up, while next and previous settle it so that stepping starts from the record just written.
 * Reads settle the position, require a current record, and re-read the row unless it is still
 * trusted.
 */
#include "table_view_impl.h"

#include "common/formats.h"

// Positioning and reading: opening a view, its index, seek, moves, values.
namespace store {

TableView::TableView(Database &db, const QString &table, const QString &fileName)
{
    auto &dbi = db.impl();
    // fileOfTable gives a negative number when no file holds the table, so holder and def stay
    // null and the Schema error follows. That error names the given file, or the list from
    // namedFiles when no file name was given.
    const int file = dbi.fileOfTable(table, fileName);
    const Database::Impl::File *holder = file >= 0 ? &dbi.files[size_t(file)] : nullptr;
    const TableDef *def = holder ? findTableDef(holder->def, table) : nullptr;
    if (!def)
        throw StoreError(StoreError::Kind::Schema,
                         QStringLiteral("Falta la tabla «%1» en el archivo %2.")
                             .arg(table, fileName.isEmpty() ? dbi.namedFiles() : QStringLiteral("«%1»").arg(fileName)),
                         fileName.isEmpty() ? db.fileName() : fileName);
    const QString qualified = dbi.qualified(file, def->name);
    // The field check runs once per qualified table for the whole database, so later views on the
    // same table skip querying the file's columns. Names are compared in lower case.
    if (!dbi.checkedTables.contains(qualified)) {
        const QStringList present = dbi.fieldsOf(file, *def);
        for (const FieldDef &f : def->fields)
            if (!present.contains(f.name.toLower()))
                throw StoreError(StoreError::Kind::Schema,
                                 QStringLiteral("Falta el campo «%1» de la tabla «%2» en el archivo «%3».")
                                     .arg(f.name, def->name, holder->fileName),
                                 holder->fileName);
        dbi.checkedTables.insert(qualified, true);
    }
    d = std::make_unique<Impl>(db, def, file);
    d->table = qualified;
    d->order = dbi.orderColumn();
    // The order column comes first, so column 0 of every select is the record's place in the order
    // and field i is column i + 1, as load and readRow expect.
    QStringList cols{d->order};
    for (const FieldDef &f : def->fields)
        cols << dbi.quoteName(f.name);
    d->columns = cols.join(QStringLiteral(", "));
    // With no primary index the view walks the order column alone. useIndex must build the
    // statements before first() runs them.
    d->useIndex(def->primaryIndex.isEmpty() ? nullptr : def->index(def->primaryIndex));
    d->first();
}

TableView::~TableView() = default;

const TableDef &TableView::definition() const { return *d->def; }

void TableView::setIndex(const QString &indexName)
{
    d->settle();
    if (indexName.isEmpty()) {
        // An empty name returns to the primary index, or to none, and rebuilds the statements even
        // when that index is already in use.
        d->useIndex(d->def->primaryIndex.isEmpty() ? nullptr : d->def->index(d->def->primaryIndex));
        return;
    }
    const IndexDef *ix = d->def->index(indexName);
    if (!ix)
        throw StoreError(StoreError::Kind::Schema,
                         QStringLiteral("La tabla %1 (%2) no tiene el índice «%3».").arg(d->def->name, d->fileName, indexName),
                         d->fileName);
    // Naming the index already in use keeps its statements and the rows read ahead.
    if (ix != d->index)
        d->useIndex(ix);
}

QString TableView::index() const { return d->index ? d->index->name : QString(); }

bool TableView::seek(const QString &keyText)
{
    d->cancelEdit();
    d->dropWritten();
    if (!d->index)
        throw StoreError(StoreError::Kind::Schema,
                         QStringLiteral("Seek sin índice en la tabla %1 (%2).").arg(d->def->name, d->fileName),
                         d->fileName);
    const FieldDef &field = d->def->fields[d->keyField()];
    // A text not valid for the key field's kind, or an empty number or date (which is stored as
    // null), is no match without any query.
    const auto stored = toStored(field, keyText);
    if (stored && !stored->isNull()) {
        // Resetting batch makes the next step after a seek read one row ahead, doubling from there
        // up to 64.
        d->batch = 1;
        Statement q(d->db, d->sql.seek, d->file);
        q.bind(1, *stored);
        if (d->load(q))
            return true;
    }
    // NoMatch is not a position, so next then goes to the first record and previous to the last.
    d->state = Impl::State::NoMatch;
    return false;
}

bool TableView::noMatch() const { return d->state == Impl::State::NoMatch; }

void TableView::moveFirst()
{
    d->cancelEdit();
    d->dropWritten();
    d->first();
}

void TableView::moveLast()
{
    d->cancelEdit();
    d->dropWritten();
    d->last();
}

void TableView::moveNext()
{
    d->cancelEdit();
    d->settle();
    d->next();
}

void TableView::movePrevious()
{
    d->cancelEdit();
    d->settle();
    d->previous();
}

// An empty table reports both BOF and EOF, whichever end the view was moved to.
bool TableView::bof() const { return d->state == Impl::State::Bof || d->bothEnds; }
bool TableView::eof() const { return d->state == Impl::State::Eof || d->bothEnds; }
bool TableView::hasRecord() const { return d->state == Impl::State::Record; }

QString TableView::value(const QString &field) const
{
    const int i = d->fieldOrThrow(field);
    const FieldDef &f = d->def->fields[i];
    // During AddNew or Edit a value already set is read back from pending. In AddNew an unset
    // Number field shows its default and any other unset field shows empty text; in Edit unset
    // fields come from the stored row.
    if (d->mode != Impl::Mode::None) {
        auto p = d->pending.find(i);
        if (p != d->pending.end())
            return toScreen(f.kind, p->second);
        if (d->mode == Impl::Mode::Adding)
            return f.kind == FieldKind::Number ? f.defaultValue : QString();
    }
    d->settle();
    if (d->state != Impl::State::Record)
        d->noRecord();
    // The row is re-read only when it is untrusted and either the file's version or this process's
    // write count has moved. If the record was deleted meanwhile, NoRecord is thrown.
    d->refreshIfStale();
    return toScreen(f.kind, d->row[i]);
}

double TableView::number(const QString &field) const
{
    // A number field is read as the stored number, without the round trip
    // through its screen text.
    const int i = d->fieldOrThrow(field);
    // Only outside an edit, and only for a Number field: a stored double or integer is returned
    // directly and null gives 0. Every other case parses value()'s screen text, giving 0 when that
    // yields nothing.
    if (d->mode == Impl::Mode::None && d->def->fields[i].kind == FieldKind::Number) {
        d->settle();
        if (d->state != Impl::State::Record)
            d->noRecord();
        d->refreshIfStale();
        const QVariant &v = d->row[i];
        if (!v.isValid() || v.isNull())
            return 0.0;
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
            return v.toDouble();
    }
    return fmt::parseNumberOrZero(value(field)).value_or(0.0);
}

long long TableView::recordCount() const
{
    // Counts every row of the table on each call, whatever the index or position.
    Statement q(d->db, QStringLiteral("SELECT count(*) FROM %1").arg(d->table), d->file);
    q.step();
    return q.column(0).toLongLong();
}

} // namespace store
