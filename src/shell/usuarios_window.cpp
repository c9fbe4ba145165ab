/*
 * Provides the user administration window. The shared record-window code looks users up by name,
 * browses them, and clears or fills the boxes through hooks, while UserRules decides what a save
 * or delete does. The buttons call agregar, modificar, grabar and eliminar. These ask the rules,
 * report refusals in message boxes, then refresh the boxes and their read-only state through
 * applyLocks. Each record shown passes through showUser, which also tells the rules which stored
 * name a modification will change. Browsing and closing are refused while the rules hold a pending
 * change.
 */
#include "usuarios_window.h"
#include "ui_usuarios_window.h"

#include "cons_usuario.h"
#include "user_rules.h"

#include "common/formats.h"
#include "common/forms/record_window.h"
#include "common/services.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "store/catalogue.h"
#include "store/record_store.h"

#include <QCloseEvent>
#include <QLayout>
#include <QStyle>

namespace shell {

namespace {

const QString kError = QStringLiteral("Error");
const QString kNotFound = QStringLiteral("Usuario no encontrado en la Base de Datos");

// The messages the record window shows when a lookup fails or browsing runs past either end of the
// table.
forms::RecordTexts userTexts()
{
    forms::RecordTexts t;
    t.notFound = kNotFound;
    t.beginOfFile = QStringLiteral("Comienzo del Archivo, Aceptar para ir al Ultimo Registro");
    t.endOfFile = QStringLiteral("Fin del Archivo, Aceptar para ir al Primer Registro");
    return t;
}

// What the operator is told when a delete is refused.
void tellDeleteRefused(UserRules::DeleteCheck verdict)
{
    // NotFound gets an informational box and the other refusals a critical one; Allowed and
    // Deleted show nothing.
    switch (verdict) {
    case UserRules::DeleteCheck::NoName:
        services::critical(kError, QStringLiteral("Debe poner el nombre del Usuario a Eliminar"));
        break;
    case UserRules::DeleteCheck::NotFound:
        services::inform(kError, kNotFound);
        break;
    case UserRules::DeleteCheck::LoggedIn:
        services::critical(kError, QStringLiteral("No puede eliminar el Usuario con el que ingresó al sistema"));
        break;
    case UserRules::DeleteCheck::LastUser:
        services::critical(kError, QStringLiteral("No puede eliminar el último Usuario: "
                                                  "sin usuarios nadie podría ingresar al sistema"));
        break;
    case UserRules::DeleteCheck::Allowed:
    case UserRules::DeleteCheck::Deleted:
        break;
    }
}

} // namespace

Usuarios::Usuarios(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::Usuarios>())
{
    m_ui->setupUi(this);
    m_ui->Command1->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_ui->Command2->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));

    // Lookup and browsing are the maintenance windows' own; saving and
    // deleting follow the users' rules.
    forms::RecordHooks hooks;
    // The code hook and the name hook both read and write Text1, because a user's name is its key.
    hooks.blanquear = [this] { Blanquear(); };
    // The second argument of show is ignored.
    hooks.show = [this](const store::TableView &view, bool) { showUser(view); };
    hooks.code = [this] { return m_ui->Text1->text(); };
    hooks.setCode = [this](const QString &name) { m_ui->Text1->setText(name); };
    hooks.name = hooks.code;
    const store::CodedTable table{QStringLiteral("Usuarios"), QStringLiteral("usuario"), QStringLiteral("usuario"),
                                  QString()};
    m_record = std::make_unique<forms::RecordWindow>(store::files::Opcion, table, userTexts(), std::move(hooks));
    // The rules work on the same open options file as the record window.
    m_rules = std::make_unique<UserRules>(m_record->database());

    // Every box gets the same field behaviour, including upper case and selection of its text on
    // click.
    for (QLineEdit *box : {m_ui->Text1, m_ui->Text2, m_ui->Text3, m_ui->Text4, m_ui->Text5})
        ui::setupField(box, {.upper = true, .comma = false, .selectOnClick = true});

    // Enter on the name looks the user up, and Escape opens the ConsUsuario picker.
    ui::onKey(m_ui->Text1, Qt::Key_Return, [this] { lookupOnEnter(); });
    ui::onKey(m_ui->Text1, Qt::Key_Escape, [this] { openPicker(); });
    ui::onKey(m_ui->Text2, Qt::Key_Return, [this] { passwordOnEnter(); });
    ui::upDownRing({m_ui->Text1, m_ui->Text2});
    ui::enterMovesTo(m_ui->Text3, m_ui->Text4);
    ui::enterMovesTo(m_ui->Text4, m_ui->Text5);
    ui::onKey(m_ui->Text5, Qt::Key_Return, [this] { m_ui->cmdGrabar->setFocus(Qt::OtherFocusReason); });

    connect(m_ui->cmdAgregar, &QPushButton::clicked, this, &Usuarios::agregar);
    connect(m_ui->cmdModificar, &QPushButton::clicked, this, &Usuarios::modificar);
    connect(m_ui->cmdGrabar, &QPushButton::clicked, this, &Usuarios::grabar);
    connect(m_ui->cmdEliminar, &QPushButton::clicked, this, &Usuarios::eliminar);
    connect(m_ui->cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->Command1, &QPushButton::clicked, this, [this] { browse(false); });
    connect(m_ui->Command2, &QPushButton::clicked, this, [this] { browse(true); });

    // Blanquear uses m_rules, so it can run only after the rules are built.
    Blanquear();
    m_ui->txtFecha->setText(fmt::formatDate(services::today()));
    // Both unlock flags start false, so the four boxes after the name start read-only.
    applyLocks();
    ui::prepareForm(this);
    // The form's size is fixed from here on, before the main window frames
    // it (a fixed window gets a frame without minimise and maximise).
    ensurePolished();
    layout()->activate();
}

