/*
 * Opens each working window through the actions and tool buttons that shell::registerWindows gives
 * the main window, Principal. One temporary folder filled with demo data is built for the whole
 * run. Each test gets a fresh Principal, a fake message service, a fixed today and a
 * FiscalRecorder as the fiscal device, and cleanup restores these. MDI windows must appear at a
 * given place, inside the main window's area. Top-level listing and calendar windows must be
 * replaced or reopened cleanly. Every window's Alt letters are checked against each other and
 * against the menu bar's.
 */
#include "common/services.h"
#include "common/session.h"
#include "common/ui/forms.h"
#include "common/ui/twips.h"
#include "test_support.h"
#include "fake_messages.h"
#include "sales/fiscal_recorder.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"
#include "temp_database.h"
#include "utilities/demo_data.h"

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QPointer>
#include <QToolButton>
#include <QTest>

using shell::Principal;

// The working windows as the main window opens them: every registered entry
// opens its window at its place, and windows that open another one by name
// reach the main window's.
class TstWindowRegistry : public QObject {
    Q_OBJECT

private slots:
    // Built once for every test, so a test that alters the folder must restore it before it ends.
    void initTestCase()
    {
        // Sizes as the operator sees them: with the program's style sheet.
        ui::applyStyleSheet();
        m_folder = std::make_unique<TempDatabase>();
        // Fills the folder with demo data once, so the windows open on populated files.
        demo::fillDemo(m_folder->path());
    }
    void cleanupTestCase() { m_folder.reset(); }
    void init()
    {
        services::setPauseScale(0);
        services::setToday(QDate(2026, 12, 11));
        m_recorder = std::make_shared<sales::FiscalRecorder>();
        // Keeps the device that was installed before, so cleanup can put it back.
        m_previousDevice = sales::setFiscalDevice(m_recorder);
        m_messages = std::make_unique<MessagesGuard>();
        session::UsuarioActual() = QStringLiteral("ADMIN");
        m_main = std::make_unique<Principal>();
        // Fills the main window with its actions and tool buttons before it is shown.
        shell::registerWindows(*m_main);
        m_main->show();
    }
    void cleanup()
    {
        m_main.reset();
        m_messages.reset();
        sales::setFiscalDevice(m_previousDevice);
        services::setToday(QDate());
        services::setPauseScale(1);
    }

    void entriesOpenTheirWindows_data();
    void entriesOpenTheirWindows();
    void newArticleKeyReopensTheArticleWindow();
    void aWindowWhoseFileIsMissingSaysSo();
    void ctrlAOpensTheInvoiceTicketFromATextBox();
    void listingsShowTheirPreviewAfresh_data();
    void listingsShowTheirPreviewAfresh();
    void calendarOpensOnTheScreen();
    void everyWindowFitsWithItsOwnAltLetters_data();
    void everyWindowFitsWithItsOwnAltLetters();

private:
    std::unique_ptr<TempDatabase> m_folder;
    std::shared_ptr<sales::FiscalRecorder> m_recorder;
    std::shared_ptr<sales::FiscalDevice> m_previousDevice;
    std::unique_ptr<MessagesGuard> m_messages;
    std::unique_ptr<Principal> m_main;
};

void TstWindowRegistry::entriesOpenTheirWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    // The positions are given to ui::twipsPoint and compared with the MDI frame's top-left corner.
    QTest::newRow("Articulos") << "Articulos" << 3200 << 0;
    QTest::newRow("Clientes") << "Clientes" << 3000 << 0;
    QTest::newRow("Rubro") << "Rubro" << 3800 << 0;
    QTest::newRow("EntrarBuscar") << "EntrarBuscar" << 4700 << 500;
    QTest::newRow("Ticket") << "Ticket" << 2100 << 0;
    QTest::newRow("TicketA") << "TicketA" << 2100 << 0;
    QTest::newRow("TicketN") << "TicketN" << 2100 << 0;
    QTest::newRow("Remito") << "Remito" << 2100 << 0;
    QTest::newRow("AumentaCosto") << "AumentaCosto" << 3750 << 0;
    QTest::newRow("RangoClienteCtaCte") << "RangoClienteCtaCte" << 1400 << 0;
}

