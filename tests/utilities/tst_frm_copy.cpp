/*
 * Tests the Frm_Copy backup window as an operator drives it, copying a temporary source tree into
 * a dated folder under a target root. init fixes today at 9 December 2026 and sets the pause scale
 * to zero. It also installs a MessagesGuard whose fake records every message shown, and builds a
 * source with one file at its root and one two folders down; cleanup undoes these steps. open()
 * builds a fresh window over those folders and control() finds its widgets by object name. The
 * last test reaches the window from the main shell's toolbar button and menu shortcut instead.
 */
#include "backup_fixture.h"
#include "common/services.h"
#include "common/session.h"
#include "common/ui/espere.h"
#include "common/ui/twips.h"
#include "fake_messages.h"
#include "sales/fiscal_recorder.h"
#include "shell/main_window.h"
#include "shell/temp_database.h"
#include "shell/window_registry.h"
#include "test_support.h"
#include "utilities/backup.h"
#include "utilities/frm_copy.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace backup_test;
using utilities::Frm_Copy;

// The backup window as the operator uses it.
class TstFrmCopy : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        services::setPauseScale(0);
        services::setToday(QDate(2026, 12, 9));
        m_messages = std::make_unique<MessagesGuard>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_source = m_dir->filePath(QStringLiteral("Torvi/Bases"));
        // The target root sits beside the source under the same temporary directory, so removing
        // Disco removes the whole target side.
        m_root = m_dir->filePath(QStringLiteral("Disco/Torvi/Bases"));
        writeFile(m_source + QStringLiteral("/leame.txt"), "raiz");
        writeFile(m_source + QStringLiteral("/Sub1/Sub2/dos.txt"), "dos niveles");
        // Only the root is made; the dated folder under it is left for the window to create.
        QDir().mkpath(m_root);
    }
    void cleanup()
    {
        m_messages.reset();
        m_dir.reset();
        services::setToday(QDate());
        services::setPauseScale(1);
    }

    void openingTwiceOnOneDay();
    void aMissingTargetFolderIsToldOnOpening();
    void realizarBackupCopiesWithEspereShown();
    void editedFoldersAreUsed();
    void failedFilesAreListedByName();
    void toolbarAndMenuOpenTheWindow();

private:
    Frm_Copy *open()
    {
        // Assigning destroys any window from an earlier open in the same test, so each call runs
        // the window's opening checks again.
        m_window = std::make_unique<Frm_Copy>(backup::Folders{m_source, m_root});
        m_window->show();
        return m_window.get();
    }
    template <typename T>
    T *control(const char *name) const
    {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        // qFatal stops the whole run at once with the missing name, instead of letting a null
        // pointer crash later.
        if (!found)
            qFatal("control %s missing", name);
        return found;
    }
    QString status() const { return control<QLabel>("Lbl_CopyInfo")->text(); }

    std::unique_ptr<MessagesGuard> m_messages;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Frm_Copy> m_window;
    QString m_source;
    QString m_root;
};

void TstFrmCopy::openingTwiceOnOneDay()
{
    open();
    // Opening made the folder for today, named day-month-year with dashes.
    const QString day = m_root + QStringLiteral("/09-12-2026");
    QVERIFY(QFileInfo(day).isDir());
    QVERIFY(m_messages->fake->shown.isEmpty());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Backup "));
    QCOMPARE(control<QLineEdit>("txtFrom")->text(), QDir::toNativeSeparators(m_source));
    QCOMPARE(control<QLineEdit>("txtTo")->text(), QDir::toNativeSeparators(day));
    QCOMPARE(status(), QString());
    // The recursion box is checked yet hidden, and the pattern field is hidden and empty, so the
    // operator can change neither.
    QVERIFY(control<QCheckBox>("chkRecourse")->isChecked());
    QVERIFY(control<QCheckBox>("chkRecourse")->isHidden());
    QVERIFY(control<QLineEdit>("txtPattern")->isHidden());
    QVERIFY(control<QLineEdit>("txtPattern")->text().isEmpty());

    // A second window on the same day finds the dated folder already there and says so once,
    // titled with the application name, with no icon and not as a yes/no question.
    open();
    QCOMPARE(m_messages->fake->shown.size(), 1);
    const services::Message said = m_messages->fake->shown.first();
    QCOMPARE(said.text, QStringLiteral("YA SE HIZO BACKUP EL DIA 09-12-2026"));
    QCOMPARE(said.title, QCoreApplication::applicationName());
    QCOMPARE(said.icon, services::Icon::None);
    QVERIFY(!said.yesNo);
    // The copy may still be run.
    QVERIFY(m_window->RealizarBackup());
}

