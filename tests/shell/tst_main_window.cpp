/*
 * Tests the Principal main window: its title, clock, menus and toolbar, and how registered windows
 * are enabled, built, brought forward and placed. It also covers daily closes sent to the fiscal
 * device, ending the program, arranging windows, the calculator and the about box. init installs a
 * FiscalRecorder as fiscal device, a message guard and a current user, then builds a fresh
 * Principal; cleanup undoes each of these in reverse. Child windows come from countedWindow
 * factories whose counters show whether openChild built a new window or reused an open one.
 */
#include "common/services.h"
#include "common/session.h"
#include "common/ui/twips.h"
#include "fake_messages.h"
#include "sales/fiscal_emulator.h"
#include "sales/fiscal_recorder.h"
#include "shell/calculator.h"
#include "shell/clock_text.h"
#include "shell/app_icon.h"
#include "shell/main_window.h"
#include "temp_database.h"

#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using shell::Placement;
using shell::Principal;

namespace {

// A working window that counts how many were built.
QWidget *countedWindow(int &built, const QString &title)
{
    // The counter belongs to the caller's lambda, so each test can tell how many times the main
    // window called its factory.
    ++built;
    auto *w = new QWidget;
    w->setWindowTitle(title);
    // A fixed 300×200 size that openingAnOpenWindowBringsItForwardAtItsPlace expects the child to
    // keep inside its frame.
    w->resize(300, 200);
    return w;
}

// "&Archivo|Calendario|Calculadora|-|&Impresora\tCtrl+I": the captions of a
// menu and its entries as one text, shortcuts after a tab; a separator the
// menu would not draw (Qt folds a trailing one away) is left out.
QString describe(QMenu *menu)
{
    QStringList parts{menu->title()};
    // A shortcut is written in PortableText form, so the expected text does not depend on the
    // platform's key names.
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            // actionGeometry is empty for a separator the menu does not lay out.
            if (!menu->actionGeometry(a).isEmpty())
                parts << QStringLiteral("-");
        } else if (a->shortcut().isEmpty())
            parts << a->text();
        else
            parts << a->text() + QLatin1Char('\t') + a->shortcut().toString(QKeySequence::PortableText);
    }
    // For example, a menu titled &Salir with an entry, a separator and a shortcut entry becomes
    // &Salir|&Acerca de . . .|-|&Salir\tCtrl+S.
    return parts.join(QLatin1Char('|'));
}

} // namespace

// init and cleanup set up and tear down every field for each test, except m_folder, which lives
// for the whole run.
class TstMainWindow : public QObject {
    Q_OBJECT

private slots:
    // The main window only reads the options file: one folder serves all.
    void initTestCase() { m_folder = std::make_unique<TempDatabase>(); }
    // The folder is removed once, after the last test.
    void cleanupTestCase() { m_folder.reset(); }
    void init()
    {
        // The pause scale is 0 in every test and set back to 1 in cleanup.
        services::setPauseScale(0);
        m_recorder = std::make_shared<sales::FiscalRecorder>();
        // setFiscalDevice returns the device it replaces; cleanup puts that device back.
        m_previousDevice = sales::setFiscalDevice(m_recorder);
        m_messages = std::make_unique<MessagesGuard>();
        // The user is set before Principal is built, because titleCarriesTheUserNameAsTyped shows
        // the title is fixed at construction.
        session::UsuarioActual() = QStringLiteral("admin");
        m_main = std::make_unique<Principal>();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init: the main window first, then the messages, the
        // device, the user, the calculator command and the pause scale.
        m_main.reset();
        m_messages.reset();
        sales::setFiscalDevice(m_previousDevice);
        session::UsuarioActual().clear();
        shell::setCalculatorCommand(QString());
        services::setPauseScale(1);
    }