Usuarios::~Usuarios() = default;

void Usuarios::Blanquear()
{
    for (QLineEdit *box : {m_ui->Text1, m_ui->Text2, m_ui->Text3, m_ui->Text4, m_ui->Text5})
        box->clear();
    m_ui->Check1->setChecked(false);
    // Blank boxes mean no user is shown, so a modification is refused until a user is looked up or
    // browsed to.
    m_rules->setShown(QString());
}

void Usuarios::showUser(const store::TableView &view)
{
    const UserRecord user = readUser(view);
    m_ui->Text1->setText(user.usuario);
    m_ui->Text2->setText(user.contrasena);
    // The verification box gets the stored password too, so a save that leaves the passwords
    // unchanged passes the equality check.
    m_ui->Text3->setText(user.contrasena);
    m_ui->Text4->setText(user.descripcion);
    m_ui->Text5->setText(user.dni);
    m_ui->Check1->setChecked(user.internet);
    // The rules keep the name as stored, not as later typed into Text1, so a save still finds the
    // record to change after the name box is edited.
    m_rules->setShown(user.usuario);
}

UserRecord Usuarios::fromBoxes() const
{
    UserRecord user;
    user.usuario = m_ui->Text1->text();
    // The password comes from Text2 only; Text3 reaches grabar separately as the verification.
    user.contrasena = m_ui->Text2->text();
    user.descripcion = m_ui->Text4->text();
    user.dni = m_ui->Text5->text();
    user.internet = m_ui->Check1->isChecked();
    return user;
}

void Usuarios::applyLocks()
{
    m_ui->Text2->setReadOnly(!m_rules->passwordsUnlocked());
    m_ui->Text3->setReadOnly(!m_rules->passwordsUnlocked());
    m_ui->Text4->setReadOnly(!m_rules->detailsUnlocked());
    m_ui->Text5->setReadOnly(!m_rules->detailsUnlocked());
}

void Usuarios::lookupOnEnter()
{
    // During an add the name is new, so Enter only moves on to the password.
    if (m_rules->banNuevo()) {
        ui::focusAndSelect(m_ui->Text2);
        return;
    }
    const QString name = m_ui->Text1->text();
    if (name.isEmpty())
        return;
    // Browsing goes on from the user looked up, or from the first one.
    if (m_record->lookUp()) {
        m_record->ordered().seek(m_ui->Text1->text());
        ui::focusAndSelect(m_ui->Text2);
    } else {
        m_record->ordered().moveFirst();
    }
}

