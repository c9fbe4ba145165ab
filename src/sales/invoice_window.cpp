/*
 * Builds the ticket-invoice and credit-note windows on SalesWindow by adding the customer block
 * and the parts SalesWindow asks of a subclass. Customers are sought by COD_CLIENT in one CLIENTES
 * view, whose position ClienteEnter, CargaDesdeBaseDatos and printedCustomer share. preparePrint
 * picks the version from the VAT category and builds the invoice from the grid. It then returns a
 * closure that prints it once a number is given. showStoredCustomer records the loaded customer so
 * storeMode can turn a reprint into a new document when the block was edited.
 */
#include "sales/invoice_window.h"
#include "ui_invoice_window.h"

#include "accounts/customer_pickers.h"
#include "common/services.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "store/database_folder.h"
#include "store/record_store.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace sales {

namespace {

SalesWindowDesign windowDesign(const InvoiceWindowKind &kind)
{
    SalesWindowDesign d;
    d.objectName = kind.objectName;
    d.windowTitle = kind.windowTitle;
    d.titleLabel = kind.titleLabel;
    d.paymentWindow = kind.paymentWindow;
    d.noun = QStringLiteral("comprobante");
    // The VAT columns are switched on for both kinds; buildInvoice reads their rate and net price.
    d.gridOptions.vatColumns = true;
    d.gridOptions.pickerKind = kind.articlePicker;
    return d;
}

} // namespace

InvoiceWindow::InvoiceWindow(const InvoiceWindowKind &kind, QWidget *parent)
    : SalesWindow(windowDesign(kind), parent), m_kind(kind), m_ui(std::make_unique<Ui::InvoiceWindow>())
{
    // The view is built on *m_customersDb. The database member is declared before the view, so the
    // view is destroyed first.
    m_customersDb = store::DatabaseFolder::current().open(store::files::Clientes);
    m_customers = std::make_unique<store::TableView>(*m_customersDb, QStringLiteral("CLIENTES"));
    m_customers->setIndex(QStringLiteral("COD_CLIENT"));
    m_ui->setupUi(this);
    attachFrame({m_ui->Label1, m_ui->Text2, m_ui->Text1, m_ui->ItemGrid, m_ui->Text6, m_ui->Command1, m_ui->Command2});
    wireCustomerBlock();
    ui::prepareForm(this);
}

InvoiceWindow::~InvoiceWindow() = default;

void InvoiceWindow::wireCustomerBlock()
{
    connect(m_ui->cmdPrueba, &QPushButton::clicked, this, [this] { PruebaImpresora(); });
    ui::onKey(m_ui->Text7, Qt::Key_Escape, [this] { ClienteEscape(); });
    ui::onKey(m_ui->Text7, Qt::Key_Return, [this] { ClienteEnter(); });
    ui::enterMovesTo(m_ui->Text4, m_ui->Combo1);
    ui::enterMovesTo(m_ui->Combo1, m_ui->Text5);
    ui::onKey(m_ui->Combo1, Qt::Key_Down, [this] { ui::focusAndSelect(m_ui->Text5); });
    ui::onKey(m_ui->Combo1, Qt::Key_Up, [this] { ui::focusAndSelect(m_ui->Text4); });
    // Enter in the tax number jumps to the code cell of the first grid row.
    ui::onKey(m_ui->Text5, Qt::Key_Return, [this] { grid()->focusCell(ItemGrid::Column::Code, 0); });
}

// ---- Customer block -------------------------------------------------------------

void InvoiceWindow::ClienteEnter()
{
    // The code is sought exactly as typed, without trimming.
    const QString code = m_ui->Text7->text();
    if (code.isEmpty()) {
        ui::focusAndSelect(m_ui->Text4);
        return;
    }
    bool found = false;
    try {
        // A store error is shown and the routine returns with focus unmoved. A code that is not
        // found leaves the block untouched and reselects the code.
        found = m_customers->seek(code);
    } catch (const store::StoreError &e) {
        services::critical(QStringLiteral("Error"), e.message());
        return;
    }
    if (!found) {
        services::inform(QStringLiteral("Error"), QStringLiteral("Cliente no encontrado en la Base de Datos"));
        ui::focusAndSelect(m_ui->Text7);
        return;
    }
    CargaDesdeBaseDatos();
    ui::focusAndSelect(m_ui->Text4);
}

void InvoiceWindow::CargaDesdeBaseDatos()
{
    // Without a current record nothing changes, so an earlier failed seek cannot clear the block.
    if (!m_customers->hasRecord())
        return;
    const CustomerBlock shown{m_ui->Text4->text(), m_ui->Combo1->text(), m_ui->Text5->text()};
    const CustomerBlock stored{m_customers->value(QStringLiteral("RAZON_SOC")),
                               m_customers->value(QStringLiteral("TIPO_IVA")),
                               m_customers->value(QStringLiteral("CUIT"))};
    // A stored TIPO_IVA "MONOTRIBUTO" replaces an empty shown category, while a blank stored CUIT
    // keeps the number typed.
    const CustomerBlock now = customerBlockAfterLookup(shown, stored);
    m_ui->Text4->setText(now.name);
    m_ui->Combo1->setText(now.vat);
    m_ui->Text5->setText(now.cuit);
}

