# cmake/Install.cmake: the installed programs and the Debian package.
#
# `make install PREFIX=...` (cmake --install; DESTDIR honoured) puts the programs in bin/, their
# data in share/<package>/ (data/CMakeLists.txt) and the manual pages in share/man/man1/
# (tools/manpage). The folders are fixed: the programs find their data as bin/../share/<package>,
# so that a prefix moved whole keeps working. install_manifest.txt lists what was installed;
# `make uninstall` removes it.
install(TARGETS Tavenor Ostrevel RUNTIME DESTINATION bin)
# The package's documents as Debian keeps them: the copyright, the change log compressed.
set(ULVO_CHANGELOG ${CMAKE_BINARY_DIR}/package-docs/changelog.gz)
add_custom_command(
  OUTPUT ${ULVO_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package-docs
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/tools/debian/changelog ${ULVO_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/debian/changelog
  VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${ULVO_CHANGELOG})
install(FILES ${CMAKE_SOURCE_DIR}/tools/debian/copyright ${ULVO_CHANGELOG} DESTINATION share/doc/${ULVO_DATA_NAME})
install(FILES ${CMAKE_SOURCE_DIR}/tools/batch/convert-folder.sh DESTINATION share/doc/${ULVO_DATA_NAME}/examples)

# `make deb` (a build with ULVO_SHARED_SYSTEM_LIBS): a .deb of the same files under /usr. Its
# dependencies: the shared libraries the programs link (dpkg-shlibdeps) and the font packages the
# shipped font files name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ULVO_DATA_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MathML to images and speech from the command line")
set(CPACK_PACKAGE_DESCRIPTION "Two console programs over one MathML engine. Tavenor converts
every MathML math element of an XML or XHTML document to an image (PNG, GIF
or EPS) and its spoken text, written into the document as altimg and
alttext attributes or as img elements. Ostrevel converts one expression to
an image and a speech string.")
set(CPACK_PACKAGE_CONTACT "Lumidrax maintainers <maintainers@lumidrax.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-stix, fonts-urw-base35, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
# Files and folders root's, whoever builds the package.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)

# The install of the plain build, moved to another prefix, converts as the build does; --help,
# --version and the manual pages; and the batch recipe on a few documents.
if(ULVO_PLAIN_BUILD)
  add_test(NAME install_relocated COMMAND sh ${CMAKE_SOURCE_DIR}/tools/install_check.sh ${CMAKE_BINARY_DIR})
  add_test(NAME batch_recipe COMMAND sh ${CMAKE_SOURCE_DIR}/tools/batch/batch_test.sh $<TARGET_FILE:Tavenor>)
  set_tests_properties(batch_recipe PROPERTIES SKIP_RETURN_CODE 77)
endif()
