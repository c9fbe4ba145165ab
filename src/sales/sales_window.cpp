/*
 * Drives a sales window around the shared item grid: attachFrame wires the number, date, grid,
 * total and buttons of a frame; Enter on the number takes a fresh number or loads a stored
 * document; printing runs Imprimir (check, open Pago) and then, through Pago, ImpresionTicketFinal
 * (check again, store, print, report, clear). m_loadedNumber ties these together: empty means the
 * grid holds a new document, set means it shows a stored one, which decides storeMode and whether
 * closing or a new number must ask before discarding.
 */
#include "sales/sales_window.h"

#include "common/formats.h"
#include "common/session.h"
#include "common/ui/espere.h"
#include "common/ui/fields.h"
#include "common/ui/pausa.h"
#include "store/database_folder.h"
#include "store/record_store.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>

namespace sales {

namespace {

const QString kError = QStringLiteral("Error");

// The main window the working window sits in (or any shown one).
QMainWindow *mainWindowOf(QWidget *w)
{
    // The window's own top-level main window wins; otherwise the first visible main window, and
    // null when none is shown.
    if (auto *m = qobject_cast<QMainWindow *>(w->window()))
        return m;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMainWindow *>(top); m && m->isVisible())
            return m;
    return nullptr;
}

} // namespace

void SalesWindow::tell(services::Icon icon, const QString &title, const QString &text)
{
    // Used on the print path, where the waiting window may be up; it is hidden before the message
    // appears.
    ui::Espere::hide();
    services::messages().show({title, text, icon, false});
}

SalesWindow::SalesWindow(const SalesWindowDesign &design, QWidget *parent) : QWidget(parent), m_design(design)
{
    // The document tables take the tickets store by reference, so it is opened first.
    m_ticketsDb = store::DatabaseFolder::current().open(store::files::Tickets);
    m_documents = std::make_unique<DocumentTables>(*m_ticketsDb);
}

SalesWindow::~SalesWindow() = default;

void SalesWindow::attachFrame(const SalesFrame &frame)
{
    setObjectName(m_design.objectName);
    setWindowTitle(m_design.windowTitle);
    frame.title->setText(m_design.titleLabel);
    m_text2 = frame.number;
    m_text1 = frame.date;
    m_grid = frame.grid;
    m_text6 = frame.total;
    m_command1 = frame.print;
    m_command2 = frame.close;

    m_grid->configure(m_design.gridOptions);
    m_grid->setTotalField(m_text6);
    m_grid->setEndButton(m_command1);
    // A view of its own on the grid's article store, kept on index art, answers articleVat.
    m_vatArticles = std::make_unique<store::TableView>(m_grid->articleDatabase(), QStringLiteral("Articulos"));
    m_vatArticles->setIndex(QStringLiteral("art"));

    ui::onKey(m_text2, Qt::Key_Return, [this] { NumeroEnter(); });
    ui::onKey(m_text2, Qt::Key_Escape, [this] { NumeroEscape(); });
    connect(m_command1, &QPushButton::clicked, this, &SalesWindow::Imprimir);
    connect(m_command2, &QPushButton::clicked, this, [this] {
        QWidget *mdiFrame = qobject_cast<QMdiSubWindow *>(parentWidget());
        (mdiFrame ? mdiFrame : this)->close();
    });

    // Starts with no print pending, an empty grid and number, and today's date.
    m_imprimirTicket = false;
    Blanquear();
    m_text1->setText(fmt::formatDate(services::today()));
}

// ---- Number field -----------------------------------------------------------

void SalesWindow::NumeroEnter()
{
    // The typed number is formatted before asking but written back only after the operator agrees
    // to drop unstored lines; an empty result asks for a fresh number.
    const QString number = formatDocumentNumber(m_text2->text());
    if (!askToDiscard())
        return;
    m_text2->setText(number);
    if (number.isEmpty()) {
        Blanquear();
        QString next;
        // A numbering failure leaves the window cleared with an empty number, so Imprimir keeps
        // refusing until Enter succeeds.
        try {
            next = m_documents->nextNumber();
        } catch (const NumberingError &e) {
            services::critical(kError, e.message());
            return;
        }
        m_text2->setText(next);
        m_text1->setText(fmt::formatDate(services::today()));
        focusAfterNewNumber();
        return;
    }
    const auto found = m_documents->find(number);
    if (!found) {
        services::inform(kError, QStringLiteral("Ticket no encontrado en la Base de Datos"));
        Blanquear();
        return;
    }
    // Cleared before loading so no row of the previous document stays below the loaded lines.
    Blanquear();
    CargaticketDesdeBaseDatos(*found);
    focusAfterLoading();
}

