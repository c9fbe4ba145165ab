/*
 * Runs the category window over a RubroBook, which holds the add and modify state and reads and
 * writes the categories file. The window only moves texts between its boxes and the book and turns
 * the book's results into messages. The description box stays read-only except between Agregar or
 * Modificar and the next save, or a delete after which the book is no longer editing. Enter on the
 * code box looks the category up. Cerrar refuses to close while bandera() is set.
 */
#include "rubro_window.h"
#include "ui_rubro_window.h"

#include "rubro_pickers.h"
#include "rubro_rules.h"

#include "common/formats.h"
#include "common/services.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "store/database_folder.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace catalogue {

namespace {
// The caption shared by every error message of this window.
const QString kError = QStringLiteral("ERROR");
} // namespace

Rubro::Rubro(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::Rubro>())
{
    m_db = store::DatabaseFolder::current().open(store::files::Rubros);
    // The book receives the opened file by reference; the window itself keeps the Database.
    m_book = std::make_unique<RubroBook>(*m_db);

    m_ui->setupUi(this);
    m_ui->cmdBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui->Text3->setText(fmt::formatDate(services::today()));
    // The code is kept as typed; the description is typed in upper case.
    ui::setupField(m_ui->Text1, {.upper = false, .comma = false, .selectOnClick = true});
    ui::setupField(m_ui->Text2, {.upper = true, .comma = false, .selectOnClick = true});

    connect(m_ui->cmdBuscar, &QPushButton::clicked, this, &Rubro::openPicker);
    connect(m_ui->cmdAgregar, &QPushButton::clicked, this, &Rubro::Agregar);
    connect(m_ui->cmdModificar, &QPushButton::clicked, this, &Rubro::Modificar);
    connect(m_ui->cmdGrabar, &QPushButton::clicked, this, &Rubro::Grabar);
    connect(m_ui->cmdEliminar, &QPushButton::clicked, this, &Rubro::Eliminar);
    connect(m_ui->cmdCerrar, &QPushButton::clicked, this, &Rubro::Cerrar);

    ui::onKey(m_ui->Text1, Qt::Key_Return, [this] { lookup(); });
    ui::onKey(m_ui->Text1, Qt::Key_Escape, [this] { openPicker(); });
    // While adding or modifying, Enter in the description leads to the save button; otherwise it
    // goes back to the code box.
    ui::onKey(m_ui->Text2, Qt::Key_Return, [this] {
        if (m_book->editing())
            m_ui->cmdGrabar->setFocus(Qt::OtherFocusReason);
        else
            ui::focusAndSelect(m_ui->Text1);
    });
    ui::upDownRing({m_ui->Text1, m_ui->Text2});

    // The window starts locked, so a description can be typed only after Agregar or Modificar.
    lock(true);
    ui::prepareForm(this);
    // The form's size is fixed from here on, before the main window frames
    // it (a fixed window gets a frame without minimise and maximise).
    ensurePolished();
    layout()->activate();
}

Rubro::~Rubro() = default;

bool Rubro::bandera() const { return m_book->bandera(); }
bool Rubro::banNuevo() const { return m_book->banNuevo(); }

void Rubro::lock(bool locked)
{
    m_ui->Text2->setReadOnly(locked);
}

void Rubro::lookup()
{
    // During an add or a modification Enter keeps the focus in the box.
    if (m_book->editing() || m_ui->Text1->text().isEmpty())
        return;
    // If the code is not found, Text1 is cleared and Text2 keeps whatever it held before. The
    // focus goes to Text2 in both cases.
    if (const auto description = m_book->lookup(m_ui->Text1->text()))
        m_ui->Text2->setText(*description);
    else
        m_ui->Text1->clear();
    ui::focusAndSelect(m_ui->Text2);
}

void Rubro::Agregar()
{
    // The book supplies the new category's code, which is shown in Text1.
    m_ui->Text1->setText(m_book->agregar());
    // A new category starts without a description.
    m_ui->Text2->clear();
    lock(false);
    m_ui->Text2->setFocus(Qt::OtherFocusReason);
}

void Rubro::Modificar()
{
    // When modificar returns false, the box stays locked and the operator is sent back to the code
    // box.
    if (!m_book->modificar()) {
        services::critical(kError, QStringLiteral("PRIMERO DEBE BUSCAR EL RUBRO A MODIFICAR"));
        ui::focusAndSelect(m_ui->Text1);
        return;
    }
    lock(false);
    ui::focusAndSelect(m_ui->Text2);
}

void Rubro::Grabar()
{
    // Both texts are passed as they stand. The book decides whether there is anything to save,
    // whether the code is empty and whether another category already has it.
    const auto result = m_book->grabar(m_ui->Text1->text(), m_ui->Text2->text());
    switch (result.saved) {
    case RubroBook::Saved::NothingToSave:
        services::critical(kError, QStringLiteral("NO HAY DATOS QUE GUARDAR"));
        m_ui->Text1->setFocus(Qt::OtherFocusReason);
        return;
    case RubroBook::Saved::EmptyCode:
        services::critical(kError, QStringLiteral("DEBE INGRESAR EL CODIGO DEL RUBRO"));
        ui::focusAndSelect(m_ui->Text1);
        return;
    case RubroBook::Saved::CodeTaken:
        services::critical(kError, QStringLiteral("EL CODIGO %1 YA ES DE OTRO RUBRO").arg(m_ui->Text1->text()));
        ui::focusAndSelect(m_ui->Text1);
        return;
    case RubroBook::Saved::Added:
    case RubroBook::Saved::Changed:
        break;
    }
    // After an add or a change, the code box is cleared but Text2 still shows the saved
    // description until the next lookup.
    m_ui->Text1->clear();
    m_ui->Text1->setFocus(Qt::OtherFocusReason);
    lock(true);
    // A non-empty takenCode means the category was saved under result.code rather than the code
    // typed, because another station saved one with that code first. The message shows both codes.
    if (!result.takenCode.isEmpty())
        services::inform(QStringLiteral("Guardar"),
                         QStringLiteral("OTRA ESTACION GUARDO UN RUBRO CON EL CODIGO %1. ESTE RUBRO SE GUARDO CON "
                                        "EL CODIGO %2.")
                             .arg(result.takenCode, result.code));
}

void Rubro::Eliminar()
{
    // An empty lookedUp() means no category stands on the screen from a lookup, so there is
    // nothing to delete.
    if (m_book->lookedUp().isEmpty()) {
        services::critical(kError, QStringLiteral("PRIMERO DEBE BUSCAR EL RUBRO A ELIMINAR"));
        ui::focusAndSelect(m_ui->Text1);
        return;
    }
    if (!services::askYesNo(QStringLiteral("ELIMINAR"), QStringLiteral("¿DESEA ELIMINAR EL RUBRO?"),
                            services::Icon::Critical))
        return;
    m_book->eliminar();
    // After the delete the box is locked again, unless the book is still in an add or a
    // modification.
    if (!m_book->editing())
        lock(true);
}

void Rubro::Cerrar()
{
    // While bandera() is set the window stays open, and the operator is sent to the code box to
    // save first.
    if (m_book->bandera()) {
        services::critical(kError, QStringLiteral("DEBE GUARDAR LOS CAMBIOS PARA PODER SALIR"));
        ui::focusAndSelect(m_ui->Text1);
        return;
    }
    close();
}

void Rubro::openPicker()
{
    RubroPicker::openFor(RubroPickerKind::Rubro, this);
}

} // namespace catalogue