    void titleCarriesTheUserNameAsTyped_data();
    void titleCarriesTheUserNameAsTyped();
    void clockIsSetBeforeTheFirstTick();
    void menusInOrderWithCaptionsSeparatorsAndShortcuts_data();
    void menusInOrderWithCaptionsSeparatorsAndShortcuts();
    void toolbarButtonsInOrder();
    void entriesWithoutAWindowStayDisabled_data();
    void entriesWithoutAWindowStayDisabled();
    void registeringAWindowEnablesItsEntryAndButton();
    void openingAnOpenWindowBringsItForwardAtItsPlace();
    void everyWindowCarriesTheProgramsIcon();
    void closedWindowIsBuiltAfresh_data();
    void closedWindowIsBuiltAfresh();
    void screenWindowIsPlacedOnTheScreen();
    void listingIsShownAfresh();
    void dailyCloses_data();
    void dailyCloses();
    void dailyClosesReachTheEmulatorsTape();
    void salirEndsTheProgram_data();
    void salirEndsTheProgram();
    void windowsMenuListsAndArranges();
    void organizarIconosLinesUpMinimisedWindows();
    void calculator_data();
    void calculator();
    void acercaIsModalWithItsPicture();

private:
    // A child's MDI frame is its parent widget. qobject_cast gives null for a window that is not
    // in the MDI area, such as an OnScreen one.
    QMdiSubWindow *subOf(QWidget *w) const { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); }

    // Temporary database folder holding the options file for the whole run.
    std::unique_ptr<TempDatabase> m_folder;
    std::shared_ptr<sales::FiscalRecorder> m_recorder;
    // The fiscal device that was in place before init, restored by cleanup.
    std::shared_ptr<sales::FiscalDevice> m_previousDevice;
    std::unique_ptr<MessagesGuard> m_messages;
    std::unique_ptr<Principal> m_main;
};

void TstMainWindow::titleCarriesTheUserNameAsTyped_data()
{
    QTest::addColumn<QString>("user");
    // The second name keeps its accents and trailing blank, so the title must carry the name
    // exactly as stored.
    QTest::newRow("lower case") << "admin";
    QTest::newRow("accents and blanks") << "José Pérez ";
}

void TstMainWindow::titleCarriesTheUserNameAsTyped()
{
    QFETCH(QString, user);
    session::UsuarioActual() = user;
    Principal main;
    QCOMPARE(main.objectName(), QStringLiteral("Principal"));
    // The title is a fixed prefix followed by the user name, unchanged.
    QCOMPARE(main.windowTitle(), QStringLiteral("Sistema - Gualter Torvi e Hijos  ..... - ") + user);
}

void TstMainWindow::clockIsSetBeforeTheFirstTick()
{
    // The clock text is read before and after construction, so the label matches one of them even
    // if the time ticks over in between. This shows the label is filled in the constructor, not by
    // the first timer tick.
    const QString before = shell::clockText(QTime::currentTime());
    Principal main;   // no event has run yet
    const QString after = shell::clockText(QTime::currentTime());
    auto *clock = main.findChild<QLabel *>(QStringLiteral("lblTime"));
    QVERIFY(clock);
    QVERIFY(!clock->text().isEmpty());
    QVERIFY(clock->text() == before || clock->text() == after);
    QVERIFY(clock->font().bold());
    QCOMPARE(clock->font().family(), QStringLiteral("Arial"));
    QCOMPARE(clock->font().pointSizeF(), 21.75);
    QCOMPARE(clock->alignment(), Qt::AlignCenter);
    QVERIFY(clock->frameShape() == QFrame::Box);

    auto *timer = main.findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    // The timer fires every 100 ms and rewrites the label.
    QCOMPARE(timer->interval(), 100);
    QVERIFY(timer->isActive());
    // The label follows the clock.
    clock->setText(QStringLiteral("x"));
    // The label must soon hold neither an empty text nor the x set by hand, within the one-second
    // timeout.
    QTRY_COMPARE_WITH_TIMEOUT(clock->text().isEmpty() || clock->text() == QLatin1String("x"), false, 1000);
}

