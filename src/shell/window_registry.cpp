#include "window_registry.h"

#include "accounts/clientes_window.h"
#include "accounts/remito/remito_window.h"
#include "accounts/rango_cliente_cta_cte.h"
#include "catalogue/articulos_window.h"
#include "catalogue/aumenta_costo.h"
#include "catalogue/entrar_buscar.h"
#include "catalogue/rubro_window.h"
#include "main_window.h"
#include "sales/ticket_a_window.h"
#include "sales/ticket_n_window.h"
#include "sales/ticket_window.h"
#include "suppliers/proveedores_window.h"
#include "usuarios_window.h"
#include "utilities/fecha.h"
#include "utilities/frm_copy.h"
#include "utilities/reports/listings.h"
#include "utilities/reports/report_preview.h"

namespace shell {

void registerWindows(Principal &principal)
{
    // Each working window has its line here; entries without one stay
    // disabled. Positions are Left and Top in twips.
    principal.registerWindow(QStringLiteral("Articulos"), [] { return new catalogue::Articulos; }, 3200, 0);
    principal.registerWindow(QStringLiteral("Clientes"), [] { return new accounts::Clientes; }, 3000, 0);
    principal.registerWindow(QStringLiteral("Rubro"), [] { return new catalogue::Rubro; }, 3800, 0);
    principal.registerWindow(QStringLiteral("EntrarBuscar"), [] { return new catalogue::EntrarBuscar; }, 4700, 500);
    principal.registerWindow(QStringLiteral("Ticket"), [] { return new sales::Ticket; }, 2100, 0);
    principal.registerWindow(QStringLiteral("TicketA"), [] { return new sales::TicketA; }, 2100, 0);
    principal.registerWindow(QStringLiteral("TicketN"), [] { return new sales::TicketN; }, 2100, 0);
    principal.registerWindow(QStringLiteral("Remito"), [] { return new accounts::Remito; }, 2100, 0);
    principal.registerWindow(QStringLiteral("AumentaCosto"), [] { return new catalogue::AumentaCosto; }, 3750, 0);
    principal.registerWindow(QStringLiteral("Proveedores"), [] { return new suppliers::Proveedores; }, 3100, 0);
    principal.registerWindow(QStringLiteral("Usuarios"), [] { return new Usuarios; }, 4000, 0);
    // The toolbar's "Backup" and the menu's "Backup" (Ctrl+B).
    principal.registerWindow(QStringLiteral("Frm_Copy"), [] { return new utilities::Frm_Copy; }, 2500, 500);
    // "&Listados": "Remitos" is the statement window, which shows its own
    // listing; the other three show their listing afresh each time.
    principal.registerWindow(QStringLiteral("RangoClienteCtaCte"), [] { return new accounts::RangoClienteCtaCte; },
                             1400, 0);
    principal.registerListing(QStringLiteral("ListadoArticulos"),
                              [] { return reports::buildListing(reports::listadoArticulos()); });
    principal.registerListing(QStringLiteral("ListadoClientes"),
                              [] { return reports::buildListing(reports::listadoClientes()); });
    principal.registerListing(QStringLiteral("ListadoProveedores"),
                              [] { return reports::buildListing(reports::listadoProveedores()); });
    // "Calendario" and the toolbar's "Calen.": a window of its own on the
    // screen.
    principal.registerWindow(QStringLiteral("Fecha"), [] { return utilities::newFecha(); }, 4500, 0,
                             Placement::OnScreen);
}

} // namespace shell