void TstFrmCopy::aMissingTargetFolderIsToldOnOpening()
{
    // Taking Disco away removes the target root before the window opens.
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("Disco"))).removeRecursively());
    open();
    QCOMPARE(m_messages->fake->shown.size(), 1);
    QCOMPARE(m_messages->fake->shown.first().title, QStringLiteral("Error"));
    QCOMPARE(m_messages->fake->shown.first().icon, services::Icon::Critical);
    // The error names the missing root in native separators, and opening does not create the root.
    QVERIFY(m_messages->fake->shown.first().text.contains(QDir::toNativeSeparators(m_root)));
    QVERIFY(!QFileInfo::exists(m_root));

    // Pressed anyway: said on the status line, nothing made.
    QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
    // The status line starts with backup::kError, and the press still creates no folder.
    QVERIFY(status().startsWith(backup::kError));
    QVERIFY(!QFileInfo::exists(m_root));
}

void TstFrmCopy::realizarBackupCopiesWithEspereShown()
{
    open();
    bool espereWhileCopying = false;
    // A zero-delay timer runs only when events are processed, so the flag records whether Espere
    // was up at that moment; the test expects that moment to fall during the copy, with Espere
    // gone afterwards.
    QTimer::singleShot(0, this, [&] { espereWhileCopying = ui::Espere::isShown(); });
    QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
    QVERIFY(espereWhileCopying);
    QVERIFY(!ui::Espere::isShown());
    QCOMPARE(status(), backup::kDone);
    QVERIFY(control<QListWidget>("lstFallas")->isHidden());
    const QString day = m_root + QStringLiteral("/09-12-2026");
    // Both files, including the one two folders down, reach the dated folder with the same
    // content.
    QCOMPARE(treeOf(day), treeOf(m_source));

    const QString shot = QDir::temp().filePath(QStringLiteral("frm_copy.png"));
    // The screenshot is left in the temp folder for a person to look at; nothing is asserted on
    // it.
    m_window->grab().save(shot);
}

void TstFrmCopy::editedFoldersAreUsed()
{
    open();
    const QString otherSource = m_dir->filePath(QStringLiteral("Otra"));
    const QString otherTarget = m_dir->filePath(QStringLiteral("Disco/Otra copia"));
    writeFile(otherSource + QStringLiteral("/otra.txt"), "otra");
    auto *from = control<QLineEdit>("txtFrom");
    auto *to = control<QLineEdit>("txtTo");
    // Select all, then type, so the typed path replaces the filled-in one rather than adding to
    // it.
    from->selectAll();
    QTest::keyClicks(from, QDir::toNativeSeparators(otherSource));
    to->selectAll();
    QTest::keyClicks(to, QDir::toNativeSeparators(otherTarget));
    QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
    QCOMPARE(status(), backup::kDone);
    QCOMPARE(treeOf(otherTarget), treeOf(otherSource));
    // The dated folder made on opening stays empty, showing the copy went only to the edited
    // target.
    QCOMPARE(treeOf(m_root + QStringLiteral("/09-12-2026")), (QMap<QString, QByteArray>()));
}