void TstMainWindow::menusInOrderWithCaptionsSeparatorsAndShortcuts_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("menu");

    // Expected menus in the form describe builds. The blanks inside the Ticket, Cierre Z and
    // Cierre X captions belong to the captions, and the Operaciones string is split over two
    // literals that the compiler joins.
    const QStringList menus = {
        "&Archivo|Calendario|Calculadora|-|&Impresora\tCtrl+I",
        "&Base de Datos|Articulos|-|Clientes|-|Proveedores|-|Rubros|-|Usuarios",
        "&Operaciones|&Lista de Precios\tCtrl+L|-|&Ticket          \tCtrl+T|-|Ticket Factura\tCtrl+A|-"
        "|Nota Credito\tCtrl+N|-|Remito\tCtrl+R|-|Backup\tCtrl+B|-|Aumenta Costo",
        "&Listados|Articulos|-|Clientes|-|Proveedores|-|Remitos",
        "&Controlador Fiscal|Cierre Z          \tCtrl+Z|-|Cierre X          \tCtrl+X|-",
        "&Ventanas|&Cascada|&Mosaico|&Oganizar Iconos",
        "&Salir|&Acerca de . . .|-|&Salir\tCtrl+S",
    };
    // Each row is named by its menu title, the first part before a |.
    for (int i = 0; i < menus.size(); ++i)
        QTest::newRow(qPrintable(menus[i].section(QLatin1Char('|'), 0, 0))) << i << menus[i];
}

void TstMainWindow::menusInOrderWithCaptionsSeparatorsAndShortcuts()
{
    QFETCH(int, position);
    QFETCH(QString, menu);
    const QList<QAction *> bar = m_main->menuBar()->actions();
    // The bar must hold exactly seven menus, in the order of the list.
    QCOMPARE(bar.size(), 7);
    QMenu *shown = bar.at(position)->menu();
    QVERIFY(shown);
    QCOMPARE(describe(shown), menu);
}

void TstMainWindow::toolbarButtonsInOrder()
{
    // findChild gives the first QToolBar under the main window.
    auto *bar = m_main->findChild<QToolBar *>();
    QVERIFY(bar);
    // The expected height is given in twips and converted with twipsY, the unit used for window
    // positions too.
    QCOMPARE(bar->height(), ui::twipsY(735));
    QStringList seen;
    // A tool button is recorded as text/tooltip and must be bold. Any other widget is recorded by
    // object name, which is how the clock label lblTime appears between Backup and Calen.
    for (QAction *a : bar->actions()) {
        QWidget *w = bar->widgetForAction(a);
        if (auto *button = qobject_cast<QToolButton *>(w)) {
            QVERIFY(button->font().bold());
            seen << button->text() + QLatin1Char('/') + button->toolTip();
        } else if (w) {
            seen << w->objectName();
        }
    }
    const QStringList expected = {
        "Lista.Pre./Consulta Lista Precio", "Ticket/Ticket", "Ticket Factura/Ticket", "Nota Credito/IVA Compras",
        "Remito/Remito", "Backup/Backup", "lblTime", "Calen./Calendario", "Calc./Calculadora",
        "Salir/Salir del Programa",
    };
    QCOMPARE(seen, expected);
    // toolButton finds buttons by object name, including Salir, whose name has no tb prefix.
    QVERIFY(m_main->toolButton(QStringLiteral("Salir")));
    QVERIFY(m_main->toolButton(QStringLiteral("tbTicket")));
}

void TstMainWindow::entriesWithoutAWindowStayDisabled_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("button");   // its toolbar button, if any
    QTest::addColumn<bool>("enabled");

    // Entries expected disabled in a newly built window. When the second field is not empty, that
    // toolbar button must be disabled too.
    const char *disabled[][2] = {
        {"Fecha", "tbCalen"}, {"Impresora", ""}, {"Articulos", ""}, {"Clientes", ""},
        {"Proveedores", ""}, {"Rubro", ""}, {"Usuarios", ""}, {"EntrarBuscar", "tbListaPre"},
        {"Ticket", "tbTicket"}, {"TicketA", "tbTicketFactura"}, {"TicketN", "tbNotaCredito"},
        {"Remito", "tbRemito"}, {"Frm_Copy", "tbBackup"}, {"AumentaCosto", ""},
        {"ListadoArticulos", ""}, {"ListadoClientes", ""}, {"ListadoProveedores", ""},
        {"RangoClienteCtaCte", ""},
    };
    for (const auto &row : disabled)
        QTest::newRow(row[0]) << row[0] << row[1] << false;
    // Entries that work with no registered window: calculator, daily closes, arranging, about and
    // exit.
    const char *enabled[][2] = {
        {"Calculadora", "tbCalc"}, {"CierreZ", ""}, {"CierreX", ""}, {"Cascada", ""}, {"Mosaico", ""},
        {"OrganizarIconos", ""}, {"Acerca", ""}, {"Salir", "Salir"},
    };
    for (const auto &row : enabled)
        QTest::newRow(row[0]) << row[0] << row[1] << true;
}

