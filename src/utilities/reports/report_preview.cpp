#include "report_preview.h"

#include "report_renderer.h"

#include "common/services.h"
#include "store/database_folder.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QToolBar>

namespace reports {

ListingPreview::ListingPreview(const ReportDef &def, ReportData data, const QDate &date, QWidget *parent)
    : QPrintPreviewDialog(parent), m_def(def), m_data(std::move(data)), m_date(date)
{
    setObjectName(def.objectName);
    setWindowTitle(def.title);
    printer()->setPageLayout(pageLayout(def));
    printer()->setDocName(def.title);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ListingPreview::paint);
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *pdf = bar->addAction(QStringLiteral("Guardar PDF"));
        pdf->setObjectName(QStringLiteral("GuardarPdf"));
        pdf->setToolTip(QStringLiteral("Guardar el listado como archivo PDF"));
        connect(pdf, &QAction::triggered, this, &ListingPreview::askAndSavePdf);
    }
}

ListingPreview::~ListingPreview() = default;

void ListingPreview::paint(QPrinter *printer)
{
    m_pages = ReportRenderer(m_def, m_data, m_date).render(*printer);
}

bool ListingPreview::savePdf(const QString &path) const
{
    return writePdf(path, m_def, m_data, m_date) > 0;
}

void ListingPreview::askAndSavePdf()
{
    const QString proposed = QDir::home().filePath(m_def.objectName + QStringLiteral(".pdf"));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar PDF"), proposed,
                                                      QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!savePdf(path))
        services::critical(QStringLiteral("Error"),
                           QStringLiteral("No se pudo escribir el archivo «%1».").arg(QDir::toNativeSeparators(path)));
}

ListingPreview *buildListing(const ReportDef &def, QWidget *parent)
{
    ReportData data = readReport(store::DatabaseFolder::current(), def);
    return new ListingPreview(def, std::move(data), services::today(), parent);
}

} // namespace reports