void Usuarios::passwordOnEnter()
{
    // During an add Enter goes on to the verification box; otherwise it returns to the name.
    ui::focusAndSelect(m_rules->banNuevo() ? m_ui->Text3 : m_ui->Text1);
}

void Usuarios::agregar()
{
    Blanquear();
    m_ui->Text1->setFocus(Qt::OtherFocusReason);
    m_rules->agregar();
    // Runs after the rules change their flags, so the boxes unlock for typing.
    applyLocks();
}

void Usuarios::modificar()
{
    if (!m_rules->modificar()) {
        services::critical(kError, QStringLiteral("Debe buscar primero el Usuario a Modificar"));
        ui::focusAndSelect(m_ui->Text1);
        return;
    }
    // The boxes keep what is shown; only their read-only state changes.
    applyLocks();
    ui::focusAndSelect(m_ui->Text2);
}

void Usuarios::grabar()
{
    // Every outcome except Saved leaves the rules' flags and the boxes as they were, so the
    // operator can correct the boxes and save again.
    switch (m_rules->grabar(fromBoxes(), m_ui->Text3->text())) {
    case UserRules::SaveOutcome::NothingToSave:
        services::critical(kError, QStringLiteral("No hay datos que guardar"));
        m_ui->Text1->setFocus(Qt::OtherFocusReason);
        break;
    case UserRules::SaveOutcome::PasswordsDiffer:
        services::exclaim(kError, QStringLiteral("Verifique las contraseñas sean iguales"));
        ui::focusAndSelect(m_ui->Text3);
        break;
    case UserRules::SaveOutcome::NoName:
        services::critical(kError, QStringLiteral("Debe poner el nombre del Usuario"));
        ui::focusAndSelect(m_ui->Text1);
        break;
    case UserRules::SaveOutcome::NameTaken:
        services::critical(kError, QStringLiteral("Ya existe el Usuario %1 en la Base de Datos").arg(m_ui->Text1->text()));
        ui::focusAndSelect(m_ui->Text1);
        break;
    case UserRules::SaveOutcome::Saved:
        // The rules now show no user and Blanquear clears the boxes to match; the ordered view
        // returns to the first user, so browsing starts again from the top.
        Blanquear();
        m_ui->Text1->setFocus(Qt::OtherFocusReason);
        applyLocks();
        m_record->ordered().moveFirst();
        break;
    }
}

void Usuarios::eliminar()
{
    const QString name = m_ui->Text1->text();
    // This first check needs no transaction, because remove checks again inside one before
    // deleting. Declining the confirmation changes nothing.
    UserRules::DeleteCheck verdict = m_rules->canDelete(name);
    if (verdict == UserRules::DeleteCheck::Allowed) {
        if (!services::askYesNo(QStringLiteral("Eliminar"), QStringLiteral("¿Confirme la Eliminación del Usuario?"),
                                services::Icon::Critical))
            return;
        verdict = m_rules->remove(name);
    }
    // A refusal from canDelete and one from the second check in remove both arrive here and get
    // the same messages.
    if (verdict != UserRules::DeleteCheck::Deleted) {
        tellDeleteRefused(verdict);
        ui::focusAndSelect(m_ui->Text1);
        return;
    }
    // Both views kept by the record window are moved off the deleted record.
    m_record->keyed().moveFirst();
    m_record->ordered().moveFirst();
    Blanquear();
    applyLocks();
    m_ui->Text1->setFocus(Qt::OtherFocusReason);
}

void Usuarios::browse(bool forward)
{
    // Browsing would replace the boxes and the shown name, and the pending change would be lost.
    if (m_rules->bandera()) {
        services::critical(kError, QStringLiteral("Debe guardar los cambios para poder avanzar"));
        ui::focusAndSelect(m_ui->Text1);
        return;
    }
    m_record->browse(forward);
}

void Usuarios::closeEvent(QCloseEvent *event)
{
    // Refusing the close keeps an unsaved add or modification on screen.
    if (m_rules->bandera()) {
        services::critical(kError, QStringLiteral("Debe guardar los cambios para Salir"));
        ui::focusAndSelect(m_ui->Text1);
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Usuarios::openPicker()
{
    ConsUsuario::openFor(this);
}

} // namespace shell
