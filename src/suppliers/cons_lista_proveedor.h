#pragma once

#include "common/forms/record_picker.h"

class QWidget;

namespace suppliers {

// "Consulta - Proveedores" as the supplier window opens it
// (ConsListaProveedor): every supplier, sorted by name, searched by the
// beginning of the name, with the buttons "ESC = Salir", "2 = Agregar",
// "3 = Modificar", "4 = Borrar". Keys and buttons 2, 3, 4 bring up the
// supplier window at 1450, 0 (through ui::openWindow) and there create a
// supplier (CrearProveedor), show the supplier of the current row
// (BuscarEntrada, Text1 selected) or delete it (BorrarProveedor, which
// asks first).
//
// Builds the picker for `caller` (deleted when it closes), sorts it and
// opens it modally. Throws store::StoreError when the suppliers cannot be
// read.
forms::RecordPicker *openConsListaProveedor(QWidget *caller);

} // namespace suppliers
