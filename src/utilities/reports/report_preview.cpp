/*
 * Shows one report's rows in Qt's print preview dialog, with an added action that saves them as a
 * PDF file. The constructor applies the report's page layout to the printer, routes paintRequested
 * to paint, and when the rows are partial it watches the preview's viewport. The first paint event
 * after a rendering schedules showEverything, which reads the rest through the Remainder and makes
 * the preview paint again. paint and savePdf call complete() first once a rendering exists, so
 * only the first on-screen rendering can use partial rows. buildListing reads the first rows from
 * the current folder and supplies a remainder that rereads the whole report.
 */
#include "report_preview.h"

#include "report_renderer.h"

#include "common/services.h"
#include "common/ui/espere.h"
#include "store/database_folder.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QPrinter>
#include <QToolBar>

namespace reports {

ListingPreview::ListingPreview(const ReportDef &def, ReportData data, const QDate &date, QWidget *parent,
                               Remainder remainder)
    : QPrintPreviewDialog(parent), m_def(def), m_data(std::move(data)), m_date(date),
      m_remainder(std::move(remainder))
{
    setObjectName(def.objectName);
    setWindowTitle(def.title);
    printer()->setPageLayout(pageLayout(def));
    printer()->setDocName(def.title);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ListingPreview::paint);
    // The toolbar is found by type among the dialog's children; when none is found the PDF action
    // is not added.
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *pdf = bar->addAction(QStringLiteral("Guardar PDF"));
        pdf->setObjectName(QStringLiteral("GuardarPdf"));
        pdf->setToolTip(QStringLiteral("Guardar el listado como archivo PDF"));
        connect(pdf, &QAction::triggered, this, &ListingPreview::askAndSavePdf);
    }
    // The rest of a long listing is read once its first pages are painted.
    if (!m_data.complete)
        if (auto *view = findChild<QGraphicsView *>())
            view->viewport()->installEventFilter(this);
}

ListingPreview::~ListingPreview() = default;

bool ListingPreview::eventFilter(QObject *watched, QEvent *event)
{
    // m_pages above 0 means paint has already rendered, so the first pages are on screen; the
    // filter is removed at once so the rest is read a single time, and the zero-delay timer runs
    // the slow read after this paint event is handled.
    if (event->type() == QEvent::Paint && m_pages > 0) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &ListingPreview::showEverything);
    }
    return QPrintPreviewDialog::eventFilter(watched, event);
}

bool ListingPreview::complete()
{
    if (m_data.complete)
        return true;
    ui::EspereScope espere;
    try {
        // Without a remainder the rows already held are kept and only marked complete.
        if (m_remainder)
            m_data = m_remainder();
        m_data.complete = true;
        return true;
    } catch (const store::StoreError &e) {
        services::critical(QStringLiteral("Error"), e.message());
        return false;
    }
}

void ListingPreview::showEverything()
{
    if (m_data.complete)
        return;
    // If the rest cannot be read the whole preview is rejected rather than left showing the first
    // rows.
    if (!complete()) {
        reject();
        return;
    }
    ui::EspereScope espere;
    // updatePreview makes the widget paint again, and paint now renders every row.
    if (auto *preview = findChild<QPrintPreviewWidget *>())
        preview->updatePreview();
}

void ListingPreview::paint(QPrinter *printer)
{
    // The preview's first rendering may show the first rows alone; anything
    // after it (printing, a new page setup) works on all of them.
    if (m_pages > 0 && !complete())
        return;
    // The page count is kept so eventFilter and later paints know a rendering has happened; render
    // gives 0 when the printer cannot be painted on.
    m_pages = ReportRenderer(m_def, m_data, m_date).render(*printer);
}

bool ListingPreview::savePdf(const QString &path)
{
    // complete() runs first, so a PDF always holds every row; writePdf gives 0 pages when the file
    // cannot be written.
    return complete() && writePdf(path, m_def, m_data, m_date) > 0;
}

void ListingPreview::askAndSavePdf()
{
    // The proposed name is the report's object name in the home folder, for example
    // ListadoArticulos.pdf.
    const QString proposed = QDir::home().filePath(m_def.objectName + QStringLiteral(".pdf"));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar PDF"), proposed,
                                                      QStringLiteral("PDF (*.pdf)"));
    // An empty path means the dialog was cancelled, so nothing is written and no error is shown.
    if (path.isEmpty())
        return;
    if (!savePdf(path))
        services::critical(QStringLiteral("Error"),
                           QStringLiteral("No se pudo escribir el archivo «%1».").arg(QDir::toNativeSeparators(path)));
}

ListingPreview *buildListing(const ReportDef &def, QWidget *parent, int firstRows)
{
    const store::DatabaseFolder folder = store::DatabaseFolder::current();
    ReportData data = readReport(folder, def, firstRows);
    ListingPreview::Remainder rest;
    // The remainder copies the folder and the definition, so it still works after this function
    // returns, and reads with firstRows 0, that is every row.
    if (!data.complete)
        rest = [folder, def] { return readReport(folder, def); };
    return new ListingPreview(def, std::move(data), services::today(), parent, std::move(rest));
}

} // namespace reports
