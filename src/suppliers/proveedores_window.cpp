/*
 * Implements the supplier window by handing record work to a forms::RecordWindow over the
 * suppliers table, with hooks that clear, fill and read this window's boxes. Data passes between
 * the eleven boxes plus the VAT combo and a record only as SupplierBoxes: readSupplier when a
 * record is shown, writeSupplier when one is saved. Because of this, the order of m_text must stay
 * the order of boxFields. Buttons, arrow buttons and key bindings all end in calls on that
 * RecordWindow or in the picker.
 */
#include "proveedores_window.h"
#include "ui_proveedores_window.h"

#include "cons_lista_proveedor.h"
#include "suppliers.h"

#include "common/cuit.h"
#include "common/forms/record_window.h"
#include "common/services.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "store/catalogue.h"
#include "store/record_store.h"

#include <QLayout>
#include <QStyle>

namespace suppliers {

namespace {

// The texts RecordWindow shows for this table; borrar also uses deleteWithoutCode directly.
forms::RecordTexts supplierTexts()
{
    forms::RecordTexts t;
    // The lookup's message names a customer; the delete's names a supplier.
    t.notFound = QStringLiteral("Cliente no encontrado en la Base de Datos");
    t.deleteNotFound = QStringLiteral("Proveedor no encontrado en la Base de Datos");
    t.saved = QStringLiteral("Proveedor Guardado, Precione Aceptar para Continuar");
    t.deleteTitle = QStringLiteral("Eliminar Proveedor --> ");
    t.deleteQuestion = QStringLiteral("¿Confirme la Eliminación del Proveedor? --> ");
    t.deleteWithoutCode = QStringLiteral("Debe poner el Codigo del Proveedor a Borrar");
    t.codeTaken = QStringLiteral("Otra estación guardó un proveedor con el código %1; "
                                 "este proveedor se guardó con el código %2.");
    return t;
}

} // namespace

Proveedores::Proveedores(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::Proveedores>())
{
    m_ui->setupUi(this);
    // Text1 comes first, matching boxFields, so index i of m_text and of SupplierBoxes::boxes name
    // the same field; the key loops below rely on m_text[3] being Text4.
    m_text = {m_ui->Text1, m_ui->Text2, m_ui->Text3, m_ui->Text4,  m_ui->Text5, m_ui->Text6,
              m_ui->Text7, m_ui->Text8, m_ui->Text9, m_ui->Text10, m_ui->Text11};
    m_ui->Command1->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_ui->Command2->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_ui->Command5->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

    forms::RecordHooks hooks;
    hooks.blanquear = [this] { Blanquear(); };
    // keyed true (the keyed view, as in CargaDesdeBaseDatos) shows the full list entry in the
    // combo; false (the ordered view) shows the stored letters.
    hooks.show = [this](const store::TableView &record, bool keyed) {
        showRecord(record, keyed ? VatShown::AsEntry : VatShown::AsCode);
    };
    hooks.code = [this] { return m_ui->Text1->text(); };
    hooks.setCode = [this](const QString &code) { m_ui->Text1->setText(code); };
    hooks.name = [this] { return m_ui->Text2->text(); };
    // Collects the boxes in m_text order and the combo's current text; writeSupplier writes
    // TIPO_IVA only when that text is exactly a list entry.
    hooks.write = [this](store::TableView &record) {
        SupplierBoxes shown;
        for (const QLineEdit *box : std::as_const(m_text))
            shown.boxes << box->text();
        shown.vat = m_ui->Combo1->currentText();
        writeSupplier(record, shown);
    };
    // Built only after every hook is set, since the hooks are moved into it; they capture this,
    // and m_record is destroyed with the window.
    m_record = std::make_unique<forms::RecordWindow>(store::files::Proveedores, supplierTable(), supplierTexts(),
                                                     std::move(hooks));

    for (QLineEdit *box : std::as_const(m_text))
        ui::setupField(box, {.upper = true, .comma = false, .selectOnClick = true});
    ui::setupField(m_ui->Combo1->lineEdit(), {.upper = true, .comma = false, .selectOnClick = false});

    // Enter forward, Up and Down along the ring, Escape in the code opens
    // the picker.
    ui::onKey(m_ui->Text1, Qt::Key_Return, [this] { lookupOnEnter(); });
    ui::onKey(m_ui->Text1, Qt::Key_Escape, [this] { openPicker(); });
    ui::enterMovesTo(m_ui->Text2, m_ui->Text3);
    ui::onKey(m_ui->Text3, Qt::Key_Return, [this] { m_ui->Combo1->setFocus(Qt::OtherFocusReason); });
    ui::enterMovesTo(m_ui->Combo1, m_ui->Text4);
    ui::enterMovesTo(m_ui->Combo1->lineEdit(), m_ui->Text4);
    // i runs from 3 to 9, so Enter moves from Text4 to Text5 and so on up to Text10 to Text11.
    for (int i = 3; i < 10; ++i)
        ui::enterMovesTo(m_text[i], m_text[i + 1]);
    // Enter in the last box is bound to an empty action, so the chain ends there.
    ui::onKey(m_ui->Text11, Qt::Key_Return, [] {});
    // Up and Down cycle through Text1, Text2, Text3, the combo, then Text4 to Text11 (m_text[3] to
    // m_text[10]).
    QList<QWidget *> ring{m_ui->Text1, m_ui->Text2, m_ui->Text3, m_ui->Combo1};
    for (int i = 3; i < 11; ++i)
        ring << m_text[i];
    ui::upDownRing(ring, m_ui->Combo1);

    connect(m_ui->cmdAgregar, &QPushButton::clicked, this, &Proveedores::CrearProveedor);
    connect(m_ui->cmdBorrar, &QPushButton::clicked, this, &Proveedores::borrar);
    connect(m_ui->cmdGrabar, &QPushButton::clicked, this, &Proveedores::grabar);
    connect(m_ui->cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->Command1, &QPushButton::clicked, this, [this] { m_record->browse(false); });
    connect(m_ui->Command2, &QPushButton::clicked, this, [this] { m_record->browse(true); });
    connect(m_ui->Command5, &QPushButton::clicked, this, &Proveedores::openPicker);

    // Blanquear empties the combo's edit text before CargarComboIVA fills the list and clears the
    // selection, so the window opens with no category chosen.
    Blanquear();
    CargarComboIVA();
    ui::prepareForm(this);
    // The form's size is fixed from here on, before the main window frames
    // it (a fixed window gets a frame without minimise and maximise).
    ensurePolished();
    layout()->activate();
}

Proveedores::~Proveedores() = default;

void Proveedores::Blanquear()
{
    for (QLineEdit *box : std::as_const(m_text))
        box->clear();
    m_ui->Combo1->setEditText(QString());
}

void Proveedores::CargarComboIVA()
{
    // The count check keeps a repeated call from adding the entries twice; index -1 leaves none
    // selected.
    if (m_ui->Combo1->count() == 0)
        m_ui->Combo1->addItems(vatEntries());
    m_ui->Combo1->setCurrentIndex(-1);
}

void Proveedores::showRecord(const store::TableView &record, VatShown vat)
{
    const SupplierBoxes stored = readSupplier(record, vat);
    // boxes.value(i) gives an empty text past the end of the list, so a missing value, like an
    // empty one, leaves its box as it was.
    for (int i = 0; i < m_text.size(); ++i)
        if (!stored.boxes.value(i).isEmpty())
            m_text[i]->setText(stored.boxes[i]);
    // A code read AsEntry that is not in the list yields an empty text, and the combo keeps what
    // it showed.
    if (!stored.vat.isEmpty())
        m_ui->Combo1->setEditText(stored.vat);
}

void Proveedores::CargaDesdeBaseDatos()
{
    showRecord(m_record->keyed(), VatShown::AsEntry);
}

void Proveedores::CargaDesdeBaseDatos2()
{
    showRecord(m_record->ordered(), VatShown::AsCode);
}

void Proveedores::lookupOnEnter()
{
    // Focus moves to the name box only when the lookup finds the code; otherwise it stays in the
    // code box.
    if (m_record->lookUp())
        ui::focusAndSelect(m_ui->Text2);
}

void Proveedores::BuscarEntrada()
{
    m_record->lookUp();
}

void Proveedores::CrearProveedor()
{
    m_record->propose();
}

void Proveedores::BorrarProveedor()
{
    m_record->removeWithQuestion();
}

void Proveedores::grabar()
{
    // Without a code the button does nothing and shows no message.
    if (m_ui->Text1->text().isEmpty())
        return;
    // The text of Text3 (the CUIT field) goes to cuit::confirmSave; when that returns false
    // nothing is saved.
    if (!cuit::confirmSave(m_ui->Text3->text()))
        return;
    m_record->save();
}

// The "&Borrar" button: a code is needed; after a No the supplier stays on
// screen.
void Proveedores::borrar()
{
    if (m_ui->Text1->text().isEmpty()) {
        services::critical(QStringLiteral("Error"), supplierTexts().deleteWithoutCode);
        return;
    }
    BorrarProveedor();
}

void Proveedores::openPicker()
{
    openConsListaProveedor(this);
}

} // namespace suppliers
