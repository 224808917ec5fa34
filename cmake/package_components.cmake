# Read by cpack for each generator: the Debian package has the binary in
# games and its documents as Debian wants them, every other package the
# binary where NEROK_INSTALL_BINDIR says and the documents as they are.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL debian_game debian_documents)
else()
  set(CPACK_COMPONENTS_ALL game documents)
endif()
