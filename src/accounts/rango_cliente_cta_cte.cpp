/*
 * Runs the account-statement window. A customer code in Text1 and a date range in Text4 and Text5
 * drive either a query or a payment through StatementFiles. Enter in Text1 looks the customer up
 * and fills in name, CUIT and VAT; Escape or Command5 opens the ConsListaClienteC picker, which
 * writes into Text1. Consultar and Grabar each check the code and the range with readRange, then
 * work with both buttons disabled and the Espere notice up. Consultar replaces any earlier listing
 * with a new non-modal one, and the window closes its listing when it is destroyed.
 */
#include "rango_cliente_cta_cte.h"
#include "ui_rango_cliente_cta_cte.h"

#include "customer_pickers.h"
#include "statement.h"

#include "common/formats.h"
#include "common/services.h"
#include "common/ui/espere.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "common/ui/pausa.h"
#include "store/database_folder.h"
#include "utilities/fecha.h"
#include "utilities/reports/listings.h"
#include "utilities/reports/report_preview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QStyle>

namespace accounts {

namespace {

const QString kErrorTitle = QStringLiteral("Error");
const QString kNoCode = QStringLiteral("Ingrese el Codigo del Cliente");
const QString kNotFound = QStringLiteral("Cliente no encontrado en la Base de Datos");

// While a long pass holds the files, the windows keep painting (Espere
// among them) about ten times a second; the operator's keys and clicks wait.
std::function<void()> keepPainting()
{
    // The clock is held by a shared pointer, so every call of the returned function, and every
    // copy of it, measures from the same last restart.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return [clock] {
        // Calls within 100 ms of the last pass return at once, so the pass can call this often at
        // little cost.
        if (clock->elapsed() < 100)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        clock->restart();
    };
}

// Calls set(false) when built and set(true) when destroyed, so the buttons come back also when
// consultar or grabar throws out of the scope. Copying is deleted so that set(true) runs only
// once.
class ButtonsOff {
public:
    explicit ButtonsOff(std::function<void(bool)> set) : m_set(std::move(set)) { m_set(false); }
    ~ButtonsOff() { m_set(true); }
    ButtonsOff(const ButtonsOff &) = delete;
    ButtonsOff &operator=(const ButtonsOff &) = delete;

private:
    std::function<void(bool)> m_set;
};

} // namespace

// m_ui is created before m_files opens the files, but setupUi runs only in the body, so a
// StoreError from opening the files is thrown before any widget is built.
RangoClienteCtaCte::RangoClienteCtaCte(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::RangoClienteCtaCte>()),
      m_files(std::make_unique<StatementFiles>(store::DatabaseFolder::current()))
{
    m_ui->setupUi(this);
    m_ui->Command5->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui->Command1->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    m_ui->Command2->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));

    // Only the code field is upper-cased; the name, CUIT and date fields keep what is typed.
    ui::setupField(m_ui->Text1, {.upper = true, .comma = false, .selectOnClick = true});
    for (QLineEdit *box : {m_ui->Text2, m_ui->Text3, m_ui->Text4, m_ui->Text5})
        ui::setupField(box, {.upper = false, .comma = false, .selectOnClick = true});
    ui::setupField(m_ui->Combo1->lineEdit(), {.upper = false, .comma = false, .selectOnClick = false});

    ui::onKey(m_ui->Text1, Qt::Key_Return, [this] { CargaDesdeBaseDatos(); });
    ui::onKey(m_ui->Text1, Qt::Key_Escape, [this] { openPicker(); });
    ui::enterMovesTo(m_ui->Text2, m_ui->Text3);
    // The combo and its line edit both get enterMovesTo, so Enter moves on whichever of the two
    // has the focus.
    ui::onKey(m_ui->Text3, Qt::Key_Return, [this] { m_ui->Combo1->setFocus(Qt::OtherFocusReason); });
    ui::enterMovesTo(m_ui->Combo1, m_ui->Text4);
    ui::enterMovesTo(m_ui->Combo1->lineEdit(), m_ui->Text4);
    ui::enterMovesTo(m_ui->Text4, m_ui->Text5);
    ui::onKey(m_ui->Text5, Qt::Key_Return, [this] { m_ui->cmdAgregar->setFocus(Qt::OtherFocusReason); });

    connect(m_ui->cmdAgregar, &QPushButton::clicked, this, [this] { Consultar(); });
    connect(m_ui->Command3, &QPushButton::clicked, this, [this] { Grabar(); });
    connect(m_ui->cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->Command5, &QPushButton::clicked, this, &RangoClienteCtaCte::openPicker);
    connect(m_ui->Command1, &QPushButton::clicked, this,
            [this] { utilities::openDatePicker(QStringLiteral("FechRang1"), m_ui->Text4); });
    connect(m_ui->Command2, &QPushButton::clicked, this,
            [this] { utilities::openDatePicker(QStringLiteral("FechRang2"), m_ui->Text5); });

    // Blanquear does not touch Text17, so the date set next stays shown.
    Blanquear();
    m_ui->Text17->setText(fmt::formatDate(services::today()));
    ui::prepareForm(this);
    ensurePolished();
    layout()->activate();
}

RangoClienteCtaCte::~RangoClienteCtaCte()
{
    // m_listing is a QPointer, so a listing the operator already closed (deleted on close) reads
    // as null here and only an open one is closed.
    if (m_listing)
        m_listing->close();
}

void RangoClienteCtaCte::Blanquear()
{
    for (QLineEdit *box : {m_ui->Text1, m_ui->Text2, m_ui->Text3, m_ui->Text4, m_ui->Text5})
        box->clear();
    m_ui->Combo1->clear();
    m_ui->Combo1->setEditText(QString());
}

