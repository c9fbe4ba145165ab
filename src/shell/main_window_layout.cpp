// The main window's menu bar and toolbar, written as tables.

#include "main_window.h"

#include "common/ui/fields.h"
#include "common/ui/twips.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace shell {

namespace {

// One menu row. The key is the row's name in m_actions, the one action() and bindAction() look up,
// and the action's objectName is "mnu" plus that key. The caption goes on screen as written, with
// its "&" mnemonic and any trailing spaces.
struct Entry {
    const char *key;        // nullptr: a separator line
    const char *caption;
    const char *shortcut;   // portable text ("Ctrl+T"), empty for none
};

// A top-level menu. buildMenus names it "mnu" plus its caption without "&" and spaces: "&Base de
// Datos" becomes "mnuBasedeDatos" and "&Ventanas" becomes "mnuVentanas".
struct MenuDef {
    const char *caption;
    std::initializer_list<Entry> entries;
};

// A null key is the only thing buildMenus checks to draw a separator line, so caption and shortcut
// are never read for it.
constexpr Entry Separator{nullptr, "", ""};

// The menus appear on the bar in this order, and the letter after each "&" gives
// menuBarMnemonics() its "ABOLCVS". Each key has to be unique: m_actions.insert would keep only
// the last action under a repeated key. Ctrl+A, Ctrl+X and Ctrl+Z here are the shortcuts the
// application-wide key filter treats specially inside text boxes.
const MenuDef Menus[] = {
    {"&Archivo",
     {{"Fecha", "Calendario", ""},
      {"Calculadora", "Calculadora", ""},
      Separator,
      {"Impresora", "&Impresora", "Ctrl+I"}}},
    {"&Base de Datos",
     {{"Articulos", "Articulos", ""},
      Separator,
      {"Clientes", "Clientes", ""},
      Separator,
      {"Proveedores", "Proveedores", ""},
      Separator,
      {"Rubro", "Rubros", ""},
      Separator,
      {"Usuarios", "Usuarios", ""}}},
    {"&Operaciones",
     {{"EntrarBuscar", "&Lista de Precios", "Ctrl+L"},
      Separator,
      {"Ticket", "&Ticket          ", "Ctrl+T"},
      Separator,
      {"TicketA", "Ticket Factura", "Ctrl+A"},
      Separator,
      {"TicketN", "Nota Credito", "Ctrl+N"},
      Separator,
      {"Remito", "Remito", "Ctrl+R"},
      Separator,
      {"Frm_Copy", "Backup", "Ctrl+B"},
      Separator,
      {"AumentaCosto", "Aumenta Costo", ""}}},
    {"&Listados",
     {{"ListadoArticulos", "Articulos", ""},
      Separator,
      {"ListadoClientes", "Clientes", ""},
      Separator,
      {"ListadoProveedores", "Proveedores", ""},
      Separator,
      {"RangoClienteCtaCte", "Remitos", ""}}},
    {"&Controlador Fiscal",
     {{"CierreZ", "Cierre Z          ", "Ctrl+Z"},
      Separator,
      {"CierreX", "Cierre X          ", "Ctrl+X"},
      Separator}},
    {"&Ventanas",
     {{"Cascada", "&Cascada", ""},
      {"Mosaico", "&Mosaico", ""},
      {"OrganizarIconos", "&Oganizar Iconos", ""}}},
    {"&Salir",
     {{"Acerca", "&Acerca de . . .", ""},
      Separator,
      {"Salir", "&Salir", "Ctrl+S"}}},
};

// One toolbar slot. Its button triggers the menu action named by actionKey rather than running a
// handler of its own.
struct ToolDef {
    const char *objectName;
    const char *caption;
    const char *toolTip;
    const char *actionKey;   // nullptr: the clock stands here
    QStyle::StandardPixmap icon;
};

// Buttons go left to right in this order, and the row with a null actionKey puts the clock between
// Backup and the calendar. Every other actionKey must be a key in Menus, because buildToolbar uses
// the looked-up action without a null check.
const ToolDef Tools[] = {
    {"tbListaPre", "Lista.Pre.", "Consulta Lista Precio", "EntrarBuscar", QStyle::SP_FileDialogContentsView},
    {"tbTicket", "Ticket", "Ticket", "Ticket", QStyle::SP_FileIcon},
    {"tbTicketFactura", "Ticket Factura", "Ticket", "TicketA", QStyle::SP_FileDialogDetailedView},
    {"tbNotaCredito", "Nota Credito", "IVA Compras", "TicketN", QStyle::SP_FileDialogBack},
    {"tbRemito", "Remito", "Remito", "Remito", QStyle::SP_FileDialogListView},
    {"tbBackup", "Backup", "Backup", "Frm_Copy", QStyle::SP_DriveHDIcon},
    {nullptr, "", "", nullptr, QStyle::SP_CustomBase},
    {"tbCalen", "Calen.", "Calendario", "Fecha", QStyle::SP_FileDialogInfoView},
    {"tbCalc", "Calc.", "Calculadora", "Calculadora", QStyle::SP_ComputerIcon},
    {"Salir", "Salir", "Salir del Programa", "Salir", QStyle::SP_DialogCloseButton},
};

} // namespace

