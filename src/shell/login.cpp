/*
 * The login dialog. It opens the options database, and LoginRules judges the typed user name and
 * password. m_loginSucceeded records the result. An unknown user closes the dialog as rejected,
 * while a wrong password keeps it open for another try.
 */
#include "login.h"
#include "ui_login.h"

#include "common/services.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "common/ui/twips.h"
#include "login_rules.h"
#include "store/database_folder.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace shell {

Login::Login(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::Login>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    m_opcion = store::DatabaseFolder::current().open(store::files::Opcion);
    m_rules = std::make_unique<LoginRules>(*m_opcion);

    ui::setupField(m_ui->txtUserName);
    ui::setupField(m_ui->txtPassword);
    ui::enterMovesTo(m_ui->txtUserName, m_ui->txtPassword);
    // Enter in the password moves the focus to Command1 rather than accepting at once.
    ui::onKey(m_ui->txtPassword, Qt::Key_Return, [this] { m_ui->Command1->setFocus(Qt::OtherFocusReason); });

    // Both Command1 and cmdOK run Aceptar; cmdOK is hidden below but remains wired.
    connect(m_ui->Command1, &QPushButton::clicked, this, &Login::Aceptar);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &Login::Aceptar);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &Login::reject);
    ui::prepareForm(this);
    m_ui->cmdOK->hide();

    // The twips size grows to the minimum size hint so that no control is cut off.
    setFixedSize(QSize(ui::twips(3750), ui::twipsY(2280)).expandedTo(minimumSizeHint()));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    // The user name gets the focus, and both fields start with their text selected.
    m_ui->txtUserName->setFocus(Qt::OtherFocusReason);
    m_ui->txtUserName->selectAll();
    m_ui->txtPassword->selectAll();
}

Login::~Login() = default;

// Cancel, Escape and the close button all pass through here, so each of them clears the success
// flag.
void Login::reject()
{
    m_loginSucceeded = false;
    QDialog::reject();
}

void Login::Aceptar()
{
    switch (m_rules->Aceptar(m_ui->txtUserName->text(), m_ui->txtPassword->text())) {
    case LoginOutcome::Accepted:
        m_loginSucceeded = true;
        accept();
        break;
    case LoginOutcome::UnknownUser:
        services::critical(QStringLiteral("Error"),
                           QStringLiteral("Usuario no Autorizado, por favor consulte con el Administrador"));
        m_loginSucceeded = false;
        // The base reject is called directly, with the flag already cleared.
        QDialog::reject();
        break;
    case LoginOutcome::WrongPassword:
        services::critical(QStringLiteral("Error"),
                           QStringLiteral("Contraseña Incorrecta, consulte con el Administrador"));
        // The dialog stays open, with the password selected for retyping.
        ui::focusAndSelect(m_ui->txtPassword);
        break;
    }
}

} // namespace shell
