#pragma once

#include "report.h"

#include <QDate>
#include <QPrintPreviewDialog>
#include <functional>

class QPrinter;

namespace reports {

// A listing in Qt's print preview, from which the operator prints it or
// saves it as a PDF file ("Guardar PDF"). It holds the rows read when it was
// built: a listing chosen again is built afresh. Its objectName is the
// report's ("ListadoArticulos" ...).
//
// A long listing is shown in two steps: the preview first shows the pages
// of its first rows, and once those are on the screen it reads the rest
// (with "Espere" up) and shows every page. Printing or saving reads the rest
// first: nothing is ever printed from the first rows alone.
class ListingPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // Reads the rows still missing from `data` (all of them); throws
    // store::StoreError.
    using Remainder = std::function<ReportData()>;

    ListingPreview(const ReportDef &def, ReportData data, const QDate &date, QWidget *parent = nullptr,
                   Remainder remainder = {});
    ~ListingPreview() override;

    const ReportDef &definition() const { return m_def; }
    const ReportData &data() const { return m_data; }
    bool isComplete() const { return m_data.complete; }
    // Pages of the last rendering (0 before the first).
    int pageCount() const { return m_pages; }

    // Reads the rest of the rows, when some are missing. False (and the
    // operator told why) when they cannot be read.
    bool complete();

    // Writes the whole listing into a PDF file; false when the rows cannot
    // be read or the file cannot be written.
    bool savePdf(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint(QPrinter *printer);
    void showEverything();
    void askAndSavePdf();

    ReportDef m_def;
    ReportData m_data;
    QDate m_date;
    Remainder m_remainder;
    int m_pages = 0;
};

// The listing of `def` read from the current database folder on today's
// date, in a new preview (not shown yet), holding its first `firstRows` rows
// (0: all of them) until it is on the screen. Throws store::StoreError when
// the rows cannot be read.
ListingPreview *buildListing(const ReportDef &def, QWidget *parent = nullptr, int firstRows = 240);

} // namespace reports
