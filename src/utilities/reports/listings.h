#pragma once

#include "report.h"

// The shop's four printed listings.
namespace reports {

// "LISTADO DE ARTICULOS:", Articulos.mdb, by description; an article whose
// description is two double quotes is left out.
const ReportDef &listadoArticulos();
// "LISTADO DE CLIENTES:", Clientes.mdb, by name.
const ReportDef &listadoClientes();
// "LISTADO DE PROVEEDORES:", Proveedores.mdb, by name.
const ReportDef &listadoProveedores();
// "LISTADO DE REMITOS:", CtasCtes.mdb: the delivery-note lines of the
// customer and range written in Consultas, by date, with their total.
const ReportDef &listadoRemitos();

} // namespace reports