void TstWindowRegistry::entriesOpenTheirWindows()
{
    QFETCH(QString, window);
    QFETCH(int, left);
    QFETCH(int, top);
    // Each entry is looked up by the name of the window it opens.
    QAction *entry = m_main->action(window);
    QVERIFY(entry);
    QVERIFY(entry->isEnabled());
    entry->trigger();
    QWidget *opened = m_main->findChildWindow(window);
    QVERIFY2(opened, qPrintable(window));
    QCOMPARE(opened->objectName(), window);
    // Windows registered as MDI children sit inside a QMdiSubWindow frame, and the frame is what
    // gets placed.
    auto *frame = qobject_cast<QMdiSubWindow *>(opened->parentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->pos(), ui::twipsPoint(left, top));
    QVERIFY(m_messages->fake->shown.isEmpty());
}

void TstWindowRegistry::newArticleKeyReopensTheArticleWindow()
{
    m_main->action(QStringLiteral("Articulos"))->trigger();
    QWidget *first = m_main->findChildWindow(QStringLiteral("Articulos"));
    QVERIFY(first);
    auto *text1 = first->findChild<QLineEdit *>(QStringLiteral("Text1"));
    text1->setFocus();
    // Typing "2" in the code box of Articulos makes the main window replace it with a fresh
    // Articulos window. The replacement arrives later, hence QTRY.
    QTest::keyClick(text1, Qt::Key_2);
    QTRY_VERIFY(m_main->findChildWindow(QStringLiteral("Articulos")) != nullptr
                && m_main->findChildWindow(QStringLiteral("Articulos")) != first);
    QWidget *second = m_main->findChildWindow(QStringLiteral("Articulos"));
    auto *frame = qobject_cast<QMdiSubWindow *>(second->parentWidget());
    QVERIFY(frame);
    // The new window opens at a different place from the one Articulos gets from its menu entry.
    QCOMPARE(frame->pos(), ui::twipsPoint(1600, 0));
    // The demo shop's codes run from 00001 on: the next one is proposed.
    const QString proposed = second->findChild<QLineEdit *>(QStringLiteral("Text1"))->text();
    QCOMPARE(proposed.size(), 5);
    QVERIFY(proposed.toInt() > 200);
    // One frame is left, so the old window did not leave an empty frame behind.
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);  // the old frame went with its window
}

void TstWindowRegistry::aWindowWhoseFileIsMissingSaysSo()
{
    const QString file = m_folder->path() + QStringLiteral("/Clientes.mdb");
    const QString aside = file + QStringLiteral(".aparte");
    // Moves the file aside only for the trigger and restores it at once. A failing check below
    // would otherwise leave the shared folder broken for later tests.
    QVERIFY(QFile::rename(file, aside));
    m_main->action(QStringLiteral("Clientes"))->trigger();
    QVERIFY(QFile::rename(aside, file));
    // Without its file the window is not opened. A single Error message names the file, and no
    // frame is left in the MDI area.
    QVERIFY(!m_main->findChildWindow(QStringLiteral("Clientes")));
    QCOMPARE(m_messages->fake->shown.size(), 1);
    QCOMPARE(m_messages->fake->shown[0].title, QStringLiteral("Error"));
    QVERIFY(m_messages->fake->shown[0].text.contains(QStringLiteral("Clientes.mdb")));
    QVERIFY(m_main->mdiArea()->subWindowList().isEmpty());
}

void TstWindowRegistry::ctrlAOpensTheInvoiceTicketFromATextBox()
{
    m_main->action(QStringLiteral("Ticket"))->trigger();
    QWidget *ticket = m_main->findChildWindow(QStringLiteral("Ticket"));
    QVERIFY(ticket);
    // Makes the main window active so the Ctrl shortcut reaches it while a box inside the Ticket
    // window has the focus.
    QApplication::setActiveWindow(m_main.get());
    auto *code = ticket->findChild<QLineEdit *>(QStringLiteral("Text10_0"));
    code->setFocus();
    // Ctrl+A inside a text box of the Ticket window opens TicketA.
    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(m_main->findChildWindow(QStringLiteral("TicketA")));

    // Ctrl+Z in a text box stays an editing key: no daily close.
    auto *number = m_main->findChildWindow(QStringLiteral("TicketA"))->findChild<QLineEdit *>(QStringLiteral("Text2"));
    number->setFocus();
    QTest::keyClick(number, Qt::Key_Z, Qt::ControlModifier);
    // An empty call list from the fiscal recorder shows that Ctrl+Z sent nothing to the fiscal
    // device.
    QVERIFY(m_recorder->calls().isEmpty());
}

void TstWindowRegistry::listingsShowTheirPreviewAfresh_data()
{
    QTest::addColumn<QString>("listing");
    QTest::addColumn<QString>("title");
    QTest::newRow("Articulos") << "ListadoArticulos" << "LISTADO DE ARTICULOS:";
    QTest::newRow("Clientes") << "ListadoClientes" << "LISTADO DE CLIENTES:";
    QTest::newRow("Proveedores") << "ListadoProveedores" << "LISTADO DE PROVEEDORES:";
}

