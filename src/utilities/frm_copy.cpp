/*
 * Drives the backup window. The constructor prepares today's folder under the target root, fills
 * the source and destination boxes, and reports whether the folder already existed or could not be
 * made. RealizarBackup disables its button and runs backup::FolderCopy on the boxes' paths while
 * the wait indicator is active. It streams progress to the status label, lists each failed file
 * with its reason, and then re-enables the button.
 */
#include "frm_copy.h"
#include "ui_frm_copy.h"

#include "common/services.h"
#include "common/ui/espere.h"
#include "common/ui/forms.h"
#include "common/ui/pausa.h"

#include <QCoreApplication>
#include <QDir>
#include <QLayout>

namespace utilities {

Frm_Copy::Frm_Copy(QWidget *parent) : Frm_Copy(backup::proposedFolders(), parent) {}

Frm_Copy::Frm_Copy(const backup::Folders &folders, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::Frm_Copy>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdCopy, &QPushButton::clicked, this, [this] { RealizarBackup(); });
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &QWidget::close);

    // The day's folder exists from the moment the window opens.
    const backup::DayFolder day = backup::prepareDayFolder(folders.targetRoot, services::today());
    m_ui->txtFrom->setText(QDir::toNativeSeparators(folders.source));
    m_ui->txtTo->setText(QDir::toNativeSeparators(day.path));

    ui::prepareForm(this);
    ensurePolished();
    layout()->activate();

    // Created is silent and AlreadyThere only informs, naming the day. The three failure states
    // show day.message as an error, and the window stays open in every case.
    switch (day.state) {
    case backup::DayFolder::State::Created:
        break;
    case backup::DayFolder::State::AlreadyThere:
        services::messages().show(
            {QCoreApplication::applicationName(), backup::alreadyDoneText(day.name), services::Icon::None, false});
        break;
    case backup::DayFolder::State::ParentMissing:
    case backup::DayFolder::State::NotWritable:
    case backup::DayFolder::State::CannotCreate:
        services::critical(QStringLiteral("Error"), day.message);
        break;
    }
}

Frm_Copy::~Frm_Copy() = default;

bool Frm_Copy::RealizarBackup()
{
    // A click that arrives while the copy lets the interface run waits for
    // the next press.
    if (!m_ui->cmdCopy->isEnabled())
        return false;
    // Disabling a focused button moves the focus away, so it is remembered here and given back at
    // the end.
    const bool hadFocus = m_ui->cmdCopy->hasFocus();
    m_ui->cmdCopy->setEnabled(false);
    m_ui->Lbl_CopyInfo->clear();
    m_ui->lstFallas->clear();
    m_ui->lstFallas->hide();

    bool done = false;
    {
        ui::EspereScope espere;
        Pausa();
        // Each progress line replaces the label text and is repainted at once, since the copy runs
        // inside this call.
        backup::FolderCopy copy([this](const QString &line) {
            m_ui->Lbl_CopyInfo->setText(line);
            m_ui->Lbl_CopyInfo->repaint();
        });
        // The boxes show native separators, which are converted back before the copy; the
        // recursion flag and file pattern come from the form as they are.
        copy.run(QDir::fromNativeSeparators(m_ui->txtFrom->text()), QDir::fromNativeSeparators(m_ui->txtTo->text()),
                 m_ui->chkRecourse->isChecked(), m_ui->txtPattern->text());
        for (const backup::Failure &failure : copy.failures())
            m_ui->lstFallas->addItem(failure.path + QStringLiteral("\n    ") + failure.reason);
        m_ui->lstFallas->setVisible(!copy.failures().isEmpty());
        done = copy.done();
        Pausa();
    }
    // Re-enabled only after the wait scope has ended, so a new press cannot start while the
    // indicator is still up.
    m_ui->cmdCopy->setEnabled(true);
    if (hadFocus)
        m_ui->cmdCopy->setFocus(Qt::OtherFocusReason);
    return done;
}

void Frm_Copy::Pausa()
{
    ui::Pausa(100);
}

} // namespace utilities