// Must run before buildToolbar and wireBuiltInActions, since both look actions up in m_actions. It
// only creates disabled entries; bindAction() enables one once a handler is bound to it.
void Principal::buildMenus()
{
    for (const MenuDef &menuDef : Menus) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(menuDef.caption));
        // "&Controlador Fiscal" gives "mnuControladorFiscal", so renaming a caption changes the
        // menu's objectName.
        menu->setObjectName(QStringLiteral("mnu") + QString::fromUtf8(menuDef.caption).remove(QLatin1Char('&')).remove(QLatin1Char(' ')));
        // A separator closes the fiscal printer's menu, after "Cierre X".
        menu->setSeparatorsCollapsible(false);
        for (const Entry &entry : menuDef.entries) {
            if (!entry.key) {
                menu->addSeparator();
                continue;
            }
            const QString key = QString::fromLatin1(entry.key);
            QAction *action = menu->addAction(QString::fromUtf8(entry.caption));
            action->setObjectName(QStringLiteral("mnu") + key);
            // An empty shortcut string starts with '\0', so no shortcut is set. PortableText reads
            // "Ctrl+T" the same way on every platform.
            if (*entry.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText));
            action->setEnabled(false);
            m_actions.insert(key, action);
        }
    }
    // Found by the name built above. updateWindowList() appends the list of open windows to this
    // menu each time it is shown.
    m_windowMenu = menuBar()->findChild<QMenu *>(QStringLiteral("mnuVentanas"));
}

// Needs m_lblTime to exist already, because the constructor creates the clock label before calling
// this, and needs the actions from buildMenus.
void Principal::buildToolbar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    // The height is given in twips and converted to pixels for the vertical axis.
    bar->setFixedHeight(ui::twipsY(735));
    bar->setAutoFillBackground(true);
    QPalette white = bar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar->setPalette(white);
    addToolBar(Qt::TopToolBarArea, bar);

    QFont bold = font();
    bold.setBold(true);
    for (const ToolDef &def : Tools) {
        if (!def.actionKey) {
            // addWidget takes the clock label into the toolbar, at the slot of the row with the
            // null key.
            bar->addWidget(m_lblTime);
            continue;
        }
        QAction *target = action(QString::fromLatin1(def.actionKey));
        auto *button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(def.objectName));
        button->setText(QString::fromUtf8(def.caption));
        button->setToolTip(QString::fromUtf8(def.toolTip));
        button->setFont(bold);
        button->setIcon(style()->standardIcon(def.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The sales windows hand the focus to a toolbar button when they
        // close; Enter on it then opens its window again.
        button->setFocusPolicy(Qt::TabFocus);
        // Return on a focused tool button does not click it by default, so the key is bound to a
        // click.
        ui::onKey(button, Qt::Key_Return, [button] { button->click(); });
        // The button copies its action's enabled state now, and again on every QAction::changed.
        // When registerWindow() enables the entry later, the button turns on with it; an
        // unregistered entry leaves both disabled.
        button->setEnabled(target->isEnabled());
        connect(button, &QToolButton::clicked, target, &QAction::trigger);
        connect(target, &QAction::changed, button, [button, target] { button->setEnabled(target->isEnabled()); });
        bar->addWidget(button);
    }
}

} // namespace shell
