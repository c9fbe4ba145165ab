#pragma once

#include "backup.h"

#include <QWidget>
#include <memory>

namespace Ui {
class Frm_Copy;
}

namespace utilities {

// The backup window "Backup ": copies the database folder (txtFrom) into
// the day's folder under the target (txtTo). Opening it makes the day's
// folder, says so when a backup was already made today, and tells a
// target folder that is missing or cannot be written; "&Realizar Backup"
// runs the copy (backup::FolderCopy) with Espere shown, the status line
// Lbl_CopyInfo following it, and the files that failed listed in
// lstFallas.
class Frm_Copy : public QWidget {
    Q_OBJECT
public:
    // With the folders backup::proposedFolders() gives.
    explicit Frm_Copy(QWidget *parent = nullptr);
    // With the given source and target (the day's folder is added to it).
    explicit Frm_Copy(const backup::Folders &folders, QWidget *parent = nullptr);
    ~Frm_Copy() override;

    // "&Realizar Backup": returns whether everything was copied and
    // checked ("Done" on the status line).
    bool RealizarBackup();

private:
    void Pausa();

    std::unique_ptr<Ui::Frm_Copy> m_ui;
};

} // namespace utilities
