/*
 * Drives the Clientes form through a forms::RecordWindow over the customer table of Clientes.mdb.
 * The constructor gives it hooks to clear the form, show a record, get and set the code, get the
 * name and write a Customer built from the boxes; the buttons and keys then call into it.
 * showRecord and fromBoxes map the eleven text boxes to Customer members through one list in box
 * order, and handle the VAT list and the two state options separately. Saving needs a code and a
 * CUIT confirmation before it reaches RecordWindow::save.
 */
#include "clientes_window.h"
#include "ui_clientes_window.h"

#include "customer_pickers.h"
#include "customers.h"

#include "common/cuit.h"
#include "common/formats.h"
#include "common/forms/record_window.h"
#include "common/services.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "store/database_folder.h"
#include "store/record_store.h"

#include <QLayout>
#include <QStyle>

namespace accounts {

namespace {

// The messages RecordWindow shows for this table. codeTaken takes %1, the code another station
// used, and %2, the code this customer was saved under instead.
forms::RecordTexts customerTexts()
{
    forms::RecordTexts t;
    t.notFound = QStringLiteral("Cliente no encontrado en la Base de Datos");
    t.saved = QStringLiteral("Cliente Guardado, Precione Aceptar para Continuar");
    t.deleteTitle = QStringLiteral("Eliminar Cliente --> ");
    t.deleteQuestion = QStringLiteral("¿Confirme la Eliminación del Cliente? --> ");
    t.deleteWithoutCode = QStringLiteral("Debe poner el Codigo del Cliente a Borrar");
    t.codeTaken = QStringLiteral("Otra estación guardó un cliente con el código %1; "
                                 "este cliente se guardó con el código %2.");
    return t;
}

// The customer fields shown in Text1 .. Text11, in order.
const QList<QString Customer::*> &boxMembers()
{
    // The order must match m_text: entry i belongs in box Text(i+1). showRecord and fromBoxes both
    // index the two lists together.
    static const QList<QString Customer::*> members{
        &Customer::code, &Customer::name,  &Customer::cuit, &Customer::address, &Customer::city,   &Customer::postalCode,
        &Customer::province, &Customer::phone, &Customer::mail, &Customer::fax, &Customer::contact};
    return members;
}

} // namespace

Clientes::Clientes(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::Clientes>())
{
    m_ui->setupUi(this);
    // Same order as boxMembers, so m_text[i] shows boxMembers()[i].
    m_text = {m_ui->Text1, m_ui->Text2, m_ui->Text3, m_ui->Text4,  m_ui->Text5, m_ui->Text6,
              m_ui->Text7, m_ui->Text8, m_ui->Text9, m_ui->Text10, m_ui->Text11};
    m_ui->Command1->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_ui->Command2->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_ui->Command5->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

    forms::RecordHooks hooks;
    hooks.blanquear = [this] { Blanquear(); };
    // The second argument to show is ignored; each record is shown the same way.
    hooks.show = [this](const store::TableView &record, bool) { showRecord(record); };
    hooks.code = [this] { return m_ui->Text1->text(); };
    hooks.setCode = [this](const QString &code) { m_ui->Text1->setText(code); };
    hooks.name = [this] { return m_ui->Text2->text(); };
    // Writing gathers a Customer from the boxes at that moment and hands it to writeCustomer with
    // the record.
    hooks.write = [this](store::TableView &record) { writeCustomer(record, fromBoxes()); };
    m_record = std::make_unique<forms::RecordWindow>(store::files::Clientes, customerTable(), customerTexts(),
                                                     std::move(hooks));

    // The combo's line edit does not select its text on click, unlike the eleven text boxes.
    for (QLineEdit *box : std::as_const(m_text))
        ui::setupField(box, {.upper = true, .comma = false, .selectOnClick = true});
    ui::setupField(m_ui->Combo1->lineEdit(), {.upper = true, .comma = false, .selectOnClick = false});

    // Enter forward, Up and Down along the ring (the VAT list keeps its own
    // arrows), Escape in the code opens the picker.
    ui::onKey(m_ui->Text1, Qt::Key_Return, [this] { lookupOnEnter(); });
    ui::onKey(m_ui->Text1, Qt::Key_Escape, [this] { openPicker(); });
    ui::enterMovesTo(m_ui->Text2, m_ui->Text3);
    ui::onKey(m_ui->Text3, Qt::Key_Return, [this] { m_ui->Combo1->setFocus(Qt::OtherFocusReason); });
    ui::enterMovesTo(m_ui->Combo1, m_ui->Text4);
    ui::enterMovesTo(m_ui->Combo1->lineEdit(), m_ui->Text4);
    // Enter moves from Text4 on to the next box, up to Text11 (indices 3..10).
    for (int i = 3; i < 10; ++i)
        ui::enterMovesTo(m_text[i], m_text[i + 1]);
    // Enter in the last box is taken and does nothing, so the focus stays there.
    ui::onKey(m_ui->Text11, Qt::Key_Return, [] {});
    QList<QWidget *> ring{m_ui->Text1, m_ui->Text2, m_ui->Text3, m_ui->Combo1};
    for (int i = 3; i < 11; ++i)
        ring << m_text[i];
    ui::upDownRing(ring, m_ui->Combo1);

    connect(m_ui->cmdAgregar, &QPushButton::clicked, this, &Clientes::CrearCliente);
    connect(m_ui->cmdBorrar, &QPushButton::clicked, this, [this] { m_record->deleteButton(); });
    connect(m_ui->cmdGrabar, &QPushButton::clicked, this, &Clientes::grabar);
    connect(m_ui->cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->Command1, &QPushButton::clicked, this, [this] { m_record->browse(false); });
    connect(m_ui->Command2, &QPushButton::clicked, this, [this] { m_record->browse(true); });
    connect(m_ui->Command5, &QPushButton::clicked, this, &Clientes::openPicker);

    Blanquear();
    // Text17 is not in m_text, so Blanquear leaves today's date in it.
    m_ui->Text17->setText(fmt::formatDate(services::today()));
    CargarComboIVA();
    ui::prepareForm(this);
    // The form's size is fixed from here on, before the main window frames
    // it (a fixed window gets a frame without minimise and maximise).
    ensurePolished();
    layout()->activate();
}

Clientes::~Clientes() = default;

void Clientes::CargarComboIVA()
{
    // Items are added only once, so calling this again does not duplicate the list.
    if (m_ui->Combo1->count() == 0)
        m_ui->Combo1->addItems(vatCategories());
    // Filling an editable list chooses its first entry; the box starts empty.
    m_ui->Combo1->setCurrentIndex(-1);
    m_ui->Combo1->setEditText(QString());
}

void Clientes::Blanquear()
{
    for (QLineEdit *box : std::as_const(m_text))
        box->clear();
    m_ui->Combo1->setEditText(QString());
    // Label13 shows the balance and Label15 the last payment; both are reset here.
    m_ui->Label13->setText(QStringLiteral("0"));
    m_ui->Label15->clear();
    // Neither state option: the group's exclusivity is lifted to clear it.
    m_ui->Option1->setAutoExclusive(false);
    m_ui->Option2->setAutoExclusive(false);
    m_ui->Option1->setChecked(false);
    m_ui->Option2->setChecked(false);
    m_ui->Option1->setAutoExclusive(true);
    m_ui->Option2->setAutoExclusive(true);
}

void Clientes::showRecord(const store::TableView &view)
{
    // Only fields with a value are put into boxes. An empty field leaves its box as it was.
    Customer shown;
    for (const auto &[field, member] : customerFields())
        shown.*member = view.value(field);
    const auto &boxes = boxMembers();
    for (int i = 0; i < boxes.size(); ++i)
        if (!(shown.*boxes[i]).isEmpty())
            m_text[i]->setText(shown.*boxes[i]);
    if (!view.value(QStringLiteral("SALDO")).isEmpty())
        m_ui->Label13->setText(fmt::formatNumber(view.number(QStringLiteral("SALDO")), QStringLiteral("0.00")));
    if (!shown.vat.isEmpty())
        m_ui->Combo1->setEditText(shown.vat);
    const QString estado = view.value(QStringLiteral("ESTADO"));
    // A state other than these two leaves both options as they were.
    if (estado == Habilitada)
        m_ui->Option1->setChecked(true);
    else if (estado == Suspendida)
        m_ui->Option2->setChecked(true);
    // A browsed customer shows its last payment too, as a lookup does.
    m_ui->Label15->setText(view.value(QStringLiteral("ULT_PAGO")));
}

void Clientes::CargaDesdeBaseDatos()
{
    showRecord(m_record->keyed());
}

void Clientes::CargaDesdeBaseDatos2()
{
    showRecord(m_record->ordered());
}

void Clientes::lookupOnEnter()
{
    // The focus moves to the name only when the lookup succeeds.
    if (m_record->lookUp())
        ui::focusAndSelect(m_ui->Text2);
}

void Clientes::BuscarEntrada()
{
    m_record->lookUp();
}

void Clientes::CrearCliente()
{
    m_record->propose();
    // A new customer starts with the first state option checked.
    m_ui->Option1->setChecked(true);
}

void Clientes::BorrarCliente()
{
    m_record->removeWithQuestion();
}

Customer Clientes::fromBoxes() const
{
    Customer c;
    const auto &boxes = boxMembers();
    for (int i = 0; i < boxes.size(); ++i)
        c.*boxes[i] = m_text[i]->text();
    // currentText also returns text typed into the editable list, not only a chosen entry.
    c.vat = m_ui->Combo1->currentText();
    // With neither option checked, the state is empty.
    c.estado = m_ui->Option1->isChecked() ? Habilitada : m_ui->Option2->isChecked() ? Suspendida : QString();
    return c;
}

void Clientes::grabar()
{
    // With no code, nothing is saved and no message is shown.
    if (m_ui->Text1->text().isEmpty())
        return;
    if (!cuit::confirmSave(m_ui->Text3->text()))
        return;
    m_record->save();
}

void Clientes::openPicker()
{
    openConsListaCliente(this);
}

} // namespace accounts
