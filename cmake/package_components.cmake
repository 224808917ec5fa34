# Read by cpack for each generator: the Debian package has the binary in
# games, every other package where NEROK_INSTALL_BINDIR says.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL debian_game documents)
else()
  set(CPACK_COMPONENTS_ALL game documents)
endif()
