# What an installation holds besides the program, and the Debian package
# (scripts/package.sh, or `cpack -G DEB` in the build folder).

if(UNIX AND NOT APPLE)
  install(FILES data/torvi.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES data/icons/torvi-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME torvi.png)
  endforeach()

  # The manual page, with the version filled in, compressed as Debian wants.
  configure_file(data/torvi.1 ${CMAKE_BINARY_DIR}/man/torvi.1 @ONLY)
  find_program(GZIP_PROGRAM gzip)
  if(GZIP_PROGRAM)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/torvi.1.gz
                       COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_BINARY_DIR}/man/torvi.1
                       DEPENDS ${CMAKE_BINARY_DIR}/man/torvi.1
                       COMMENT "Manual page")
    add_custom_target(torvi_man ALL DEPENDS ${CMAKE_BINARY_DIR}/man/torvi.1.gz)
    install(FILES ${CMAKE_BINARY_DIR}/man/torvi.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${CMAKE_BINARY_DIR}/man/torvi.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()

set(CPACK_PACKAGE_NAME torvi)
set(CPACK_PACKAGE_VENDOR "Gualter Torvi e Hijos")
set(CPACK_PACKAGE_CONTACT "Gualter Torvi e Hijos <sistemas@torvi.com.ar>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestión comercial y punto de venta con impresora fiscal")
set(CPACK_PACKAGE_DESCRIPTION
    "Artículos con cuatro listas de precios, clientes con cuenta corriente, proveedores, ventas en mostrador impresas en la impresora fiscal, remitos, resúmenes de cuenta y pagos, listados y copia de seguridad diaria. Varias estaciones comparten una carpeta de bases de datos.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY torvi)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links are found by dpkg-shlibdeps; what it
# loads at run time without linking is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
include(CPack)
