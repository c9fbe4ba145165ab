/*
 * Runs a report's fixed select on a database and turns the result into the ReportData a listing
 * prints. Every column's field, and the total box's field when there is one, must be in the
 * query's result or a Schema StoreError is thrown before any row is read. Rows are copied in query
 * order, one value per column, while the total field is summed. With firstRows above 0 one extra
 * row is asked for, so a longer result marks the data incomplete and leaves the total empty. The
 * folder overload opens the report's own file and delegates with no parameters.
 */
#include "report.h"

#include "common/formats.h"
#include "store/database_folder.h"
#include "store/record_store.h"

namespace reports {

ReportData readReport(store::Database &db, const ReportDef &def, const QStringList &parameters, int firstRows)
{
    // One row more than asked tells whether there are more.
    const QString select = firstRows > 0 ? def.query + QStringLiteral(" LIMIT %1").arg(firstRows + 1) : def.query;
    store::QueryView query(db, select, parameters);
    ReportData data;
    // Query column index for each report column, in def.columns order, so each row's values line
    // up with data.fields.
    QList<int> at;
    for (const Column &c : def.columns) {
        const int i = query.columnIndex(c.field);
        if (i < 0)
            throw store::StoreError(store::StoreError::Kind::Schema,
                                    QStringLiteral("La consulta del listado «%1» no tiene el campo «%2».")
                                        .arg(def.title, c.field),
                                    def.fileName);
        data.fields << c.field;
        at << i;
    }
    int totalAt = -1;
    if (def.total) {
        totalAt = query.columnIndex(def.total->field);
        if (totalAt < 0)
            throw store::StoreError(store::StoreError::Kind::Schema,
                                    QStringLiteral("La consulta del listado «%1» no tiene el campo «%2».")
                                        .arg(def.title, def.total->field),
                                    def.fileName);
    }
    // Example: firstRows 240 sends LIMIT 241; if 241 rows come back only 240 are kept and complete
    // becomes false, while exactly 240 rows means the listing ends there and stays complete.
    int rows = query.rowCount();
    if (firstRows > 0 && rows > firstRows) {
        rows = firstRows;
        data.complete = false;
    }
    data.rows.reserve(rows);
    double sum = 0;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        row.reserve(at.size());
        for (int i : std::as_const(at))
            row << query.value(r, i);
        data.rows << row;
        // The total field is summed over the rows kept; a value whose parse gives no number adds 0
        // through value_or.
        if (totalAt >= 0)
            sum += fmt::parseNumberOrZero(query.value(r, totalAt)).value_or(0.0);
    }
    // On a partial read the total stays empty, so a sum over the first rows alone is never shown
    // as the listing's total.
    if (def.total && data.complete)
        data.total = fmt::formatNumber(sum, QStringLiteral("0.00"));
    return data;
}

ReportData readReport(const store::DatabaseFolder &folder, const ReportDef &def, int firstRows)
{
    // The handle is held only for this call, and the query runs with no parameters bound and with
    // firstRows passed through.
    auto db = folder.open(def.fileName);
    return readReport(*db, def, {}, firstRows);
}

} // namespace reports