void TstFrmCopy::failedFilesAreListedByName()
{
    // Files ending in .mdb whose content is not a database make the copy or its check fail; one
    // sits at the root and one a folder down.
    writeFile(m_source + QStringLiteral("/Clientes.mdb"), "no es una base");
    writeFile(m_source + QStringLiteral("/Sub1/Articulos.mdb"), "tampoco");
    open();
    QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
    QCOMPARE(status(), QStringLiteral("Error: 2 archivos no se pudieron copiar o verificar"));
    auto *list = control<QListWidget>("lstFallas");
    QVERIFY(!list->isHidden());
    QCOMPARE(list->count(), 2);
    // Each list entry starts with the failing file's full source path in native separators, the
    // root file before the nested one.
    QVERIFY(list->item(0)->text().startsWith(QDir::toNativeSeparators(m_source + QStringLiteral("/Clientes.mdb"))));
    QVERIFY(list->item(1)->text().startsWith(QDir::toNativeSeparators(m_source + QStringLiteral("/Sub1/Articulos.mdb"))));
    m_window->grab().save(QDir::temp().filePath(QStringLiteral("frm_copy_fallas.png")));

    // Put right, the next press ends with Done and an empty list.
    QFile::remove(m_source + QStringLiteral("/Clientes.mdb"));
    QFile::remove(m_source + QStringLiteral("/Sub1/Articulos.mdb"));
    QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
    QCOMPARE(status(), backup::kDone);
    // A clean run both hides the list and empties it.
    QVERIFY(list->isHidden());
    QCOMPARE(list->count(), 0);
}

void TstFrmCopy::toolbarAndMenuOpenTheWindow()
{
    TempDatabase folder;
    // The Backup folder is made in the parent of the temporary database's path, so opening raises
    // no missing-folder message.
    QDir().mkpath(QFileInfo(folder.path()).absolutePath() + QStringLiteral("/Backup"));
    auto recorder = std::make_shared<sales::FiscalRecorder>();
    // setFiscalDevice hands back the device it replaces, which is put back only after the shell's
    // block has closed and the shell is destroyed.
    auto previous = sales::setFiscalDevice(recorder);
    session::UsuarioActual() = QStringLiteral("ADMIN");
    {
        shell::Principal main;
        shell::registerWindows(main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        QTest::mouseClick(main.toolButton(QStringLiteral("tbBackup")), Qt::LeftButton);
        QWidget *window = main.findChildWindow(QStringLiteral("Frm_Copy"));
        QVERIFY(window);
        QVERIFY(qobject_cast<Frm_Copy *>(window));
        auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        QVERIFY(frame);
        // The MDI frame sits 2500 by 500 twips from the area's corner, converted by
        // ui::twipsPoint.
        QCOMPARE(frame->pos(), ui::twipsPoint(2500, 500));
        // When opened from the shell, the source is the temporary database's path.
        QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("txtFrom"))->text(),
                 QDir::toNativeSeparators(folder.path()));
        QVERIFY(m_messages->fake->shown.isEmpty());
        main.grab().save(QDir::temp().filePath(QStringLiteral("frm_copy_main.png")));
        window->close();
        // Closing may finish later, so the test waits until the child window is gone.
        QTRY_VERIFY(!main.findChildWindow(QStringLiteral("Frm_Copy")));

        QAction *entry = main.action(QStringLiteral("Frm_Copy"));
        QCOMPARE(entry->text(), QStringLiteral("Backup"));
        QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
        // The shell must be the active window for the Ctrl+B shortcut to reach it.
        QApplication::setActiveWindow(&main);
        QTest::keyClick(&main, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(main.findChildWindow(QStringLiteral("Frm_Copy")));
        // Opened the second time on the day.
        QCOMPARE(m_messages->fake->shown.size(), 1);
        QCOMPARE(m_messages->fake->shown.first().text, QStringLiteral("YA SE HIZO BACKUP EL DIA 09-12-2026"));
    }
    sales::setFiscalDevice(previous);
}

int main(int argc, char **argv)
{
    // Called before QApplication exists, because Qt settles its platform when the application is
    // constructed.
    useOffscreenScreen(1280, 1024);
    QApplication app(argc, argv);
    TstFrmCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frm_copy.moc"
