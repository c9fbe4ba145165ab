/*
 * Runs the payment step of a sales document: abrir loads the owner's total, Enter on the tendered
 * amount shows the change, Enter on the change field re-checks the amount and has the owner store
 * and print, and Aceptar closes and readies the owner. m_stored marks that this payment's document
 * was stored; m_printing keeps a second Enter from starting another print while one runs.
 */
#include "sales/pago_window.h"
#include "ui_pago_window.h"

#include "common/services.h"
#include "common/ui/espere.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "sales/payment_rules.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace sales {

Pago::Pago(PagoOwner &owner, const QString &name, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_owner(owner), m_ui(std::make_unique<Ui::Pago>())
{
    m_ui->setupUi(this);
    setObjectName(name);
    // Closing this window is not taken as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    for (QLineEdit *amount : {m_ui->Text1, m_ui->Text2, m_ui->Text3})
        ui::setupField(amount, ui::FieldOptions{.upper = false, .comma = true, .selectOnClick = true});

    ui::onKey(m_ui->Text1, Qt::Key_Return, [this] { ui::focusAndSelect(m_ui->Text2); });
    ui::onKey(m_ui->Text2, Qt::Key_Return, [this] { ingresarImporte(); });
    ui::onKey(m_ui->Text3, Qt::Key_Return, [this] { imprimir(); });
    connect(m_ui->Command1, &QPushButton::clicked, this, &Pago::Aceptar);
    ui::prepareForm(this);
}

Pago::~Pago() = default;

void Pago::abrir()
{
    // Open on a payment under way: only brought forward. Still open on a
    // document already printed: that payment is over, the next one starts.
    if (!isVisible() || m_stored) {
        m_stored = false;
        m_ui->Text1->setText(m_owner.totalText());
        m_ui->Text2->clear();
        m_ui->Text3->clear();
        if (const QScreen *s = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
        show();
        ui::focusAndSelect(m_ui->Text1);
    }
    raise();
    activateWindow();
}

void Pago::ingresarImporte()
{
    // On a refusal the tendered text is still replaced with what paymentAmounts gives back, and
    // the old change is cleared so no stale change stays shown.
    const PaymentAmounts a = paymentAmounts(m_ui->Text2->text(), m_ui->Text1->text());
    if (!a.error.isEmpty()) {
        m_ui->Text2->setText(a.tendered);
        m_ui->Text3->clear();
        services::critical(QStringLiteral("Error"), a.error);
        ui::focusAndSelect(m_ui->Text2);
        return;
    }
    m_ui->Text2->setText(a.tendered);
    m_ui->Text3->setText(a.change);
    m_ui->Text3->setFocus();
}

void Pago::imprimir()
{
    if (m_printing)
        return;
    // The amount sent and the change shown always agree, also when the
    // amount was changed without Enter.
    const PaymentAmounts a = paymentAmounts(m_ui->Text2->text(), m_ui->Text1->text());
    if (!a.error.isEmpty()) {
        services::critical(QStringLiteral("Error"), a.error + QStringLiteral(" No se imprimió nada."));
        ui::focusAndSelect(m_ui->Text2);
        return;
    }
    m_ui->Text2->setText(a.tendered);
    m_ui->Text3->setText(a.change);

    // The print runs only if the owner still reports imprimirTicket as true after it was set here.
    m_owner.setImprimirTicket(true);
    m_owner.setEnvioPago(m_ui->Text2->text());
    bool stored = false;
    if (m_owner.imprimirTicket()) {
        m_printing = true;
        // Reset clears m_printing on every exit from this block, an exception from
        // ImpresionTicketFinal included, so the window never stays locked.
        struct Reset {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{m_printing};
        ui::EspereScope espere;
        stored = m_owner.ImpresionTicketFinal();
    }
    // The waiting window and the owner's messages may have taken the
    // activation: the operator goes on here.
    activateWindow();
    if (stored) {
        m_stored = true;
        m_ui->Command1->setFocus(Qt::TabFocusReason);
    }
}

void Pago::Aceptar()
{
    // Without a stored document the sale is still on the owner's grid, so focus returns to its
    // print button; after one, the owner is cleared only if nothing new was typed there meanwhile.
    const bool stored = m_stored;
    close();
    if (!stored) {
        m_owner.focusPrintButton();
        return;
    }
    if (!m_owner.hasUnstoredEntries()) {
        m_owner.Blanquear();
        m_owner.focusNumberField();
    }
}

void Pago::closeEvent(QCloseEvent *event)
{
    // The total is emptied on close; abrir loads it again when the window next opens.
    m_ui->Text1->clear();
    QWidget::closeEvent(event);
}

} // namespace sales