void SalesWindow::focusAfterNewNumber() { m_grid->focusCell(ItemGrid::Column::Code, 0); }

void SalesWindow::focusAfterLoading() { ui::focusAndSelect(m_text2); }

void SalesWindow::NumeroEscape()
{
    QMainWindow *main = mainWindowOf(this);
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    // When closing is refused (the discard question answered no), focus stays where it is.
    if (!(frame ? frame : this)->close())
        return;
    if (main)
        if (QWidget *button = main->findChild<QWidget *>(QStringLiteral("tbTicket")))
            button->setFocus();
}

bool SalesWindow::askToDiscard()
{
    // A loaded stored document or an empty grid is never asked about: only typed lines not yet
    // stored count.
    if (!hasUnstoredEntries())
        return true;
    return services::askYesNo(m_design.windowTitle,
                              QStringLiteral("El %1 en pantalla tiene artículos y no se imprimió. "
                                             "¿Descartarlo?")
                                  .arg(m_design.noun),
                              services::Icon::Question);
}

// ---- Printing -----------------------------------------------------------------

void SalesWindow::Imprimir()
{
    if (m_text2->text().trimmed().isEmpty()) {
        services::critical(kError, QStringLiteral("Falta el número del %1: presione Enter en «Nº Int:» "
                                                  "para tomar uno.")
                                       .arg(m_design.noun));
        ui::focusAndSelect(m_text2);
        return;
    }
    // The grid's full check runs here and again in ImpresionTicketFinal, since the grid stays
    // editable while the non-modal Pago is open.
    if (const auto p = m_grid->firstProblem(true)) {
        services::critical(kError, p->message);
        return;
    }
    // One Pago per window, created on the first print and parented to it, so it is destroyed with
    // the window.
    if (!m_pago)
        m_pago = new Pago(*this, m_design.paymentWindow, this);
    m_pago->abrir();
}

bool SalesWindow::ImpresionTicketFinal()
{
    const QString &noun = m_design.noun;
    if (m_text2->text().trimmed().isEmpty()) {
        tell(services::Icon::Critical, kError,
             QStringLiteral("Falta el número del %1: presione Enter en «Nº Int:» para tomar uno. "
                            "No se imprimió nada.")
                 .arg(noun));
        return false;
    }
    if (const auto p = m_grid->firstProblem(true)) {
        tell(services::Icon::Critical, kError, p->message + QStringLiteral(" No se imprimió nada."));
        return false;
    }
    // Totals are summed again right before the document is built, so the stored total matches its
    // lines.
    Sumar();
    const Document doc = document();
    // A job error stops everything before anything is stored.
    const PrintJob job = preparePrint(doc);
    if (!job.error.isEmpty()) {
        tell(services::Icon::Critical, kError, job.error + QStringLiteral(" No se imprimió nada."));
        return false;
    }

    // Stored first: a failure of the printer, or of the workstation while
    // printing, never loses the sale, and the number printed is the number
    // stored.
    DocumentTables::StoreResult stored;
    // Both failures return false, which Pago reads as nothing stored, so the payment stays open
    // for another try.
    try {
        stored = CargaBaseDatos();
    } catch (const store::StoreError &e) {
        tell(services::Icon::Critical, kError,
             e.message() + QStringLiteral("\nEl %1 no se guardó ni se imprimió: intente nuevamente.").arg(noun));
        return false;
    } catch (const NumberingError &e) {
        tell(services::Icon::Critical, kError,
             e.message() + QStringLiteral("\nEl %1 no se guardó ni se imprimió.").arg(noun));
        return false;
    }
    // The number shown becomes the one actually stored, which differs from the typed one when the
    // tables renumbered it.
    m_text2->setText(stored.number);

    PrintOutcome printed;
    if (job.print) {
        // An exception from printing becomes an incomplete print with its text as the refusal: the
        // sale is already stored, so true must still be returned.
        try {
            printed = job.print(stored.number);
        } catch (const std::exception &e) {
            printed.completed = false;
            printed.refused = QString::fromLocal8Bit(e.what());
        }
    }
    m_imprimirTicket = false;

    // Example: a new document typed as 120 whose number another station used and stored as 121
    // gets the second message, naming both 120 and 121; the same number as loaded means the stored
    // document was changed instead.
    if (stored.outcome == DocumentTables::Outcome::Renumbered) {
        const QString how = printed.completed ? QStringLiteral(" y se imprimió") : QString();
        tell(services::Icon::Information, QStringLiteral("Informacion"),
             m_loadedNumber == doc.number
                 ? QStringLiteral("El %4 %1 se modificó después de guardado: se guardó%2 como un %4 nuevo "
                                  "con el Nº Int %3.")
                       .arg(doc.number, how, stored.number, noun)
                 : QStringLiteral("El Nº Int %1 ya lo había usado otra estación: este %4 se guardó%2 con el "
                                  "Nº Int %3.")
                       .arg(doc.number, how, stored.number, noun));
    }
    // A job without a print function sends nothing to the printer; the operator is told the stored
    // copy's number.
    if (!job.print)
        tell(services::Icon::Information, QStringLiteral("Informacion"),
             job.notPrinted + QStringLiteral("\nLa copia quedó guardada con el Nº Int %1.").arg(stored.number));
    else if (!printed.completed)
        tell(services::Icon::Exclamation, QStringLiteral("Impresora Fiscal"),
             incompleteDocumentText(printed, QStringLiteral("El %1 fiscal").arg(noun))
                 + QStringLiteral("\nLa copia quedó guardada con el Nº Int %1. Para imprimirlo otra vez, escriba "
                                  "ese número en «Nº Int:», presione Enter y luego «Imprimir».")
                       .arg(stored.number));

    // Cleared and paused only after storage, whatever the printer did; true tells Pago the
    // document was stored.
    Blanquear();
    Pausa();
    return true;
}