void TstMainWindow::entriesWithoutAWindowStayDisabled()
{
    QFETCH(QString, key);
    QFETCH(QString, button);
    QFETCH(bool, enabled);
    QAction *action = m_main->action(key);
    QVERIFY(action);
    QCOMPARE(action->isEnabled(), enabled);
    if (!button.isEmpty()) {
        QVERIFY(m_main->toolButton(button));
        QCOMPARE(m_main->toolButton(button)->isEnabled(), enabled);
    }
}

void TstMainWindow::registeringAWindowEnablesItsEntryAndButton()
{
    int built = 0;
    // Registering TicketA with a factory and a position enables its entry and the tbTicketFactura
    // button. The Ticket button stays disabled because nothing was registered for it.
    m_main->registerWindow(QStringLiteral("TicketA"), [&built] { return countedWindow(built, "Ticket Factura"); },
                           2100, 0);
    QVERIFY(m_main->action(QStringLiteral("TicketA"))->isEnabled());
    QToolButton *button = m_main->toolButton(QStringLiteral("tbTicketFactura"));
    QVERIFY(button->isEnabled());
    QVERIFY(!m_main->toolButton(QStringLiteral("tbTicket"))->isEnabled());

    // The first click builds the window with WA_DeleteOnClose set. Triggering the entry while it
    // is open builds nothing new, so built stays 1.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(built, 1);
    QPointer<QWidget> window = m_main->findChildWindow(QStringLiteral("TicketA"));
    QVERIFY(window);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    m_main->action(QStringLiteral("TicketA"))->trigger();
    QCOMPARE(built, 1);

    // A sales window that closes hands the focus to its toolbar button;
    // Enter there opens the window again.
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    window->close();
    // The QPointer goes null once the closed window is deleted. Enter on the button, which has the
    // focus, then builds the window a second time.
    QTRY_VERIFY(!window);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(built, 2);
}

void TstMainWindow::everyWindowCarriesTheProgramsIcon()
{
    int built = 0;
    m_main->registerWindow(QStringLiteral("Rubro"), [&built] { return countedWindow(built, "Rubros"); }, 3800, 0);
    m_main->action(QStringLiteral("Rubro"))->trigger();
    QWidget *window = m_main->findChildWindow(QStringLiteral("Rubro"));
    QVERIFY(window);
    // Icons are compared as 32-pixel images. The main window, the child's MDI frame and the
    // application must all show the program's icon.
    const QImage program = shell::applicationIcon().pixmap(32).toImage();
    QVERIFY(!program.isNull());
    QCOMPARE(m_main->windowIcon().pixmap(32).toImage(), program);
    QCOMPARE(window->parentWidget()->windowIcon().pixmap(32).toImage(), program);
    // Pickers and message boxes, top-level windows of their own, take the
    // application's icon.
    QCOMPARE(QApplication::windowIcon().pixmap(32).toImage(), program);
}

