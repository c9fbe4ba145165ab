/*
 * Shows one table, sorted on one field, as a grid of screen texts read page by page: each page of
 * 256 rows is fetched once with LIMIT/OFFSET and kept until refresh(). The constructor checks the
 * table and fields against the catalogue and registers four statements by id. rowCount() caches
 * the row count, value() maps a row to its page and cell, and findFirstPrefix() locates a row by
 * counting the rows that sort before the prefix. Nothing here notices writes to the table:
 * refresh() must be called for them to show.
 */
#include "record_store.h"

#include "engine.h"
#include "store_values.h"

namespace store {

using namespace detail;

// ---------------------------------------------------------------------------
// OrderedList

struct OrderedList::Impl {
    Database::Impl &db;
    // Index into db.files, from fileOfTable.
    int file = 0;
    const TableDef *def = nullptr;
    QString table;
    QStringList columns;           // quoted
    std::vector<FieldKind> kinds;
    QString orderColumn;           // quoted
    // Statement ids from statementId(), -1 until the constructor sets them.
    int pageSql = -1, countSql = -1, beforeSql = -1, oneSql = -1;
    // -1 means not counted yet; refresh() sets it back.
    mutable int count = -1;
    static constexpr int kPage = 256;
    mutable QHash<int, std::vector<QString>> pages;  // page number -> cells, row-major

    explicit Impl(Database::Impl &d) : db(d) {}

    // For example, page 2 covers rows 512 to 767 and is read with OFFSET 512. Each row adds one
    // cell per column, converted by toScreen. A page read once is served from the cache even if
    // the table has changed since.
    const std::vector<QString> &page(int number) const
    {
        auto it = pages.constFind(number);
        if (it != pages.constEnd())
            return it.value();
        std::vector<QString> cells;
        Statement q(db, pageSql, file);
        q.bind(1, kPage);
        q.bind(2, qlonglong(number) * kPage);
        while (q.step())
            for (int c = 0; c < int(kinds.size()); ++c)
                cells.push_back(toScreen(kinds[size_t(c)], q.column(c)));
        return pages.insert(number, std::move(cells)).value();
    }
};

OrderedList::OrderedList(Database &db, const QString &table, const QStringList &columns, const QString &orderField,
                         const QString &fileName)
    : d(std::make_unique<Impl>(db.impl()))
{
    // With fileName empty, this is the first file of the unit that has the table.
    d->file = d->db.fileOfTable(table, fileName);
    const Database::Impl::File *holder = d->file >= 0 ? &d->db.files[size_t(d->file)] : nullptr;
    const TableDef *def = holder ? findTableDef(holder->def, table) : nullptr;
    // Reached when no file has the table and when the file found has no catalogue entry for it.
    if (!def)
        throw StoreError(StoreError::Kind::Schema,
                         QStringLiteral("Falta la tabla «%1» en el archivo %2.")
                             .arg(table, fileName.isEmpty() ? d->db.namedFiles() : QStringLiteral("«%1»").arg(fileName)),
                         fileName.isEmpty() ? db.fileName() : fileName);
    d->def = def;
    // The file's qualifier reaches this file's table even when another file of the unit has a
    // table of the same name.
    d->table = d->db.qualified(d->file, def->name);
    for (const QString &c : columns) {
        // Every column must be a field of the catalogue, and is quoted in the catalogue's
        // spelling.
        const FieldDef *f = def->field(c);
        if (!f)
            throw StoreError(StoreError::Kind::Schema,
                             QStringLiteral("La tabla %1 (%2) no tiene el campo «%3».").arg(def->name, holder->fileName, c),
                             holder->fileName);
        d->columns << d->db.quoteName(f->name);
        d->kinds.push_back(f->kind);
    }
    const FieldDef *order = def->field(orderField);
    if (!order)
        throw StoreError(StoreError::Kind::Schema,
                         QStringLiteral("La tabla %1 (%2) no tiene el campo «%3».").arg(def->name, holder->fileName, orderField),
                         holder->fileName);
    d->orderColumn = d->db.quoteName(order->name);
    const QString written = d->db.orderColumn();
    const QString cols = d->columns.join(QStringLiteral(", "));
    // Ties in the order field are broken by the written-order column, so rows with equal values
    // keep the same place and page boundaries do not move between reads.
    d->pageSql = d->db.statementId(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, %4 LIMIT ?1 OFFSET ?2")
                                       .arg(cols, d->table, d->orderColumn, written));
    // Reads only the order field at one position; findFirstPrefix uses it when that field is not
    // among the shown columns.
    d->oneSql = d->db.statementId(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1, %3 LIMIT 1 OFFSET ?1")
                                      .arg(d->orderColumn, d->table, written));
    d->countSql = d->db.statementId(QStringLiteral("SELECT count(*) FROM %1").arg(d->table));
    // The number of rows sorting strictly before a value is the index, in pageSql's order, of the
    // first row not before it.
    d->beforeSql = d->db.statementId(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 < ?1").arg(d->table, d->orderColumn));
}

OrderedList::~OrderedList() = default;

int OrderedList::rowCount() const
{
    if (d->count < 0) {
        Statement q(d->db, d->countSql, d->file);
        q.step();
        // Kept until refresh().
        d->count = q.column(0).toInt();
    }
    return d->count;
}

int OrderedList::columnCount() const
{
    return int(d->kinds.size());
}

QString OrderedList::value(int row, int column) const
{
    // Out-of-range rows and columns give an empty text.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const auto &cells = d->page(row / Impl::kPage);
    // For example, row 600 with 3 columns is on page 2 at row 600 % 256 = 88, so it is cell 88 * 3
    // + column.
    const size_t at = size_t(row % Impl::kPage) * d->kinds.size() + size_t(column);
    // A page shorter than the count says (rows removed since counting) gives empty texts.
    return at < cells.size() ? cells[at] : QString();
}

int OrderedList::findFirstPrefix(const QString &prefix) const
{
    // With order values ANA, BETO and CARLA, prefix "BE" has one row before it, so row 1 is tried
    // and BETO matches. Prefix "BZ" gives row 2, CARLA does not match, and the result is -1.
    Statement q(d->db, d->beforeSql, d->file);
    q.bind(1, prefix);
    q.step();
    const int row = q.column(0).toInt();
    // Every row sorts before the prefix, so none can start with it.
    if (row >= rowCount())
        return -1;
    // Both lists hold quoted names, so the order field is found among the shown columns by its
    // quoted form.
    const int orderIndex = int(d->columns.indexOf(d->orderColumn));
    QString text;
    if (orderIndex >= 0) {
        text = value(row, orderIndex);
    } else {
        Statement one(d->db, d->oneSql, d->file);
        one.bind(1, row);
        if (one.step())
            text = one.column(0).toString();
    }
    return text.startsWith(prefix, Qt::CaseInsensitive) ? row : -1;
}

void OrderedList::refresh()
{
    // The next rowCount() and value() read from the table again.
    d->count = -1;
    d->pages.clear();
}

} // namespace store
