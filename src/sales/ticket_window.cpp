/*
 * The consumer-final sales window. Fixed design values build the shared SalesWindow frame.
 * preparePrint builds the ticket before anything is stored and returns a function that stamps in
 * the stored number at printing time, and writeCustomer fills the fixed consumer header.
 */
#include "sales/ticket_window.h"
#include "ui_ticket_window.h"

#include "common/ui/forms.h"

namespace sales {

namespace {

SalesWindowDesign ticketDesign()
{
    SalesWindowDesign d;
    d.objectName = QStringLiteral("Ticket");
    d.windowTitle = QStringLiteral("Ticket");
    d.titleLabel = QStringLiteral("TICKET CONSUMIDOR FINAL");
    d.paymentWindow = QStringLiteral("Pago");
    d.noun = QStringLiteral("ticket");
    d.gridOptions.pickerKind = catalogue::ArticlePickerKind::Ticket;
    return d;
}

} // namespace

// setupUi must run before attachFrame, which takes the form's controls; they are passed in the
// member order of SalesFrame.
Ticket::Ticket(QWidget *parent) : SalesWindow(ticketDesign(), parent), m_ui(std::make_unique<Ui::Ticket>())
{
    m_ui->setupUi(this);
    attachFrame({m_ui->Label1, m_ui->Text2, m_ui->Text1, m_ui->ItemGrid, m_ui->Text6, m_ui->Command1, m_ui->Command2});
    ui::prepareForm(this);
}

Ticket::~Ticket() = default;

SalesWindow::PrintJob Ticket::preparePrint(const Document &document)
{
    // The amount tendered is read from the payment window when the ticket is prepared.
    const ConsumerTicketBuild build =
        buildConsumerTicket(document, EnvioPago(), [this](const QString &code) { return articleVat(code); });
    if (!build.ticket)
        return {build.error, {}, {}};
    // The ticket is copied into the function, and only its number is replaced once storing has
    // chosen it, which may be the next free number.
    const ConsumerTicket ticket = *build.ticket;
    return {{},
            [this, ticket](const QString &number) {
                ConsumerTicket numbered = ticket;
                numbered.number = number;
                return TicketConsumidorFinal(numbered);
            },
            {}};
}

PrintOutcome Ticket::TicketConsumidorFinal(const ConsumerTicket &ticket)
{
    return printConsumerTicket(printer(), ticket);
}

void Ticket::writeCustomer(Document &document) const
{
    document.customerCode = QStringLiteral("0001");
    document.customerName = QStringLiteral("CONSUMIDOR FINAL");
    document.vatCategory = QStringLiteral("C.F.");
    document.cuit = QStringLiteral("0");
}

} // namespace sales
