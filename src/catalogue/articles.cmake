# Articles, price formation, categories and the bulk cost increase.
# Included by CMakeLists.txt of this folder, which builds the libraries.
list(APPEND CATALOGUE_CORE_SOURCES
  article_rules.cpp article_rules.h
  bulk_increase.cpp bulk_increase.h
  rubro_rules.cpp rubro_rules.h
)
list(APPEND CATALOGUE_UI_SOURCES
  article_code_box.cpp article_code_box.h
  articulos_window.cpp articulos_window.h articulos_window.ui
  aumenta_costo.cpp aumenta_costo.h aumenta_costo.ui
  rubro_pickers.cpp rubro_pickers.h
  rubro_window.cpp rubro_window.h rubro_window.ui
)