void TstMainWindow::openingAnOpenWindowBringsItForwardAtItsPlace()
{
    // The main window is shown so that MDI positions and activation are real.
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    int built = 0;
    int builtOther = 0;
    const auto factory = [&built] { return countedWindow(built, "Ticket"); };
    // openChild takes a key, a factory and a position in twips. The frame is placed at that
    // position, the child keeps its own size, and the last window opened is active.
    QWidget *ticket = m_main->openChild(QStringLiteral("Ticket"), factory, 2100, 0);
    QWidget *other = m_main->openChild(QStringLiteral("Remito"),
                                       [&builtOther] { return countedWindow(builtOther, "Remito"); }, 3000, 300);
    QCOMPARE(ticket->objectName(), QStringLiteral("Ticket"));
    QCOMPARE(ticket->size(), QSize(300, 200));   // the size it gave itself
    QCOMPARE(subOf(ticket)->pos(), ui::twipsPoint(2100, 0));
    QCOMPARE(subOf(other)->pos(), ui::twipsPoint(3000, 300));
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), subOf(other));

    // The frame is moved and minimised, then Ticket is opened again. The same window is reused
    // without a new build, restored, moved back to its position and made active, and the area
    // still holds two frames.
    subOf(ticket)->move(5, 77);
    subOf(ticket)->showMinimized();
    QWidget *again = m_main->openChild(QStringLiteral("Ticket"), factory, 2100, 0);
    QCOMPARE(again, ticket);
    QCOMPARE(built, 1);
    QVERIFY(!subOf(ticket)->isMinimized());
    QCOMPARE(subOf(ticket)->pos(), ui::twipsPoint(2100, 0));
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), subOf(ticket));
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2);
}

void TstMainWindow::closedWindowIsBuiltAfresh_data()
{
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("window closes itself") << false;
    QTest::newRow("operator closes the frame") << true;
}

void TstMainWindow::closedWindowIsBuiltAfresh()
{
    QFETCH(bool, byFrame);
    int built = 0;
    const auto factory = [&built] { return countedWindow(built, "Articulos"); };
    // The QPointer tracks when the first window is deleted after it closes.
    QPointer<QWidget> first = m_main->openChild(QStringLiteral("Articulos"), factory, 3200, 0);
    // The data row picks whether the frame or the child itself is closed.
    if (byFrame)
        subOf(first)->close();
    else
        first->close();
    // Opened again at once, before the closed one is gone.
    QWidget *second = m_main->openChild(QStringLiteral("Articulos"), factory, 3200, 0);
    // A second window is built even though the first has not yet been deleted, so a closing window
    // does not count as open.
    QCOMPARE(built, 2);
    QVERIFY(second != first);
    QTRY_VERIFY(!first);
    // The empty frame of the first one goes too.
    QTRY_COMPARE(m_main->mdiArea()->subWindowList().size(), 1);
    // findChildWindow returns the new window, not the one that is closing.
    QCOMPARE(m_main->findChildWindow(QStringLiteral("Articulos")), second);
}

void TstMainWindow::screenWindowIsPlacedOnTheScreen()
{
    int built = 0;
    // Placement::OnScreen makes Fecha a top-level window at the given twips position, not an MDI
    // child, so the area gets no frame. Registering Fecha also enables tbCalen.
    m_main->registerWindow(QStringLiteral("Fecha"), [&built] { return countedWindow(built, "Fecha"); }, 4500, 0,
                           Placement::OnScreen);
    QVERIFY(m_main->toolButton(QStringLiteral("tbCalen"))->isEnabled());
    m_main->action(QStringLiteral("Fecha"))->trigger();
    QWidget *fecha = m_main->findChildWindow(QStringLiteral("Fecha"));
    QVERIFY(fecha);
    QVERIFY(fecha->isWindow());
    QCOMPARE(fecha->pos(), ui::twipsPoint(4500, 0));
    // Triggered again after a move, the window is reused and moved back to its position.
    fecha->move(200, 200);
    m_main->action(QStringLiteral("Fecha"))->trigger();
    QCOMPARE(built, 1);
    QCOMPARE(fecha->pos(), ui::twipsPoint(4500, 0));
    QVERIFY(m_main->mdiArea()->subWindowList().isEmpty());
}

void TstMainWindow::listingIsShownAfresh()
{
    int built = 0;
    // registerListing takes only a factory. Triggering the entry again builds a new window and the
    // earlier one is deleted, unlike registerWindow, which reuses a window that is open.
    m_main->registerListing(QStringLiteral("ListadoClientes"), [&built] {
        auto *w = countedWindow(built, "Listado");
        w->setWindowFlag(Qt::Window);
        return w;
    });
    m_main->action(QStringLiteral("ListadoClientes"))->trigger();
    QPointer<QWidget> first = m_main->findChildWindow(QStringLiteral("ListadoClientes"));
    QVERIFY(first);
    m_main->action(QStringLiteral("ListadoClientes"))->trigger();
    QCOMPARE(built, 2);
    QTRY_VERIFY(!first);
    QWidget *second = m_main->findChildWindow(QStringLiteral("ListadoClientes"));
    QVERIFY(second);
    QVERIFY(second->isVisible());
}