DocumentTables::StoreResult SalesWindow::CargaBaseDatos()
{
    return m_documents->store(document(), storeMode());
}

DocumentTables::StoreMode SalesWindow::storeMode() const
{
    // A loaded number is stored in Reprint mode, which may renumber it, as ImpresionTicketFinal
    // reports.
    return m_loadedNumber.isEmpty() ? DocumentTables::StoreMode::New : DocumentTables::StoreMode::Reprint;
}

std::optional<double> SalesWindow::articleVat(const QString &code)
{
    // An unknown code yields nullopt rather than a zero rate.
    if (!m_vatArticles->seek(code))
        return std::nullopt;
    return m_vatArticles->number(QStringLiteral("IV1"));
}

Document SalesWindow::document() const
{
    // Number trimmed, date and total as shown; the customer part is left to writeCustomer.
    Document d;
    d.number = m_text2->text().trimmed();
    d.date = m_text1->text();
    writeCustomer(d);
    d.total = m_text6->text();
    d.lines = m_grid->documentLines();
    return d;
}

// ---- Loading, clearing ---------------------------------------------------------

void SalesWindow::CargaticketDesdeBaseDatos(const Document &document)
{
    // Example: 12 loaded lines leave FilaActual at 12, the first empty row; 30 or more leave it at
    // 29, and a message says how many of the stored lines are shown.
    session::FilaActual() = 0;
    m_text2->setText(document.number);
    const int filled = m_grid->loadLines(document.lines);
    session::FilaActual() = std::min(filled, kGridRows - 1);
    m_text1->setText(document.date);
    m_text6->setText(amountText(document.total));
    // Setting m_loadedNumber marks the grid as a stored document, so closing or taking a new
    // number will not ask to discard it.
    m_loadedNumber = document.number;
    showStoredCustomer(document);
    if (document.lines.size() > filled)
        services::inform(QStringLiteral("Informacion"),
                         QStringLiteral("El %4 %1 tiene %2 renglones; se muestran los primeros %3.")
                             .arg(document.number)
                             .arg(document.lines.size())
                             .arg(filled)
                             .arg(m_design.noun));
}

void SalesWindow::showStoredCustomer(const Document &) {}

void SalesWindow::Blanquear()
{
    m_grid->Blanquear();
    m_text2->clear();
    // Clearing m_loadedNumber turns the window back into a new document.
    m_loadedNumber.clear();
}

bool SalesWindow::hasUnstoredEntries() const
{
    return m_loadedNumber.isEmpty() && m_grid->hasFilledRows();
}

QString SalesWindow::totalText() const { return m_text6->text(); }

void SalesWindow::focusNumberField()
{
    // The sales window is activated first, since the Pago window may hold the activation.
    window()->activateWindow();
    ui::focusAndSelect(m_text2);
}

void SalesWindow::focusPrintButton()
{
    window()->activateWindow();
    m_command1->setFocus();
}

void SalesWindow::Sumar() { m_grid->Sumar(); }

void SalesWindow::Pausa() { ui::Pausa(100); }

void SalesWindow::closeEvent(QCloseEvent *event)
{
    if (!askToDiscard()) {
        event->ignore();
        return;
    }
    // Pago is a window of its own, so it is closed explicitly along with the sales window.
    if (m_pago)
        m_pago->close();
    QWidget::closeEvent(event);
}

} // namespace sales
