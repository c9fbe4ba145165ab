/*
 * Runs a select once, at construction and on requery(), and copies every row into memory as screen
 * text; moves, reads and prefix searches then work only on that copy, so later changes to the
 * files show only after requery(). The position runs from -1 (before the first row) to the row
 * count (past the last). Impl::run() must finish before any read, since it fills the column names,
 * the cells and the counts together.
 */
#include "record_store.h"

#include "engine.h"
#include "store_values.h"

namespace store {

using namespace detail;

// ---------------------------------------------------------------------------
// QueryView

struct QueryView::Impl {
    Database::Impl &db;
    QString sql;
    QStringList parameters;
    QStringList names;
    // Row r, column c is at r * columnCount + c: with 3 columns, row 2 column 1 is cell 7.
    std::vector<QString> cells; // row-major
    int columnCount = 0;
    int rows = 0;
    int pos = -1;

    Impl(Database::Impl &d, const QString &s) : db(d), sql(s) {}

    void run()
    {
        cells.clear();
        names.clear();
        Statement q(db, sql);
        // Parameter i is bound to number i + 1, so ?1 gets parameters[0].
        for (int i = 0; i < parameters.size(); ++i)
            q.bind(i + 1, parameters[i]);
        columnCount = q.columnCount();
        for (int c = 0; c < columnCount; ++c)
            names << q.columnName(c);
        rows = 0;
        while (q.step()) {
            for (int c = 0; c < columnCount; ++c)
                cells.push_back(toScreen(q.columnKind(c), q.column(c)));
            ++rows;
        }
        // A rerun always goes back to the first row, or to -1 when the select returned nothing.
        pos = rows > 0 ? 0 : -1;
    }
};

QueryView::QueryView(Database &db, const QString &selectText)
    : d(std::make_unique<Impl>(db.impl(), selectText))
{
    d->run();
}

QueryView::QueryView(Database &db, const QString &selectText, const QStringList &parameters)
    : d(std::make_unique<Impl>(db.impl(), selectText))
{
    d->parameters = parameters;
    d->run();
}

QueryView::~QueryView() = default;

void QueryView::requery() { d->run(); }
int QueryView::rowCount() const { return d->rows; }
QStringList QueryView::columns() const { return d->names; }

int QueryView::columnIndex(const QString &name) const
{
    for (int i = 0; i < d->names.size(); ++i)
        if (d->names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void QueryView::moveFirst() { d->pos = d->rows > 0 ? 0 : -1; }
// With no rows the position becomes 0, which equals the row count, so the view is at EOF.
void QueryView::moveLast() { d->pos = d->rows > 0 ? d->rows - 1 : d->rows; }
// Repeated moves stop at EOF (rows) or BOF (-1) instead of going past them.
void QueryView::moveNext() { d->pos = std::min(d->pos + 1, d->rows); }
void QueryView::movePrevious() { d->pos = std::max(d->pos - 1, -1); }
// An empty view is both BOF and EOF.
bool QueryView::bof() const { return d->pos < 0 || d->rows == 0; }
bool QueryView::eof() const { return d->pos >= d->rows || d->rows == 0; }
int QueryView::position() const { return d->pos; }
void QueryView::setPosition(int row) { d->pos = std::clamp(row, -1, d->rows); }

QString QueryView::value(const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw StoreError(StoreError::Kind::Schema,
                         QStringLiteral("La consulta no tiene la columna «%1» (%2).").arg(column, d->db.namedFiles()),
                         d->db.fileName);
    if (d->pos < 0 || d->pos >= d->rows)
        throw StoreError(StoreError::Kind::NoRecord,
                         QStringLiteral("No hay fila actual en la consulta (%1).").arg(d->db.namedFiles()), d->db.fileName);
    return value(d->pos, c);
}

QString QueryView::value(int row, int column) const
{
    // Out of range gives an empty text rather than throwing.
    if (row < 0 || row >= d->rows || column < 0 || column >= d->columnCount)
        return {};
    return d->cells[size_t(row) * size_t(d->columnCount) + size_t(column)];
}

bool QueryView::findNextPrefix(const QString &column, const QString &prefix)
{
    const int c = columnIndex(column);
    if (c < 0)
        throw StoreError(StoreError::Kind::Schema,
                         QStringLiteral("La consulta no tiene la columna «%1» (%2).").arg(column, d->db.namedFiles()),
                         d->db.fileName);
    // The search starts after the current row; from BOF it starts at row 0.
    for (int r = std::max(d->pos + 1, 0); r < d->rows; ++r) {
        if (value(r, c).startsWith(prefix, Qt::CaseInsensitive)) {
            d->pos = r;
            return true;
        }
    }
    // When nothing matches, the view is left at EOF, as the header promises.
    d->pos = d->rows;
    return false;
}

bool QueryView::findFirstPrefix(const QString &column, const QString &prefix)
{
    // Going back to BOF makes the search begin at row 0.
    d->pos = -1;
    return findNextPrefix(column, prefix);
}

} // namespace store
