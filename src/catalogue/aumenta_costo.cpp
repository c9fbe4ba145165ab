/*
 * Runs the bulk cost increase window. The constructor opens the categories and articles files and
 * builds a category view keyed on COD_RUB. It also wires the boxes so that Enter goes from the
 * code to the description, then to the percentage and then to the accept button. Aceptar needs a
 * category code and a percentage that parses as a number. It then hands the code, percentage and
 * date texts to aumentarCosto under the waiting window and closes. The category view only fills
 * the description box; the increase itself works on the articles file.
 */
#include "aumenta_costo.h"
#include "ui_aumenta_costo.h"

#include "bulk_increase.h"
#include "rubro_pickers.h"

#include "common/formats.h"
#include "common/services.h"
#include "common/ui/espere.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "common/ui/pausa.h"
#include "store/database_folder.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace catalogue {

AumentaCosto::AumentaCosto(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::AumentaCosto>())
{
    // The files are opened before setupUi, so a StoreError leaves the constructor before any form
    // is built.
    m_rubros = store::DatabaseFolder::current().open(store::files::Rubros);
    m_rubrosView = std::make_unique<store::TableView>(*m_rubros, QStringLiteral("Rubros"));
    m_rubrosView->setIndex(QStringLiteral("COD_RUB"));
    m_articulos = store::DatabaseFolder::current().open(store::files::Articulos);

    m_ui->setupUi(this);
    m_ui->cmdBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui->Text4->setText(fmt::formatDate(services::today()));
    // None of the boxes changes what is typed.
    for (QLineEdit *box : {m_ui->Text1, m_ui->Text2, m_ui->Text3})
        ui::setupField(box, {.upper = false, .comma = false, .selectOnClick = true});

    connect(m_ui->cmdBuscar, &QPushButton::clicked, this, &AumentaCosto::openPicker);
    connect(m_ui->cmdAceptar, &QPushButton::clicked, this, &AumentaCosto::Aceptar);
    connect(m_ui->cmdCancelar, &QPushButton::clicked, this, &QWidget::close);

    ui::onKey(m_ui->Text1, Qt::Key_Return, [this] { lookup(); });
    ui::onKey(m_ui->Text1, Qt::Key_Escape, [this] { openPicker(); });
    ui::onKey(m_ui->Text2, Qt::Key_Return, [this] {
        if (!m_ui->Text2->text().isEmpty())
            ui::focusAndSelect(m_ui->Text3);
    });
    ui::onKey(m_ui->Text3, Qt::Key_Return, [this] {
        if (!m_ui->Text3->text().isEmpty())
            m_ui->cmdAceptar->setFocus(Qt::OtherFocusReason);
    });

    ui::prepareForm(this);
    // The form's size is fixed from here on, before the main window frames
    // it (a fixed window gets a frame without minimise and maximise).
    ensurePolished();
    layout()->activate();
}

AumentaCosto::~AumentaCosto() = default;

void AumentaCosto::lookup()
{
    if (m_ui->Text1->text().isEmpty())
        return;
    // A code that is not found clears Text1 and moves the view to its first record. Either way the
    // focus goes to the description box.
    if (m_rubrosView->seek(m_ui->Text1->text())) {
        m_ui->Text2->setText(m_rubrosView->value(QStringLiteral("DESCRI")));
    } else {
        m_ui->Text1->clear();
        m_rubrosView->moveFirst();
    }
    ui::focusAndSelect(m_ui->Text2);
}

void AumentaCosto::Aceptar()
{
    if (m_ui->Text1->text().isEmpty() || m_ui->Text3->text().isEmpty()) {
        services::critical(QStringLiteral("Error"), QStringLiteral("Ingrese el Rubro/Porcentaje que se Aplicara"));
        return;
    }
    // The percentage is checked here so that a text like "abc" gets a message and the focus, and
    // never reaches aumentarCosto, which would throw NumberError. The empty-code check above
    // matters because aumentarCosto quietly returns 0 for an empty code.
    if (!fmt::parseNumber(m_ui->Text3->text())) {
        services::critical(QStringLiteral("Error"),
                           QStringLiteral("«%1» no es un porcentaje. Escríbalo como número, por ejemplo 10 o 12,5. "
                                          "No se cambió ningún artículo.")
                               .arg(m_ui->Text3->text()));
        ui::focusAndSelect(m_ui->Text3);
        return;
    }
    {
        // The waiting scope covers only the one-second pause and the pass; the block ends before
        // close().
        ui::EspereScope espere;
        ui::Pausa(1000);
        AgregarPorcenaje();
    }
    close();
}

int AumentaCosto::AgregarPorcenaje()
{
    // Text4 holds the day's date set in the constructor, and aumentarCosto writes it into FUC of
    // each changed article. Aceptar does not use the returned count.
    return aumentarCosto(*m_articulos, m_ui->Text1->text(), m_ui->Text3->text(), m_ui->Text4->text());
}

void AumentaCosto::openPicker()
{
    RubroPicker::openFor(RubroPickerKind::Aumento, this);
}

} // namespace catalogue
