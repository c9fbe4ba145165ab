#pragma once

#include "report.h"

#include <QDate>
#include <QPrintPreviewDialog>

class QPrinter;

namespace reports {

// A listing in Qt's print preview, from which the operator prints it or
// saves it as a PDF file ("Guardar PDF"). It holds the rows read when it was
// built: a listing chosen again is built afresh. Its objectName is the
// report's ("ListadoArticulos" ...).
class ListingPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    ListingPreview(const ReportDef &def, ReportData data, const QDate &date, QWidget *parent = nullptr);
    ~ListingPreview() override;

    const ReportDef &definition() const { return m_def; }
    const ReportData &data() const { return m_data; }
    // Pages of the last rendering (0 before the first).
    int pageCount() const { return m_pages; }

    // Writes the listing into a PDF file; false when the file cannot be
    // written.
    bool savePdf(const QString &path) const;

private:
    void paint(QPrinter *printer);
    void askAndSavePdf();

    ReportDef m_def;
    ReportData m_data;
    QDate m_date;
    int m_pages = 0;
};

// The listing of `def` read from the current database folder on today's
// date, in a new preview (not shown yet). Throws store::StoreError when the
// rows cannot be read.
ListingPreview *buildListing(const ReportDef &def, QWidget *parent = nullptr);

} // namespace reports
