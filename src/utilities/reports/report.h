#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace store {
class Database;
class DatabaseFolder;
}

// Printed reports described as data. A report is a title, a query, a page
// geometry and its columns; one renderer (report_renderer.h) lays out every
// report from its description, in five sections:
//   report header  first page only: the business name at the top left, the
//                  date at the top right, the title across the page
//   page header    the column headings, on every page
//   detail         one line per row of the query, in the query's order
//   page footer    "Pagina" and the page number
//   report footer  after the last line: the total box, when the report has one
// Positions and widths are in twips (1440 to the inch), counted from the
// left margin.
namespace reports {

inline const QString BusinessName = QStringLiteral("Gualter Torvi e Hijos SH");

struct Column {
    QString heading;
    int headingAt = 0;
    QString field;      // a column of the query, by name
    int fieldAt = 0;
    int width = 0;      // 0: up to the next column's field, or the page's edge
};

// A box in the report footer holding a label and the sum of one field over
// every line.
struct TotalBox {
    int left = 0;
    int width = 0;
    QString label;
    QString field;
};

struct Margins {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

struct ReportDef {
    QString objectName;   // the listing window's name ("ListadoArticulos")
    QString title;
    QString fileName;     // file of the database folder the query runs on
    QString query;        // a fixed select, run with `parameters` bound
    int pageWidth = 0;    // printable width
    Margins margins;
    int dateAt = 0;       // left edge of the date in the report header
    int businessWidth = 1905;
    QList<Column> columns;
    int pageLabelAt = 0;  // "Pagina"
    int pageNumberAt = 0;
    bool ruleUnderHeadings = false;
    std::optional<TotalBox> total;
};

// The rows a report prints: the values of its columns' fields as the screen
// shows them (numbers with the decimal comma, dates dd/mm/yyyy), in the
// query's order.
struct ReportData {
    QStringList fields;        // the columns' fields, in the columns' order
    QList<QStringList> rows;   // one value per field
    // The sum of the total box's field over every row, as "0.00" would
    // write it but without a thousands separator; empty without a box, and
    // while the rows are not complete.
    QString total;
    // False when only the first rows were read (see readReport).
    bool complete = true;
};

// Runs the report's query on `db` (which must hold the query's tables) and
// takes the rows; with `firstRows` above 0, only that many of the first rows
// (`complete` tells whether those were all). Throws store::StoreError when
// the store fails or a column's field is missing from the query.
ReportData readReport(store::Database &db, const ReportDef &def, const QStringList &parameters = {},
                      int firstRows = 0);

// The same on the report's own file of `folder`, opened for the read and
// closed again.
ReportData readReport(const store::DatabaseFolder &folder, const ReportDef &def, int firstRows = 0);

} // namespace reports
