/*
 * Drives the delivery-note window. The constructor opens the note files and a customer view keyed
 * on COD_CLIENT, configures the shared item grid for notes and binds each field's keys. Enter on
 * the number either takes the next free number or loads a stored note, whose number is then kept
 * in m_shownNumber. That member decides whether Grabar stores and charges a new note or only
 * reprints an unchanged stored one. Every path that finishes a note ends in clearForNextNote, and
 * switching numbers or closing asks before grid entries that were never stored are dropped.
 */
#include "accounts/remito/remito_window.h"
#include "ui_remito_window.h"

#include "accounts/customer_pickers.h"
#include "accounts/remito/codigo_barras_remito.h"
#include "common/formats.h"
#include "common/services.h"
#include "common/session.h"
#include "common/ui/espere.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "common/ui/pausa.h"
#include "sales/item_grid.h"
#include "store/database_folder.h"
#include "store/record_store.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <optional>

namespace accounts {

namespace {

const QString kError = QStringLiteral("Error");

// Grid options for a note: no VAT columns, the Remito article picker, the note's own bar-code
// window, and marks kept with the lines.
sales::ItemGridOptions remitoGrid()
{
    sales::ItemGridOptions o;
    o.vatColumns = false;
    o.pickerKind = catalogue::ArticlePickerKind::Remito;
    // Forwards whatever article view and parent it is called with to newCodigoBarrasRemito,
    // adapting that function to the options' factory member.
    o.barcodeWindow = [](store::TableView *articleView, QWidget *parent) {
        return newCodigoBarrasRemito(articleView, parent);
    };
    o.storeMarks = true;
    return o;
}

// What became of a printout the printer did not complete, and where the
// note stands.
QString printerRefusalText(const sales::PrintOutcome &printed, const QString &stands)
{
    // The shared incomplete-document text for "El remito", then on its own line where the note
    // stands, so the storing path and the reprint path report a failed printout the same way.
    return sales::incompleteDocumentText(printed, QStringLiteral("El remito")) + QLatin1Char('\n') + stands;
}

} // namespace

Remito::Remito(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::Remito>())
{
    // The files are opened before setupUi, so a file that cannot be opened throws before any
    // control exists.
    m_files = std::make_unique<DeliveryNoteFiles>(store::DatabaseFolder::current());
    // The customer view is built on the unit of the note files, so a lookup reads the same
    // database the note is stored into.
    m_customers = std::make_unique<store::TableView>(m_files->unit(), QStringLiteral("CLIENTES"));
    // ClienteEnter's seek matches codes on this index.
    m_customers->setIndex(QStringLiteral("COD_CLIENT"));

    m_ui->setupUi(this);
    sales::ItemGrid *itemGrid = m_ui->ItemGrid;
    itemGrid->configure(remitoGrid());
    itemGrid->setTotalField(m_ui->Text6);
    itemGrid->setEndButton(m_ui->Command1);
    wireKeys();
    ui::prepareForm(this);

    // Blanquear leaves Text1 alone, so the date is written after it; Option1 starts checked.
    Blanquear();
    m_ui->Text1->setText(fmt::formatDate(services::today()));
    m_ui->Option1->setChecked(true);
}

Remito::~Remito() = default;

sales::ItemGrid *Remito::grid() const { return m_ui->ItemGrid; }

void Remito::wireKeys()
{
    Ui::Remito &f = *m_ui;
    // Each field gets explicit moves, so the customer block is walked in a fixed order: Text2,
    // then Text7, Text4, Combo1, Text5 and the grid's first code cell.
    ui::onKey(f.Text2, Qt::Key_Return, [this] { NumeroEnter(); });

    ui::onKey(f.Text7, Qt::Key_Return, [this] { ClienteEnter(); });
    ui::onKey(f.Text7, Qt::Key_Escape, [this] { ClienteEscape(); });
    ui::onKey(f.Text7, Qt::Key_Down, [this] { ui::focusAndSelect(m_ui->Text4); });

    ui::enterMovesTo(f.Text4, f.Combo1);
    ui::onKey(f.Text4, Qt::Key_Down, [this] { ui::focusAndSelect(m_ui->Combo1); });
    ui::onKey(f.Text4, Qt::Key_Up, [this] { ui::focusAndSelect(m_ui->Text7); });

    ui::enterMovesTo(f.Combo1, f.Text5);
    ui::onKey(f.Combo1, Qt::Key_Down, [this] { ui::focusAndSelect(m_ui->Text5); });
    ui::onKey(f.Combo1, Qt::Key_Up, [this] { ui::focusAndSelect(m_ui->Text4); });

    // Enter and Down in Text5 both land on the code cell of row 0.
    const auto firstCode = [this] { grid()->focusCell(sales::ItemGrid::Column::Code, 0); };
    ui::onKey(f.Text5, Qt::Key_Return, firstCode);
    ui::onKey(f.Text5, Qt::Key_Down, firstCode);
    ui::onKey(f.Text5, Qt::Key_Up, [this] { ui::focusAndSelect(m_ui->Combo1); });

    connect(f.Command1, &QPushButton::clicked, this, [this] { Grabar(); });
    connect(f.Command2, &QPushButton::clicked, this, [this] {
        // When the window sits in an MDI subwindow the frame is closed, otherwise the widget
        // itself.
        QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        (frame ? frame : this)->close();
    });
}

// ---- Number ---------------------------------------------------------------------

void Remito::NumeroEnter()
{
    // The typed number is normalised before askToDiscard, but written back only once the operator
    // agrees; declining leaves Text2 as typed and the note on screen untouched.
    const QString number = sales::formatDocumentNumber(m_ui->Text2->text());
    if (!askToDiscard())
        return;
    m_ui->Text2->setText(number);
    // An empty number means a new note: the form is blanked and the next free number is fetched.
    // On a numbering or store error the form stays blank with Text2 empty.
    if (number.isEmpty()) {
        Blanquear();
        QString next;
        try {
            next = m_files->documents().nextNumber();
        } catch (const sales::NumberingError &e) {
            services::critical(kError, e.message());
            return;
        } catch (const store::StoreError &e) {
            services::critical(kError, e.message());
            return;
        }
        m_ui->Text2->setText(next);
        ui::focusAndSelect(m_ui->Text7);
        // The date is renewed, since a stored note loaded earlier leaves its own date in Text1.
        m_ui->Text1->setText(fmt::formatDate(services::today()));
        return;
    }
    std::optional<sales::Document> found;
    try {
        found = m_files->documents().find(number);
    } catch (const store::StoreError &e) {
        services::critical(kError, e.message());
        return;
    }
    // A number not found blanks the customer block and the grid, but Text2 keeps the number typed.
    if (!found) {
        services::inform(kError, QStringLiteral("Remito no encontrado en la Base de Datos"));
        Blanquear();
        return;
    }
    // Blanquear empties the grid and m_shownNumber before loading, so nothing of the previous note
    // survives; the load then sets m_shownNumber, which turns Grabar into a reprint.
    Blanquear();
    CargaRemitoDesdeBaseDatos(*found);
    ui::focusAndSelect(m_ui->Text2);
}

void Remito::CargaRemitoDesdeBaseDatos(const sales::Document &note)
{
    m_ui->Text2->setText(note.number);
    m_ui->Text1->setText(note.date);
    m_ui->Text7->setText(note.customerCode);
    m_ui->Text4->setText(note.customerName);
    m_ui->Combo1->setText(note.vatCategory);
    m_ui->Text5->setText(note.cuit);
    m_ui->Text6->setText(sales::amountText(note.total));
    // The session's current row is reset to 0 before the grid is loaded.
    session::FilaActual() = 0;
    // loadLines returns how many lines it placed; when a note holds 40 lines and 30 are placed,
    // the operator is told that 30 of the 40 are shown.
    const int filled = grid()->loadLines(note.lines);
    m_shownNumber = note.number;
    if (note.lines.size() > filled)
        services::inform(QStringLiteral("Informacion"),
                         QStringLiteral("El remito %1 tiene %2 renglones; se muestran los primeros %3.")
                             .arg(note.number)
                             .arg(note.lines.size())
                             .arg(filled));
}

// ---- Customer ---------------------------------------------------------------------

void Remito::ClienteEnter()
{
    // An empty code is ignored without a message; a code not found leaves the customer block as it
    // was.
    const QString code = m_ui->Text7->text();
    if (code.isEmpty())
        return;
    bool found = false;
    try {
        found = m_customers->seek(code);
    } catch (const store::StoreError &e) {
        services::critical(kError, e.message());
        return;
    }
    if (!found) {
        services::inform(kError, QStringLiteral("Cliente no encontrado en la Base de Datos"));
        return;
    }
    CargaDesdeBaseDatos();
    ui::focusAndSelect(m_ui->Text4);
}

void Remito::CargaDesdeBaseDatos()
{
    // Without a current record nothing changes.
    if (!m_customers->hasRecord())
        return;
    m_ui->Text4->setText(m_customers->value(QStringLiteral("RAZON_SOC")));
    m_ui->Text5->setText(m_customers->value(QStringLiteral("CUIT")));
    m_ui->Combo1->setText(m_customers->value(QStringLiteral("TIPO_IVA")));
}

void Remito::ClienteEscape()
{
    try {
        // A store error from opening the picker is reported here rather than leaving the key
        // handler.
        openCustomerPicker(QStringLiteral("ConsListaClienteR"), this, QStringLiteral("Text7"));
    } catch (const store::StoreError &e) {
        services::critical(kError, e.message());
    }
}

// ---- Storing and printing ---------------------------------------------------------------

sales::Document Remito::document() const
{
    sales::Document d;
    // Only the number is trimmed; statementDate repeats the note date, and the total is taken as
    // the text displayed in Text6.
    d.number = m_ui->Text2->text().trimmed();
    d.date = m_ui->Text1->text();
    d.statementDate = d.date;
    d.customerCode = m_ui->Text7->text();
    d.customerName = m_ui->Text4->text();
    d.vatCategory = m_ui->Combo1->text();
    d.cuit = m_ui->Text5->text();
    d.total = m_ui->Text6->text();
    d.lines = grid()->documentLines();
    return d;
}

bool Remito::Grabar()
{
    // A stored note shown again is never stored a second time: Grabar only reprints it.
    if (!m_shownNumber.isEmpty())
        return reprint(document());

    // Sumar runs before the note is read from the screen.
    Sumar();
    const sales::Document note = document();
    // Nothing is printed, stored or charged until the whole note is right.
    QString problem;
    try {
        // A store error while checking the header is reported exactly like a header problem.
        problem = m_files->headerProblem(note);
    } catch (const store::StoreError &e) {
        problem = e.message();
    }
    if (!problem.isEmpty()) {
        services::critical(kError, problem + QStringLiteral("\nNo se grabó ni se imprimió nada."));
        // Focus goes to the number when it is missing, otherwise to the customer code.
        if (note.number.isEmpty())
            ui::focusAndSelect(m_ui->Text2);
        else
            ui::focusAndSelect(m_ui->Text7);
        return false;
    }
    // The three checks run in order (header, grid, files) and the first failure stops before
    // anything is written.
    if (const auto p = grid()->firstProblem(true)) {
        services::critical(kError, p->message + QStringLiteral("\nNo se grabó ni se imprimió nada."));
        return false;
    }
    if (const QString last = m_files->problem(note); !last.isEmpty()) {
        services::critical(kError, last + QStringLiteral("\nNo se grabó ni se imprimió nada."));
        return false;
    }

    // Stored and charged first: a printer that fails, or a workstation that
    // stops while printing, never loses the note or its charge.
    RemitoStored stored;
    sales::PrintOutcome printed;
    {
        // EspereScope shows the waiting window while storing and printing; on an error it is
        // hidden explicitly before the message box appears.
        ui::EspereScope espere;
        try {
            stored = m_files->store(note);
        } catch (const store::StoreError &e) {
            ui::Espere::hide();
            services::critical(kError, e.message() + QStringLiteral("\nEl remito no se grabó ni se imprimió: "
                                                                    "intente nuevamente."));
            return false;
        } catch (const sales::NumberingError &e) {
            ui::Espere::hide();
            services::critical(kError, e.message() + QStringLiteral("\nEl remito no se grabó ni se imprimió."));
            return false;
        }
        // Text2 shows the number the note was actually stored under, which differs from the one
        // typed when it was renumbered; the printout carries that number too.
        m_ui->Text2->setText(stored.number);
        printed = NoFiscalRemito(stored.number);
    }

    if (stored.renumbered)
        services::inform(QStringLiteral("Informacion"),
                         QStringLiteral("El Nº Int %1 ya lo había usado otra estación: este remito se grabó con el "
                                        "Nº Int %2.")
                             .arg(note.number, stored.number));
    // A printout the printer did not complete still ends as a stored note: the warning is shown,
    // then the success message, and true is returned.
    if (!printed.completed)
        services::exclaim(QStringLiteral("Impresora Fiscal"),
                          printerRefusalText(printed,
                                             QStringLiteral("El remito quedó grabado con el Nº Int %1 y cargado a la "
                                                            "cuenta del cliente. Para imprimirlo otra vez, escriba "
                                                            "ese número en «Nº Int:», presione Enter y luego "
                                                            "«Grabar».")
                                                 .arg(stored.number)));
    services::inform(QStringLiteral("Informacion"), QStringLiteral("Remito Grabado Correctamente"));
    clearForNextNote();
    return true;
}

bool Remito::reprint(const sales::Document &note)
{
    // isStoredCopy compares the screen with the stored note; any change refuses the reprint, so
    // one stored number never prints two different contents.
    bool unchanged = false;
    try {
        unchanged = m_files->isStoredCopy(note);
    } catch (const store::StoreError &e) {
        services::critical(kError, e.message());
        return false;
    }
    if (!unchanged) {
        services::critical(kError,
                           QStringLiteral("El remito %1 ya está grabado y se modificó en pantalla: un remito no se "
                                          "graba dos veces con el mismo número. No se grabó ni se imprimió nada.\n"
                                          "Para un remito nuevo, borre el número y presione Enter en «Nº Int:».")
                               .arg(m_shownNumber));
        return false;
    }
    sales::PrintOutcome printed;
    {
        ui::EspereScope espere;
        // Only printing happens here: nothing is stored and nothing is charged.
        printed = NoFiscalRemito(note.number);
    }
    const QString stands = QStringLiteral("El remito %1 ya estaba grabado: no se grabó ni se cargó a la cuenta otra vez.")
                               .arg(note.number);
    if (!printed.completed)
        services::exclaim(QStringLiteral("Impresora Fiscal"), printerRefusalText(printed, stands));
    else
        services::inform(QStringLiteral("Informacion"), QStringLiteral("Remito reimpreso. ") + stands);
    clearForNextNote();
    return true;
}

sales::PrintOutcome Remito::NoFiscalRemito(const QString &number)
{
    // Rows that are not filled are skipped, and codes are trimmed; quantity and description go to
    // the printout as the grid holds them.
    RemitoPrint print;
    print.number = number;
    print.customerName = m_ui->Text4->text();
    print.vatCategory = m_ui->Combo1->text();
    print.cuit = m_ui->Text5->text();
    for (const sales::GridRow &row : grid()->rows())
        if (row.isFilled())
            print.rows.append({row.code.trimmed(), row.quantity, row.description});
    sales::PrintOutcome printed;
    try {
        // The address of the customer whose code the note carries, sought
        // again now: never of whatever customer was looked up last.
        const CustomerAddress address = m_files->address(m_ui->Text7->text());
        print.address = address.address;
        print.city = address.city;
        print.province = address.province;
        printed = printRemito(m_printer, print);
    } catch (const std::exception &e) {
        printed.completed = false;
        printed.refused = QString::fromLocal8Bit(e.what());
    }
    return printed;
}

void Remito::clearForNextNote()
{
    // Blanquear keeps the number, so Text2 is cleared separately; an Enter on the empty number
    // then takes the next one.
    Blanquear();
    m_ui->Text2->clear();
    // The waiting window and the messages may have taken the activation.
    window()->activateWindow();
    ui::focusAndSelect(m_ui->Text2);
}

// ---- Clearing, totals ----------------------------------------------------------------

void Remito::Blanquear()
{
    // Text1 and the number are kept; clearing m_shownNumber makes the next Grabar store a note
    // rather than reprint one.
    m_ui->Text7->clear();
    m_ui->Text4->clear();
    m_ui->Text5->clear();
    m_ui->Combo1->clear();
    grid()->Blanquear();
    m_ui->Option1->setEnabled(true);
    m_ui->Option2->setEnabled(true);
    m_shownNumber.clear();
}

void Remito::Sumar() { grid()->Sumar(); }

void Remito::Pausa() { ui::Pausa(100); }

bool Remito::hasUnstoredEntries() const
{
    // A stored note shown again never counts as unstored, even with filled rows, because nothing
    // of it would be lost.
    return m_shownNumber.isEmpty() && grid()->hasFilledRows();
}

bool Remito::askToDiscard()
{
    if (!hasUnstoredEntries())
        return true;
    return services::askYesNo(QStringLiteral("Remito"),
                              QStringLiteral("El remito en pantalla tiene artículos y no se grabó. ¿Descartarlo?"),
                              services::Icon::Question);
}

void Remito::closeEvent(QCloseEvent *event)
{
    // Declining the discard ignores the close event, so the window stays open with its entries.
    if (!askToDiscard()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace accounts