void RangoClienteCtaCte::CargaDesdeBaseDatos()
{
    const QString code = m_ui->Text1->text();
    // An empty code does nothing and shows no message.
    if (code.isEmpty())
        return;
    const auto customer = m_files->customer(code);
    if (!customer) {
        services::inform(kErrorTitle, kNotFound);
        // For an unknown code every field is cleared, including the code that was typed.
        Blanquear();
        return;
    }
    // Cleared first so that a field the found customer leaves empty does not keep the previous
    // customer's value. Empty values are skipped rather than written.
    Blanquear();
    const std::pair<QLineEdit *, QString> shown[] = {
        {m_ui->Text1, customer->code}, {m_ui->Text2, customer->name}, {m_ui->Text3, customer->cuit}};
    for (const auto &[box, value] : shown)
        if (!value.isEmpty())
            box->setText(value);
    if (!customer->vat.isEmpty())
        m_ui->Combo1->setEditText(customer->vat);
    ui::focusAndSelect(m_ui->Text2);
}

void RangoClienteCtaCte::Pausa()
{
    ui::Pausa(1000);
}

void RangoClienteCtaCte::setButtonsEnabled(bool enabled)
{
    m_ui->cmdAgregar->setEnabled(enabled);
    m_ui->Command3->setEnabled(enabled);
}

bool RangoClienteCtaCte::Consultar()
{
    // Refused while the buttons are off, which covers a call that arrives during another pass.
    if (!m_ui->cmdAgregar->isEnabled())
        return false;
    const QString code = m_ui->Text1->text();
    if (code.isEmpty()) {
        services::critical(kErrorTitle, kNoCode);
        return false;
    }
    const RangeCheck check = readRange(m_ui->Text4->text(), m_ui->Text5->text());
    if (!check.range) {
        services::critical(kErrorTitle, check.problem);
        return false;
    }
    // The focus is read before the buttons are disabled, because disabling a focused button moves
    // the focus elsewhere.
    const bool hadFocus = m_ui->cmdAgregar->hasFocus();
    {
        ButtonsOff off([this](bool on) { setButtonsEnabled(on); });
        ui::EspereScope espere;
        StatementFiles::Statement statement = m_files->consultar(code, *check.range, keepPainting());
        Pausa();
        // The listing takes ownership of statement.listing by move and has the top-level window as
        // its parent.
        showListing(new reports::ListingPreview(reports::listadoRemitos(), std::move(statement.listing),
                                                services::today(), window()));
    }
    // The inner scope has ended by now, so cmdAgregar is enabled again; a disabled button could
    // not take the focus.
    if (hadFocus)
        m_ui->cmdAgregar->setFocus(Qt::OtherFocusReason);
    return true;
}

reports::ListingPreview *RangoClienteCtaCte::listing() const
{
    return m_listing;
}

void RangoClienteCtaCte::showListing(reports::ListingPreview *listing)
{
    // The listing shown before is closed: the new one reads the new rows.
    if (m_listing)
        m_listing->close();
    m_listing = listing;
    // Delete-on-close lets close() in showListing and in the destructor free the old listing, and
    // QPointer then reads null.
    listing->setAttribute(Qt::WA_DeleteOnClose);
    listing->setWindowModality(Qt::NonModal);
    listing->show();
    listing->raise();
    listing->activateWindow();
}

bool RangoClienteCtaCte::Grabar()
{
    if (!m_ui->Command3->isEnabled())
        return false;
    // For an editable combo, currentText is the edit text, so a VAT category typed rather than
    // picked is passed on as typed.
    const StatementCustomer shown{m_ui->Text1->text(), m_ui->Text2->text(), m_ui->Text3->text(),
                                  m_ui->Combo1->currentText()};
    if (shown.code.isEmpty()) {
        services::critical(kErrorTitle, kNoCode);
        return false;
    }
    const RangeCheck check = readRange(m_ui->Text4->text(), m_ui->Text5->text());
    if (!check.range) {
        services::critical(kErrorTitle, check.problem);
        return false;
    }
    // Checked before any question or write. grabar can still report the customer missing if it is
    // removed meanwhile, which is handled below.
    if (!m_files->customer(shown.code)) {
        services::inform(kErrorTitle, kNotFound);
        return false;
    }
    // Asks only when this customer already has a payment on the range's last date; answering no
    // cancels with nothing written.
    if (m_files->paymentExists(shown.code, check.range->last)
        && !services::askYesNo(QStringLiteral("Grabar"),
                               QStringLiteral("Ya hay un pago grabado del cliente %1 con fecha %2. "
                                              "¿Graba otro pago?")
                                   .arg(shown.code, fmt::formatDate(check.range->last)),
                               services::Icon::Question))
        return false;

    // Declared outside the scope so the result outlives ButtonsOff and Espere.
    StatementFiles::Payment payment;
    {
        ButtonsOff off([this](bool on) { setButtonsEnabled(on); });
        ui::EspereScope espere;
        payment = m_files->grabar(shown, *check.range);
    }
    if (!payment.customerFound) {
        services::inform(kErrorTitle, kNotFound);
        return false;
    }
    // Success clears the fields without a message; the date in Text17 stays.
    Blanquear();
    return true;
}

void RangoClienteCtaCte::openPicker()
{
    // The picker finds its target field by object name, so Text1 must keep the object name
    // "Text1".
    openCustomerPicker(QStringLiteral("ConsListaClienteC"), this, QStringLiteral("Text1"));
}

} // namespace accounts