void InvoiceWindow::ClienteEscape()
{
    try {
        accounts::openCustomerPicker(m_kind.customerPicker, this, QStringLiteral("Text7"));
    } catch (const store::StoreError &e) {
        services::critical(QStringLiteral("Error"), e.message());
    }
}

// ---- Printing -------------------------------------------------------------------

InvoiceCustomer InvoiceWindow::printedCustomer()
{
    InvoiceCustomer c;
    c.name = m_ui->Text4->text();
    c.identity = m_ui->Text5->text();
    const QString code = m_ui->Text7->text();
    // This seek moves the shared view. An empty or unknown code leaves address, city and province
    // empty, and abrirFacturaArguments turns them into blanks. Store errors from seek reach
    // preparePrint.
    if (!code.isEmpty() && m_customers->seek(code)) {
        c.address = m_customers->value(QStringLiteral("DOMICILIO"));
        c.city = m_customers->value(QStringLiteral("CIUDAD"));
        c.province = m_customers->value(QStringLiteral("PROVINCIA"));
    }
    return c;
}

SalesWindow::PrintJob InvoiceWindow::preparePrint(const Document &document)
{
    const QString vat = document.vatCategory;
    const auto version = invoiceVersion(vat, m_kind.kind);
    // This message goes in the last field, while the store and build failures below go in the
    // first.
    if (!version)
        return {{},
                {},
                vat.trimmed().isEmpty()
                    ? QStringLiteral("Falta la categoría de IVA del cliente: no se imprimió ningún comprobante fiscal.")
                    : QStringLiteral("La categoría de IVA «%1» no lleva %2: no se imprimió ningún comprobante fiscal.")
                          .arg(vat, m_kind.documentName)};
    InvoiceCustomer customer;
    try {
        customer = printedCustomer();
    } catch (const store::StoreError &e) {
        return {e.message(), {}, {}};
    }
    // Grid rows and the payment text are read now. The closure holds its own copy of the invoice,
    // so later edits do not change what is printed.
    const InvoiceBuild build = buildInvoice(m_kind.kind, *version, customer, grid()->rows(), EnvioPago(),
                                            [this](const QString &code) { return articleVat(code); });
    if (!build.invoice)
        return {build.error, {}, {}};
    const Invoice invoice = *build.invoice;
    return {{},
            [this, invoice](const QString &number) {
                // The captured invoice is const, so a numbered copy is made on each call.
                // printer() is asked only when the job runs.
                Invoice numbered = invoice;
                numbered.number = number;
                return printInvoice(printer(), numbered);
            },
            {}};
}

PrintOutcome InvoiceWindow::PruebaImpresora()
{
    PrintOutcome printed;
    try {
        // Any std::exception thrown while printing becomes the refusal text, so the operator sees
        // it in the same message as a printer refusal.
        printed = printTestInvoice(printer());
    } catch (const std::exception &e) {
        printed.completed = false;
        printed.refused = QString::fromLocal8Bit(e.what());
    }
    if (!printed.completed)
        services::exclaim(QStringLiteral("Impresora Fiscal"),
                          incompleteDocumentText(printed, QStringLiteral("El ticket factura de prueba")));
    return printed;
}

// ---- Storing and loading -----------------------------------------------------------

void InvoiceWindow::writeCustomer(Document &document) const
{
    document.customerCode = m_ui->Text7->text();
    document.customerName = m_ui->Text4->text();
    document.vatCategory = m_ui->Combo1->text();
    document.cuit = m_ui->Text5->text();
}

void InvoiceWindow::showStoredCustomer(const Document &document)
{
    m_ui->Text7->setText(document.customerCode);
    m_ui->Text4->setText(document.customerName);
    m_ui->Combo1->setText(document.vatCategory);
    m_ui->Text5->setText(document.cuit);
    // The record is cleared and then filled through writeCustomer, so it holds exactly the four
    // fields that storeMode compares.
    m_loadedCustomer = Document{};
    writeCustomer(m_loadedCustomer);
}

DocumentTables::StoreMode InvoiceWindow::storeMode() const
{
    const DocumentTables::StoreMode mode = SalesWindow::storeMode();
    // Only Reprint is checked; every other mode is returned unchanged. A change to any of the four
    // fields after loading, such as a new CUIT, makes it New.
    if (mode != DocumentTables::StoreMode::Reprint)
        return mode;
    Document now;
    writeCustomer(now);
    const bool sameCustomer = now.customerCode == m_loadedCustomer.customerCode
        && now.customerName == m_loadedCustomer.customerName && now.vatCategory == m_loadedCustomer.vatCategory
        && now.cuit == m_loadedCustomer.cuit;
    return sameCustomer ? mode : DocumentTables::StoreMode::New;
}

void InvoiceWindow::focusAfterNewNumber() { m_ui->Text7->setFocus(); }

void InvoiceWindow::focusAfterLoading() { ui::focusAndSelect(m_ui->Text7); }

} // namespace sales
