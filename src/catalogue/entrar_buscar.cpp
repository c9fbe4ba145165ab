#include "entrar_buscar.h"
#include "ui_entrar_buscar.h"

#include "article_picker.h"
#include "article_search.h"
#include "common/formats.h"
#include "common/services.h"
#include "common/session.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

namespace catalogue {

namespace {

// The program's main window: the one this window sits in, else the first
// top-level main window; nullptr when there is none.
QMainWindow *mainWindowOf(QWidget *widget)
{
    if (auto *main = qobject_cast<QMainWindow *>(widget->window()))
        return main;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(top))
            return main;
    return nullptr;
}

} // namespace

EntrarBuscar::EntrarBuscar(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::EntrarBuscar>())
{
    m_ui->setupUi(this);
    m_ui->Text3->setText(fmt::formatDate(services::today()));
    ui::setupField(m_ui->Text1, {.upper = true});
    ui::setupField(m_ui->Text2, {.upper = true});
    // The text row is hidden until a choice is entered; the window keeps
    // its size meanwhile.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->Label2), static_cast<QWidget *>(m_ui->Text2)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->hide();
    }

    // Typing C or D replaces what the box holds.
    for (const int key : {int(Qt::Key_C), int(Qt::Key_D)}) {
        const QString letter = key == Qt::Key_C ? QStringLiteral("C") : QStringLiteral("D");
        ui::onKey(m_ui->Text1, key, [this, letter] { m_ui->Text1->setText(letter); });
    }
    ui::onKey(m_ui->Text1, Qt::Key_Return, [this] { choose(); });
    ui::onKey(m_ui->Text2, Qt::Key_Return, [this] { search(); });
    for (QWidget *w : {static_cast<QWidget *>(m_ui->Text1), static_cast<QWidget *>(m_ui->Text2),
                       static_cast<QWidget *>(m_ui->cmdAceptar), static_cast<QWidget *>(m_ui->cmdCancelar)})
        ui::onKey(w, Qt::Key_Escape, [this] { cancel(); });
    connect(m_ui->cmdCancelar, &QPushButton::clicked, this, &EntrarBuscar::cancel);
    // "&Aceptar" has no action of its own.

    ui::prepareForm(this);
    setFocusProxy(m_ui->Text1);
    m_ui->Text1->setFocus();
    // The form's size is fixed from here on, before the main window frames
    // it (a fixed window gets a frame without minimise and maximise).
    ensurePolished();
    layout()->activate();
}

EntrarBuscar::~EntrarBuscar() = default;

void EntrarBuscar::choose()
{
    const QString caption = priceLookupCaption(m_ui->Text1->text().toUpper());
    if (caption.isEmpty())
        return;
    m_ui->Label2->setText(caption);
    m_ui->Label2->show();
    m_ui->Text2->show();
    ui::focusAndSelect(m_ui->Text2);
}

void EntrarBuscar::search()
{
    session::TextoBuscar() = m_ui->Text2->text();
    // The picker is built before this window goes, so that a failure to
    // read the articles leaves the lookup where it was.
    QMainWindow *main = mainWindowOf(this);
    auto *picker = new ArticlePicker(ArticlePickerKind::Lookup, main);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    closeWindow();
    picker->show();
    picker->raise();
    picker->activateWindow();
}

void EntrarBuscar::cancel()
{
    QPointer<QWidget> button;
    if (QMainWindow *main = mainWindowOf(this))
        button = main->findChild<QWidget *>(QStringLiteral("tbListaPre"));
    closeWindow();
    if (button)
        button->setFocus(Qt::OtherFocusReason);
}

void EntrarBuscar::closeWindow()
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

} // namespace catalogue