void TstWindowRegistry::listingsShowTheirPreviewAfresh()
{
    QFETCH(QString, listing);
    QFETCH(QString, title);
    QAction *entry = m_main->action(listing);
    QVERIFY(entry->isEnabled());
    // A listing opens as a top-level window, not an MDI child.
    entry->trigger();
    QPointer<QWidget> first = m_main->findChildWindow(listing);
    QVERIFY(first);
    QVERIFY(first->isWindow());
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), title);
    QVERIFY(m_messages->fake->shown.isEmpty());

    entry->trigger();
    // Triggering again schedules the old window for deletion. Flushing the deferred deletions lets
    // the QPointer go null before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(m_main->findChildWindow(listing));
}

void TstWindowRegistry::calendarOpensOnTheScreen()
{
    // The menu's "Calendario" and the toolbar's "Calen." open the same window.
    m_main->action(QStringLiteral("Fecha"))->trigger();
    QPointer<QWidget> fecha = m_main->findChildWindow(QStringLiteral("Fecha"));
    QVERIFY(fecha);
    QVERIFY(fecha->isWindow());
    QCOMPARE(fecha->windowTitle(), QStringLiteral("Calendario"));
    // The calendar is also a top-level window, so its frame's corner is placed on the screen.
    QCOMPARE(fecha->frameGeometry().topLeft(), ui::twipsPoint(4500, 0));
    fecha->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!fecha);
    m_main->toolButton(QStringLiteral("tbCalen"))->click();
    QVERIFY(m_main->findChildWindow(QStringLiteral("Fecha")));
}

void TstWindowRegistry::everyWindowFitsWithItsOwnAltLetters_data()
{
    QTest::addColumn<QString>("window");
    // A separate Principal serves only to list the registered names, one data row per window.
    Principal main;
    shell::registerWindows(main);
    for (const QString &name : main.registeredWindows())
        QTest::newRow(qPrintable(name)) << name;
}

// Every working window, opened at its place in a main window of its
// designed size, lies wholly inside the main window's area; its Alt letters
// never repeat and never take one of the menu bar's; a window of fixed size
// has neither a minimise nor a maximise button.
void TstWindowRegistry::everyWindowFitsWithItsOwnAltLetters()
{
    QFETCH(QString, window);
    // The main window must have its designed size, or the fit check below would be measured
    // against another area.
    QCOMPARE(m_main->size(), QSize(ui::twips(14895), ui::twipsY(10410)));
    m_main->action(window)->trigger();
    QWidget *opened = m_main->findChildWindow(window);
    QVERIFY(opened);
    const QRect area = m_main->mdiArea()->viewport()->rect();
    // Only MDI children have a frame to fit inside the area. Top-level windows skip the geometry
    // check and go straight to the letter checks.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(opened->parentWidget())) {
        QVERIFY2(area.contains(frame->geometry()),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in an area of %6x%7")
                                .arg(window)
                                .arg(frame->x())
                                .arg(frame->y())
                                .arg(frame->width())
                                .arg(frame->height())
                                .arg(area.width())
                                .arg(area.height())));
        // Equal minimum and maximum sizes mark a fixed-size window.
        if (opened->minimumSize() == opened->maximumSize()) {
            QVERIFY(!(frame->windowFlags() & Qt::WindowMinimizeButtonHint));
            QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));
        }
    }
    const QString reserved = m_main->menuBarMnemonics();
    // The menu bar's letters are pinned here, so a change to the menu also shows up in this test.
    QCOMPARE(reserved, QStringLiteral("ABOLCVS"));
    const QString letters = ui::mnemonicsIn(opened);
    for (const QChar c : letters) {
        // Each letter must occur once in the window and must not be one of the menu bar's letters.
        QVERIFY2(letters.count(c) == 1, qPrintable(window + QStringLiteral(": Alt+") + c + QStringLiteral(" twice")));
        QVERIFY2(!reserved.contains(c), qPrintable(window + QStringLiteral(": Alt+") + c + QStringLiteral(" is the menu's")));
    }
}

int main(int argc, char **argv)
{
    // Runs before QApplication is built, so the application starts on a screen of this size, large
    // enough to hold the main window at its designed size.
    useOffscreenScreen(1280, 1024);
    QApplication app(argc, argv);
    TstWindowRegistry test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_window_registry.moc"