void TstMainWindow::dailyCloses_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("refused");
    // Each close sends one CierreDiario call whose first argument is the report letter; X has a
    // second argument.
    QTest::newRow("Z") << "CierreZ" << QStringList{"Z"} << false;
    QTest::newRow("X") << "CierreX" << QStringList{"X", "P"} << false;
    QTest::newRow("Z refused by the printer") << "CierreZ" << QStringList{"Z"} << true;
    QTest::newRow("X refused by the printer") << "CierreX" << QStringList{"X", "P"} << true;
}

void TstMainWindow::dailyCloses()
{
    QFETCH(QString, key);
    QFETCH(QStringList, arguments);
    QFETCH(bool, refused);
    // With refused set, the recorder fails the call.
    if (refused)
        m_recorder->refuse(QStringLiteral("CierreDiario"));
    m_main->action(key)->trigger();
    const QList<sales::FiscalCall> expected{{QStringLiteral("CierreDiario"), arguments}};
    QCOMPARE(m_recorder->calls(), expected);
    // Even when the call is refused, no message is shown.
    QVERIFY((*m_messages)->shown.isEmpty());
}

void TstMainWindow::dailyClosesReachTheEmulatorsTape()
{
    QTemporaryDir dir;
    const QString tape = dir.filePath(QStringLiteral("cinta.txt"));
    // A FiscalEmulator writes to a tape file in a temporary folder. The previous device is put
    // back right after the two closes.
    const auto previous = sales::setFiscalDevice(std::make_shared<sales::FiscalEmulator>(tape));
    m_main->action(QStringLiteral("CierreX"))->trigger();
    m_main->action(QStringLiteral("CierreZ"))->trigger();
    sales::setFiscalDevice(previous);
    QFile file(tape);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype x = text.indexOf(QStringLiteral("INFORME X"));
    const qsizetype z = text.indexOf(QStringLiteral("CIERRE Z"));
    // X is triggered first, so INFORME X must come before CIERRE Z in the tape; the whole tape is
    // printed if the check fails.
    QVERIFY2(x >= 0 && z > x, qPrintable(text));
    QVERIFY((*m_messages)->shown.isEmpty());
}

void TstMainWindow::salirEndsTheProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("menu") << "menu";
    QTest::newRow("button") << "button";
    QTest::newRow("closing the window") << "close";
}

void TstMainWindow::salirEndsTheProgram()
{
    QFETCH(QString, how);
    int built = 0;
    // A child window is open, so ending the program is checked with work on screen.
    m_main->openChild(QStringLiteral("Clientes"), [&built] { return countedWindow(built, "Clientes"); }, 3000, 0);
    // QSignalSpy counts programEndRequested; each of the three ways must emit it exactly once.
    QSignalSpy ended(m_main.get(), &Principal::programEndRequested);
    if (how == QLatin1String("menu"))
        m_main->action(QStringLiteral("Salir"))->trigger();
    else if (how == QLatin1String("button"))
        m_main->toolButton(QStringLiteral("Salir"))->click();
    else
        m_main->close();
    QCOMPARE(ended.size(), 1);
    QVERIFY((*m_messages)->shown.isEmpty());   // no question asked
}

