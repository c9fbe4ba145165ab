#pragma once

#include "report.h"

#include <QDate>
#include <QFont>
#include <QPageLayout>
#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace reports {

// The page a report is printed on: A4 upright with the report's margins.
QPageLayout pageLayout(const ReportDef &def);

// Lays out and paints a report on any paged device (the preview's printer,
// a printer, a PDF file), one page after another, in the five sections
// described in report.h. Positions in twips become device units through the
// device's resolution, so the same report looks the same on every device.
// Columns are cut at their width; the detail lines of a page are as many as
// fit between the headings and the page footer.
class ReportRenderer {
public:
    ReportRenderer(const ReportDef &def, const ReportData &data, const QDate &date);

    // Paints every page on `device`, which must not be painted on yet; the
    // device's own page layout decides the page size and margins. Returns
    // the number of pages, 0 when the device cannot be painted on.
    // `pageDone` (if set) is called after each page with its number.
    int render(QPagedPaintDevice &device, const std::function<void(int page)> &pageDone = {}) const;

    // The same on a painter already begun on `device`.
    int render(QPainter &painter, QPagedPaintDevice &device, const std::function<void(int page)> &pageDone = {}) const;

    // The fonts: the detail and headings, the title, the business name.
    static QFont detailFont();
    static QFont titleFont();
    static QFont businessFont();

private:
    const ReportDef &m_def;
    const ReportData &m_data;
    QDate m_date;
};

// Renders the report into a PDF file at `path`. Returns the number of pages,
// 0 when the file cannot be written.
int writePdf(const QString &path, const ReportDef &def, const ReportData &data, const QDate &date);

} // namespace reports
