# What the program installs, and the Debian package made from it:
#   make package   (cpack -G DEB in build/) -> build/quentil_<version>_<arch>.deb
#
# Under /usr:
#   bin/quentil                  the menu's command: runs the user's own demo
#                                installation, made the first time (packaging/quentil)
#   bin/quentil-exf              the installation tool
#   libexec/quentil/quentil      the program; every installation holds a copy,
#                                because the program reads its files beside itself
#   lib/quentil/libquentil-almacen.so
#                                the results store's SQL half, which the program
#                                loads at its first use (src/store/ModuloAlmacen.h)
#   share/applications/, share/metainfo/, share/icons/hicolor/*/apps/
#   share/man/man1/quentil.1.gz, quentil-exf.1.gz
#   share/doc/quentil/           copyright, changelog.gz, the installer's reference
#                                and the lab set-up
#   share/quentil/demo/          the demo sources, as `quentil-exf init` writes them
include(GNUInstallDirs)

set(QUENTIL_ID org.veldrix.Quentil)
set(paquete_fuentes ${PROJECT_SOURCE_DIR}/packaging)
set(paquete_dir ${CMAKE_BINARY_DIR}/paquete)

install(TARGETS quentil RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/quentil)
install(TARGETS quentil_almacen_sql LIBRARY DESTINATION lib/quentil
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(TARGETS quentil-exf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${paquete_fuentes}/quentil DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${paquete_fuentes}/${QUENTIL_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${paquete_fuentes}/${QUENTIL_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(lado ${QUENTIL_ICONOS_PNG})
  install(FILES ${QUENTIL_ICONOS_DIR}/${lado}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lado}x${lado}/apps RENAME ${QUENTIL_ID}.png)
endforeach()
install(FILES ${QUENTIL_ICONOS_DIR}/escalable.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QUENTIL_ID}.svg)

# Manual pages and the changelog go compressed, without a name or a time in
# the header, so two builds of one source give the same package.
set(comprimidos)
foreach(archivo quentil.1 quentil-exf.1 changelog)
  add_custom_command(
    OUTPUT ${paquete_dir}/${archivo}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${paquete_dir}
    COMMAND sh -c "gzip -9nc < '${paquete_fuentes}/${archivo}' > '${paquete_dir}/${archivo}.gz'"
    DEPENDS ${paquete_fuentes}/${archivo}
    VERBATIM)
  list(APPEND comprimidos ${paquete_dir}/${archivo}.gz)
endforeach()
add_custom_target(quentil_paquete_archivos ALL DEPENDS ${comprimidos})
install(FILES ${paquete_dir}/quentil.1.gz ${paquete_dir}/quentil-exf.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${paquete_fuentes}/copyright ${paquete_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/docs/installation.md
  ${PROJECT_SOURCE_DIR}/docs/lab.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quentil/demo
  PATTERN CMakeLists.txt EXCLUDE REGEX "/\\.[^/]*$" EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quentil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Veldrix)
set(CPACK_PACKAGE_CONTACT "QUENTIL maintainers <maintainers@veldrix.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quentil.veldrix.org/)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the binaries link come from dpkg-shlibdeps. What they load
# at run time does not show there: the sound, speech and printing libraries (loaded
# at their first use, src/platform/Diferida.h; the versions are those their
# shlibs files give), the Qt SQL driver of the results store, the fonts the
# layouts name (Arial, Courier New and MS Sans Serif are Liberation and
# DejaVu faces here), the speech data with its Spanish voice, the icon theme
# the icons go into.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpulse0 (>= 16.1+dfsg1), libespeak-ng1 (>= 1.51+dfsg), espeak-ng-data, libcups2 (>= 2.4.2), libqt6sql6-sqlite, fonts-liberation, fonts-dejavu-core, hicolor-icon-theme")
# A lab's results store on PostgreSQL, the sound server the clips play
# through, and the printing service for the results page.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, pulseaudio | pipewire-pulse")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "practice exam for university applicants
QUENTIL is the practice exam of a university entrance exam. An applicant
types an applicant number, is found in the applicant file or registers,
and takes a timed multiple-choice exam with reading texts, pictures and
audio clips; an interrupted exam resumes where it stopped. The answers are
scored per section into a 200 to 800 standard score, shown, printed and
written to a result file.

The menu entry gives every user an installation of their own, made from
the demo sources the first time. quentil-exf makes, checks and enciphers
installations for a school or a lab, and imports Moodle XML, GIFT and QTI
item banks.")
include(CPack)