void TstMainWindow::windowsMenuListsAndArranges()
{
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    int built = 0;
    QWidget *a = m_main->openChild(QStringLiteral("Clientes"), [&built] { return countedWindow(built, "Clientes"); },
                                   3000, 0);
    QWidget *b = m_main->openChild(QStringLiteral("Rubro"), [&built] { return countedWindow(built, "Rubros"); },
                                   3800, 0);
    // Index 5 of the bar is Ventanas. aboutToShow is emitted by hand, and the list of open windows
    // is expected only after it.
    QMenu *windows = m_main->menuBar()->actions().at(5)->menu();
    emit windows->aboutToShow();
    QStringList entries;
    for (QAction *action : windows->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // The fixed entries come first, then a separator and one numbered entry per open window in
    // opening order. Triggering the first numbered entry activates Clientes.
    QCOMPARE(entries, (QStringList{"&Cascada", "&Mosaico", "&Oganizar Iconos", "-", "&1 Clientes", "&2 Rubros"}));
    windows->actions().at(4)->trigger();
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), subOf(a));

    // With two windows, Mosaico lays the frames out at full viewport width without overlap.
    m_main->action(QStringLiteral("Mosaico"))->trigger();
    const QRect area = m_main->mdiArea()->viewport()->rect();
    const QRect ra = subOf(a)->geometry();
    const QRect rb = subOf(b)->geometry();
    QCOMPARE(ra.width(), area.width());
    QCOMPARE(rb.width(), area.width());
    QVERIFY(!ra.intersects(rb));

    m_main->action(QStringLiteral("Cascada"))->trigger();
    // Cascada leaves the two frames at different positions.
    QVERIFY(subOf(a)->pos() != subOf(b)->pos());
}

void TstMainWindow::organizarIconosLinesUpMinimisedWindows()
{
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    int built = 0;
    QList<QMdiSubWindow *> subs;
    // Three windows are opened at one position, then minimised and all moved to the same spot, so
    // Organizar Iconos has to line them up.
    for (const char *name : {"Articulos", "Clientes", "Proveedores"}) {
        QWidget *w = m_main->openChild(QString::fromLatin1(name),
                                       [&built, name] { return countedWindow(built, QString::fromLatin1(name)); },
                                       1000, 1000);
        subs << subOf(w);
    }
    for (QMdiSubWindow *s : subs) {
        s->showMinimized();
        s->move(400, 100);   // scattered
    }
    m_main->action(QStringLiteral("OrganizarIconos"))->trigger();
    const QRect area = m_main->mdiArea()->viewport()->rect();
    int left = 0;
    // Each minimised frame is expected on the bottom of the viewport, the first at x 0 and each
    // next one starting where the previous one ends.
    for (QMdiSubWindow *s : subs) {
        QVERIFY(s->isMinimized());
        QCOMPARE(s->geometry().bottom(), area.bottom());
        QCOMPARE(s->x(), left);
        left += s->width();
    }
}

void TstMainWindow::calculator_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("message");
    // The command true exists and exits at once, so no message. A path that does not exist gives
    // one critical message mentioning calculadora.
    QTest::newRow("program that exists") << QStringLiteral("true") << false;
    QTest::newRow("missing program") << QStringLiteral("/no/such/calculadora") << true;
}

void TstMainWindow::calculator()
{
    QFETCH(QString, command);
    QFETCH(bool, message);
    shell::setCalculatorCommand(command);
    // The calculator is started from its toolbar button; the command set just before decides which
    // program runs.
    m_main->toolButton(QStringLiteral("tbCalc"))->click();
    QCOMPARE((*m_messages)->shown.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE((*m_messages)->shown[0].icon, services::Icon::Critical);
        QVERIFY((*m_messages)->shown[0].text.contains(QStringLiteral("calculadora")));
    }
}

void TstMainWindow::acercaIsModalWithItsPicture()
{
    bool seen = false;
    // The about box is modal, so trigger() blocks in its event loop. This zero-time timer runs
    // inside that loop, checks the active modal dialog named Acerca for a picture and an &Aceptar
    // button, and closes it so trigger returns.
    QTimer::singleShot(0, this, [&seen] {
        auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!about || about->objectName() != QLatin1String("Acerca"))
            return;
        auto *picture = about->findChild<QLabel *>();
        auto *ok = about->findChild<QPushButton *>();
        seen = picture && !picture->pixmap().isNull() && ok && ok->text() == QLatin1String("&Aceptar");
        if (ok)
            ok->click();
        else
            about->reject();
    });
    m_main->action(QStringLiteral("Acerca"))->trigger();
    // seen stays false if the dialog never showed or lacked its picture or its button.
    QVERIFY(seen);
}

// QTEST_MAIN generates main() with the QApplication these widgets need.
QTEST_MAIN(TstMainWindow)
#include "tst_main_window.moc"
